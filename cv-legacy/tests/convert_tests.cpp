// cvConvertImage on small known pixel arrays.
#include "test_support.hpp"

using namespace kestrel::testing;

namespace {

// Runs cvConvertImage on images small enough to work out by hand and compares the resulting pixels
// with exact or near values. The tests fill a source image through matOf or the cvSet calls,
// convert it, and read the destination back through matOf, whose Mat shares the image's pixels. A
// Mat taken before a second conversion therefore shows the second result. Between them the tests
// cover channel counts, the flip and swap flags, depth scaling, shared pixels, regions of interest
// and refused arguments.
ImagePtr makeImage(int w, int h, int depth, int channels)
{
    return ImagePtr(cvCreateImage(cvSize(w, h), depth, channels));
}

TEST(ConvertImage, GreyToBgr)
{
    ImagePtr src = makeImage(3, 2, IPL_DEPTH_8U, 1), dst = makeImage(3, 2, IPL_DEPTH_8U, 3);
    const cv::Mat values = (cv::Mat_<uchar>(2, 3) << 0, 50, 100, 150, 200, 255);
    // makeImage takes width first, Mat_ takes rows first: both describe 3 x 2 pixels here. The
    // sizes and types must agree, because copyTo would otherwise allocate a new buffer for the
    // temporary Mat and leave the image unfilled.
    values.copyTo(matOf(src.get()));
    cvConvertImage(src.get(), dst.get());
    const cv::Mat d = matOf(dst.get());
    // at() takes row, then column, so (0, 1) is the 50 and (1, 2) the 255, each repeated in all
    // three channels.
    EXPECT_EQ(d.at<cv::Vec3b>(0, 1), cv::Vec3b(50, 50, 50));
    EXPECT_EQ(d.at<cv::Vec3b>(1, 2), cv::Vec3b(255, 255, 255));
}

TEST(ConvertImage, BgrToGreyUsesLuminanceWeights)
{
    ImagePtr src = makeImage(3, 1, IPL_DEPTH_8U, 3), dst = makeImage(3, 1, IPL_DEPTH_8U, 1);
    cv::Mat s = matOf(src.get());
    s.at<cv::Vec3b>(0, 0) = {255, 0, 0}; // blue
    s.at<cv::Vec3b>(0, 1) = {0, 255, 0}; // green
    s.at<cv::Vec3b>(0, 2) = {0, 0, 255}; // red
    cvConvertImage(src.get(), dst.get());
    const cv::Mat d = matOf(dst.get());
    // The exact products are 29.07, 149.685 and 76.245; the tolerance of 1 leaves room for
    // fixed-point weights and rounding.
    EXPECT_NEAR(d.at<uchar>(0, 0), 29, 1);  // 0.114 * 255
    EXPECT_NEAR(d.at<uchar>(0, 1), 150, 1); // 0.587 * 255
    EXPECT_NEAR(d.at<uchar>(0, 2), 76, 1);  // 0.299 * 255

    // SWAP_RB: the source is RGB.
    cvConvertImage(src.get(), dst.get(), CV_CVTIMG_SWAP_RB);
    // The first channel now counts as red (0.299 * 255 = 76) and the last as blue (29). Green sits
    // in the middle either way, so it is not checked again.
    EXPECT_NEAR(d.at<uchar>(0, 0), 76, 1);
    EXPECT_NEAR(d.at<uchar>(0, 2), 29, 1);
}

TEST(ConvertImage, BgraToBgrDropsAlpha)
{
    ImagePtr src = makeImage(2, 1, IPL_DEPTH_8U, 4), dst = makeImage(2, 1, IPL_DEPTH_8U, 3);
    cv::Mat s = matOf(src.get());
    s.at<cv::Vec4b>(0, 0) = {1, 2, 3, 4};
    // Alpha 0 shows that the colour is not multiplied by alpha: 10, 20, 30 must come through as
    // they are.
    s.at<cv::Vec4b>(0, 1) = {10, 20, 30, 0};
    cvConvertImage(src.get(), dst.get());
    const cv::Mat d = matOf(dst.get());
    EXPECT_EQ(d.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(d.at<cv::Vec3b>(0, 1), cv::Vec3b(10, 20, 30));
    cvConvertImage(src.get(), dst.get(), CV_CVTIMG_SWAP_RB);
    // The swap exchanges the first and third of the channels that are kept, so {1, 2, 3, 4} gives
    // 3, 2, 1 and the 4 still drops out.
    EXPECT_EQ(d.at<cv::Vec3b>(0, 0), cv::Vec3b(3, 2, 1));
}

TEST(ConvertImage, ToFourChannelsIsOpaque)
{
    ImagePtr src = makeImage(1, 1, IPL_DEPTH_8U, 3), dst = makeImage(1, 1, IPL_DEPTH_8U, 4);
    matOf(src.get()).at<cv::Vec3b>(0, 0) = {5, 6, 7};
    cvConvertImage(src.get(), dst.get());
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec4b>(0, 0), cv::Vec4b(5, 6, 7, 255));
    ImagePtr grey = makeImage(1, 1, IPL_DEPTH_8U, 1);
    matOf(grey.get()).at<uchar>(0, 0) = 9;
    // dst still holds 5, 6, 7, 255 from the first conversion, so the 9s can only come from this
    // one.
    cvConvertImage(grey.get(), dst.get());
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec4b>(0, 0), cv::Vec4b(9, 9, 9, 255));
}

TEST(ConvertImage, SwapRbOnBgr)
{
    ImagePtr src = makeImage(2, 1, IPL_DEPTH_8U, 3), dst = makeImage(2, 1, IPL_DEPTH_8U, 3);
    matOf(src.get()).at<cv::Vec3b>(0, 0) = {1, 2, 3};
    matOf(src.get()).at<cv::Vec3b>(0, 1) = {4, 5, 6};
    cvConvertImage(src.get(), dst.get(), CV_CVTIMG_SWAP_RB);
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec3b>(0, 0), cv::Vec3b(3, 2, 1));
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec3b>(0, 1), cv::Vec3b(6, 5, 4));
    // Without the flag: a plain copy.
    cvConvertImage(src.get(), dst.get());
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
}

TEST(ConvertImage, FlipIsVertical)
{
    ImagePtr src = makeImage(2, 3, IPL_DEPTH_8U, 1), dst = makeImage(2, 3, IPL_DEPTH_8U, 1);
    const cv::Mat values = (cv::Mat_<uchar>(3, 2) << 1, 2, 3, 4, 5, 6);
    values.copyTo(matOf(src.get()));
    cvConvertImage(src.get(), dst.get(), CV_CVTIMG_FLIP);
    // The rows change places, but the order inside a row stays: 5 6 comes first. A horizontal flip
    // would give 2 1, 4 3, 6 5 instead.
    const cv::Mat expected = (cv::Mat_<uchar>(3, 2) << 5, 6, 3, 4, 1, 2);
    // NORM_INF is the largest absolute difference, so 0 means that every pixel matches.
    EXPECT_EQ(cv::norm(matOf(dst.get()), expected, cv::NORM_INF), 0.0);
}

TEST(ConvertImage, FlipAndSwapTogether)
{
    ImagePtr src = makeImage(1, 2, IPL_DEPTH_8U, 3), dst = makeImage(1, 2, IPL_DEPTH_8U, 3);
    matOf(src.get()).at<cv::Vec3b>(0, 0) = {1, 2, 3};
    matOf(src.get()).at<cv::Vec3b>(1, 0) = {7, 8, 9};
    cvConvertImage(src.get(), dst.get(), CV_CVTIMG_FLIP | CV_CVTIMG_SWAP_RB);
    // Row 1 moves up and its channels reverse: {7, 8, 9} becomes 9, 8, 7. Either flag alone would
    // give 7, 8, 9 or 3, 2, 1 here.
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec3b>(0, 0), cv::Vec3b(9, 8, 7));
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec3b>(1, 0), cv::Vec3b(3, 2, 1));
}

TEST(ConvertImage, InPlaceFlip)
{
    ImagePtr img = makeImage(1, 3, IPL_DEPTH_8U, 3);
    for (int y = 0; y < 3; ++y)
        matOf(img.get()).at<cv::Vec3b>(y, 0) = cv::Vec3b(uchar(y), uchar(10 * y), uchar(20 * y));
    // Source and destination are the same image, and rows 0 and 2 trade places. Row 2 holds (2,
    // 20, 40) and must arrive in row 0 as (40, 20, 2), while row 0's zeros must still be there to
    // reach row 2.
    cvConvertImage(img.get(), img.get(), CV_CVTIMG_FLIP | CV_CVTIMG_SWAP_RB);
    EXPECT_EQ(matOf(img.get()).at<cv::Vec3b>(0, 0), cv::Vec3b(40, 20, 2));
    EXPECT_EQ(matOf(img.get()).at<cv::Vec3b>(2, 0), cv::Vec3b(0, 0, 0));
}

// Two headers over one image, the second a column to the right: the copy
// reads every pixel before it writes over it.
TEST(ConvertImage, OverlappingHeadersCopyThePixelsAsTheyWere)
{
    ImagePtr img = makeImage(64, 2, IPL_DEPTH_8U, 1);
    // Each pixel is unique within its row, and the largest value, 63 + 100 = 163, still fits a
    // uchar.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 2; ++y)
            matOf(img.get()).at<uchar>(y, x) = uchar(x + 100 * y);
    IplImage* shifted = cvCreateImageHeader(cvSize(64, 2), IPL_DEPTH_8U, 1);
    cvSetData(shifted, img->imageData, img->widthStep);
    cvSetImageROI(img.get(), cvRect(0, 0, 63, 2));
    // Both regions are 63 wide, so column x of img goes to column x + 1 of the same memory. A
    // plain pixel-by-pixel copy from the left would spread column 0 over the whole row.
    cvSetImageROI(shifted, cvRect(1, 0, 63, 2));
    cvConvertImage(img.get(), shifted);
    cvResetImageROI(img.get());
    for (int x = 1; x < 64; ++x) {
        EXPECT_EQ(matOf(img.get()).at<uchar>(0, x), x - 1) << x;
        EXPECT_EQ(matOf(img.get()).at<uchar>(1, x), x - 1 + 100) << x;
    }
    // Only the header is released: the pixels belong to img, which frees them itself.
    cvReleaseImageHeader(&shifted);
}

TEST(ConvertImage, SixteenBitIsDividedBy256)
{
    ImagePtr src = makeImage(3, 1, IPL_DEPTH_16U, 1), dst = makeImage(3, 1, IPL_DEPTH_8U, 3);
    cv::Mat s = matOf(src.get());
    s.at<ushort>(0, 0) = 0;
    // 25600 / 256 gives exactly 100. The 65535 below gives 255.996, which must end at 255 and not
    // wrap round to 0.
    s.at<ushort>(0, 1) = 256 * 100;
    s.at<ushort>(0, 2) = 65535;
    cvConvertImage(src.get(), dst.get());
    const cv::Mat d = matOf(dst.get());
    EXPECT_EQ(d.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(d.at<cv::Vec3b>(0, 1), cv::Vec3b(100, 100, 100));
    EXPECT_EQ(d.at<cv::Vec3b>(0, 2), cv::Vec3b(255, 255, 255));
}

TEST(ConvertImage, FloatIsTimes255)
{
    for (int depth : {IPL_DEPTH_32F, IPL_DEPTH_64F}) {
        ImagePtr src = makeImage(3, 1, depth, 1), dst = makeImage(3, 1, IPL_DEPTH_8U, 1);
        cvSetReal2D(src.get(), 0, 0, 0.0);
        // 0.5 * 255 = 127.5 must round up to 128; cutting off the fraction would give 127. The 2.0
        // below would be 510 and is held at 255.
        cvSetReal2D(src.get(), 0, 1, 0.5);
        cvSetReal2D(src.get(), 0, 2, 2.0); // saturates
        cvConvertImage(src.get(), dst.get());
        const cv::Mat d = matOf(dst.get());
        EXPECT_EQ(d.at<uchar>(0, 0), 0);
        EXPECT_EQ(d.at<uchar>(0, 1), 128);
        EXPECT_EQ(d.at<uchar>(0, 2), 255);
    }
}

TEST(ConvertImage, FloatBgrToGrey)
{
    ImagePtr src = makeImage(1, 1, IPL_DEPTH_32F, 3), dst = makeImage(1, 1, IPL_DEPTH_8U, 1);
    matOf(src.get()).at<cv::Vec3f>(0, 0) = {1.f, 1.f, 1.f};
    cvConvertImage(src.get(), dst.get());
    // The three grey weights add up to 1, so white stays 255 after the scaling.
    EXPECT_EQ(matOf(dst.get()).at<uchar>(0, 0), 255);
}

TEST(ConvertImage, HonoursBothRois)
{
    ImagePtr src = makeImage(10, 10, IPL_DEPTH_8U, 1), dst = makeImage(8, 8, IPL_DEPTH_8U, 3);
    cvSet(src.get(), cvScalarAll(1));
    cvSetImageROI(src.get(), cvRect(6, 6, 3, 2));
    // cvSet keeps to the region, so 90 fills only that part and the 1s stay around it. A
    // conversion that read from the wrong place would bring 1s into dst.
    cvSet(src.get(), cvScalarAll(90));
    cvSet(dst.get(), cvScalarAll(0));
    cvSetImageROI(dst.get(), cvRect(1, 2, 3, 2));
    cvConvertImage(src.get(), dst.get());
    cvResetImageROI(dst.get());
    const cv::Mat d = matOf(dst.get());
    EXPECT_EQ(d.at<cv::Vec3b>(2, 1), cv::Vec3b(90, 90, 90));
    // The region covers columns 1 to 3 and rows 2 to 3, so this is its last pixel; (1, 1) and (2,
    // 4) below lie just outside it.
    EXPECT_EQ(d.at<cv::Vec3b>(3, 3), cv::Vec3b(90, 90, 90));
    EXPECT_EQ(d.at<cv::Vec3b>(1, 1), cv::Vec3b(0, 0, 0)); // outside the ROI: untouched
    EXPECT_EQ(d.at<cv::Vec3b>(2, 4), cv::Vec3b(0, 0, 0));
    // countNonZero takes one channel only, so reshape(1) spreads the channels out: 3 wide * 2 high
    // * 3 channels = 18 values.
    EXPECT_EQ(cv::countNonZero(d.reshape(1)), 3 * 2 * 3);
}

TEST(ConvertImage, MismatchesLeaveDstUntouched)
{
    ImagePtr src = makeImage(4, 4, IPL_DEPTH_8U, 3), dst = makeImage(5, 4, IPL_DEPTH_8U, 3);
    cvSet(src.get(), cvScalarAll(50));
    cvSet(dst.get(), cvScalarAll(7));
    cvConvertImage(src.get(), dst.get()); // size mismatch
    EXPECT_EQ(matOf(dst.get()).at<cv::Vec3b>(0, 0), cv::Vec3b(7, 7, 7));

    // The size and channel count match src here, so the depth is the only difference.
    ImagePtr deepDst = makeImage(4, 4, IPL_DEPTH_16U, 3);
    cvSet(deepDst.get(), cvScalarAll(7));
    cvConvertImage(src.get(), deepDst.get()); // depth change to non-8U
    EXPECT_EQ(cv::norm(matOf(deepDst.get()), cv::NORM_INF), 7.0);

    ImagePtr two = makeImage(4, 4, IPL_DEPTH_8U, 2);
    cvSet(two.get(), cvScalarAll(7));
    cvConvertImage(src.get(), two.get()); // two channels: unsupported
    // src holds 50, so a single value copied over would lift the maximum above 7.
    EXPECT_EQ(cv::norm(matOf(two.get()), cv::NORM_INF), 7.0);

    // The null calls have nothing to compare: they pass by returning.
    cvConvertImage(nullptr, dst.get());
    cvConvertImage(src.get(), nullptr);
}

} // namespace
