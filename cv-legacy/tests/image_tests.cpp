// cvLoadImage / cvSaveImage.
#include "test_support.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <filesystem>

#include <jpeglib.h>

using namespace kestrel::testing;

namespace {

// Checks legacy image loading and saving against OpenCV's own reader and writer, often pixel for
// pixel. A table of rows, each pairing a flag value with the channel count and depth it must
// yield, drives the parameterised fixture, while many other tests write an input to a temporary
// path, load it and compare. Damaged inputs are built by cutting or adding bytes to a good stream,
// and must give null unless the picture data is complete. Loaded images are held in ImagePtr and
// checked for null before a field is read. Save tests judge the result by reading the written file
// back or by its size.
struct LoadCase
{
    int flags;
    int channels;
    int depth;
};

class LoadGraceHopper : public ::testing::TestWithParam<LoadCase>
{};

TEST_P(LoadGraceHopper, ChannelsDepthAndSize)
{
    const LoadCase c = GetParam();
    ImagePtr img(cvLoadImage(kGraceHopper, c.flags));
    // Fatal on null, because the checks below dereference the image.
    ASSERT_TRUE(img) << "flags " << c.flags;
    EXPECT_EQ(img->width, 512);
    EXPECT_EQ(img->height, 600);
    EXPECT_EQ(img->nChannels, c.channels);
    EXPECT_EQ(img->depth, c.depth);
    EXPECT_EQ(img->origin, IPL_ORIGIN_TL);
    EXPECT_EQ(img->roi, nullptr);
    // widthStep counts bytes, and these cases are all 8-bit, so width times channels is the least
    // a row can take: 512 * 3 = 1536 for colour. A larger step is accepted because rows may carry
    // padding.
    EXPECT_GE(img->widthStep, img->width * img->nChannels);
    // Made by cvCreateImage: released by cvReleaseImage (ImagePtr), and its
    // header is a real IplImage.
    EXPECT_EQ(img->nSize, static_cast<int>(sizeof(IplImage)));
    // Real picture content: not a uniform filler.
    double minV = 0, maxV = 0;
    // minMaxLoc with plain value outputs takes single-channel input, so reshape(1) views the
    // interleaved channels as one wide plane without copying.
    cv::minMaxLoc(matOf(img.get()).reshape(1), &minV, &maxV);
    EXPECT_LT(minV, 40);
    EXPECT_GT(maxV, 200);
}

// ANYDEPTH alone carries no colour bit, so it yields one channel although the picture is in
// colour. The name generator adds 1 because UNCHANGED is -1 and a minus sign is not allowed in a
// test name: -1 becomes "flags0" and ANYDEPTH | ANYCOLOR, which is 6, becomes "flags7".
INSTANTIATE_TEST_SUITE_P(AllFlags, LoadGraceHopper,
                         ::testing::Values(LoadCase{CV_LOAD_IMAGE_UNCHANGED, 3, IPL_DEPTH_8U},
                                           LoadCase{CV_LOAD_IMAGE_GRAYSCALE, 1, IPL_DEPTH_8U},
                                           LoadCase{CV_LOAD_IMAGE_COLOR, 3, IPL_DEPTH_8U},
                                           LoadCase{CV_LOAD_IMAGE_ANYDEPTH, 1, IPL_DEPTH_8U},
                                           LoadCase{CV_LOAD_IMAGE_ANYCOLOR, 3, IPL_DEPTH_8U},
                                           LoadCase{CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR, 3, IPL_DEPTH_8U}),
                         [](const auto& info) { return "flags" + std::to_string(info.param.flags + 1); });

TEST(LoadImage, DefaultIsColourBgr)
{
    ImagePtr img(cvLoadImage(kGraceHopper));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->nChannels, 3);
    // channelSeq is a fixed array of four characters that need not end in a zero, so the length is
    // given explicitly.
    EXPECT_EQ(std::string(img->channelSeq, 3), "BGR");
    // Same pixels as OpenCV's own decoder in BGR order.
    const cv::Mat ref = cv::imread(kGraceHopper, cv::IMREAD_COLOR);
    // The infinity norm is the largest absolute difference of any sample, so 0 means that every
    // sample matches. The norm also needs both sides to have the same size and type.
    EXPECT_EQ(cv::norm(ref, matOf(img.get()), cv::NORM_INF), 0.0);
}

TEST(LoadImage, GreyPngGivesOneChannelWithAnyDepthAnyColour)
{
    const std::string path = tempPath("grey.png");
    cv::Mat grey(30, 40, CV_8UC1);
    // The upper bound of randu is exclusive, so this covers 0 to 255. PNG is lossless, which is
    // why exact equality can be demanded after the round trip through the file.
    cv::randu(grey, 0, 256);
    ASSERT_TRUE(cv::imwrite(path, grey));

    ImagePtr any(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR));
    ASSERT_TRUE(any);
    EXPECT_EQ(any->nChannels, 1);
    EXPECT_EQ(any->depth, IPL_DEPTH_8U);
    EXPECT_EQ(cv::norm(grey, matOf(any.get()), cv::NORM_INF), 0.0);

    // The same grey file is widened to three channels once colour is asked for explicitly.
    ImagePtr colour(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->nChannels, 3);
}

TEST(LoadImage, SixteenBitPngKeepsDepthWithAnyDepth)
{
    const std::string path = tempPath("deep.png");
    cv::Mat deep(20, 25, CV_16UC1);
    cv::randu(deep, 0, 65536);
    ASSERT_TRUE(cv::imwrite(path, deep));

    ImagePtr kept(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_ANYDEPTH));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->depth, IPL_DEPTH_16U);
    EXPECT_EQ(kept->nChannels, 1);
    EXPECT_EQ(cv::norm(deep, matOf(kept.get()), cv::NORM_INF), 0.0);

    ImagePtr unchanged(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_UNCHANGED));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->depth, IPL_DEPTH_16U);

    // Without the ANYDEPTH bit the 16-bit samples are reduced to 8 bits, even though the file
    // holds more.
    ImagePtr eight(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_GRAYSCALE));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->depth, IPL_DEPTH_8U);

    // Depth and colour are independent bits: ANYDEPTH keeps the 16 bits while COLOR still expands
    // the single channel to three.
    ImagePtr colourDeep(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(colourDeep);
    EXPECT_EQ(colourDeep->depth, IPL_DEPTH_16U);
    EXPECT_EQ(colourDeep->nChannels, 3);
}

TEST(LoadImage, UnchangedKeepsAlpha)
{
    const std::string path = tempPath("alpha.png");
    // Four different channel values make a swapped order or a lost alpha show up in the exact
    // comparison below.
    cv::Mat rgba(8, 9, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    ASSERT_TRUE(cv::imwrite(path, rgba));
    ImagePtr img(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_UNCHANGED));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->nChannels, 4);
    EXPECT_EQ(cv::norm(rgba, matOf(img.get()), cv::NORM_INF), 0.0);
    ImagePtr colour(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->nChannels, 3);
}

TEST(LoadImage, BadPathsGiveNull)
{
    // These results are compared as raw pointers, since a null result leaves nothing to release.
    EXPECT_EQ(cvLoadImage(nullptr, 1), nullptr);
    EXPECT_EQ(cvLoadImage("", 1), nullptr);
    EXPECT_EQ(cvLoadImage("/no/such/dir/picture.jpg", 1), nullptr);
    EXPECT_EQ(cvLoadImage(tempPath("missing.png").c_str(), 1), nullptr);
    EXPECT_EQ(cvLoadImage(tempDir().c_str(), 1), nullptr); // a directory
    EXPECT_EQ(cvLoadImage("/tmp", CV_LOAD_IMAGE_UNCHANGED), nullptr);
}

TEST(LoadImage, NonImageFilesGiveNull)
{
    // The name claims a JPEG but the content is text, so a matching extension must not be enough
    // to get an image.
    const std::string text = tempPath("notes.jpg");
    writeFile(text, "this is a text file, not a picture\n");
    EXPECT_EQ(cvLoadImage(text.c_str(), 1), nullptr);

    const std::string empty = tempPath("empty.png");
    writeFile(empty, "");
    EXPECT_EQ(cvLoadImage(empty.c_str(), 1), nullptr);
}

TEST(LoadImage, TruncatedJpegGivesNull)
{
    const std::string whole = readFile(kGraceHopper);
    // Keeps the cut lengths below meaningful: 200 stays shorter than the file, a third of it stays
    // longer than 200, and size - 40 cannot wrap around in unsigned arithmetic.
    ASSERT_GT(whole.size(), 1000u);
    // The cuts run from the first 3 bytes, through the headers and the picture data, to a file
    // that lacks just its last 40 bytes. Each pass writes over the same path, and both colour and
    // grey loads must refuse it.
    for (size_t keep : {size_t(3), size_t(200), whole.size() / 3, whole.size() / 2, whole.size() - 40}) {
        const std::string path = tempPath("truncated.jpg");
        writeFile(path, whole.substr(0, keep));
        EXPECT_EQ(cvLoadImage(path.c_str(), 1), nullptr) << "kept " << keep << " bytes";
        EXPECT_EQ(cvLoadImage(path.c_str(), 0), nullptr) << "kept " << keep << " bytes";
    }
    // Trailing bytes after the end marker are harmless.
    const std::string padded = tempPath("padded.jpg");
    writeFile(padded, whole + std::string(100, '\0'));
    ImagePtr img(cvLoadImage(padded.c_str(), 1));
    EXPECT_TRUE(img);
}

TEST(LoadImage, ProgressiveJpegLoads)
{
    cv::Mat bgr(64, 80, CV_8UC3);
    cv::randu(bgr, 0, 256);
    const std::string path = tempPath("progressive.jpg");
    ASSERT_TRUE(cv::imwrite(path, bgr, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    ImagePtr img(cvLoadImage(path.c_str(), 1));
    ASSERT_TRUE(img);
    // cv::Mat takes rows first, so the 64 by 80 matrix is a picture 80 wide and 64 high.
    EXPECT_EQ(img->width, 80);

    const std::string whole = readFile(path);
    const std::string cut = tempPath("progressive-cut.jpg");
    // A progressive stream sends the whole picture in successive scans, so losing the last third
    // can still leave a coarse picture that decodes. Such a partial result must be refused.
    writeFile(cut, whole.substr(0, whole.size() * 2 / 3));
    EXPECT_EQ(cvLoadImage(cut.c_str(), 1), nullptr);
}

// Streams that end oddly after every bit of their picture: libjpeg warns,
// imread gives the whole picture, and so does cvLoadImage. A progressive
// stream without its end marker cannot be told from one that lost its last
// scans: refused.
TEST(LoadImage, JpegsWhosePictureIsWholeLoadDespiteAWarning)
{
    const std::string whole = readFile(kGraceHopper);
    const std::size_t end = whole.rfind("\xFF\xD9");
    // FF D9 is the JPEG end marker. Requiring it to be the last two bytes ensures that the
    // variants below remove or displace exactly the marker and no picture data.
    ASSERT_EQ(end, whole.size() - 2);
    // The first variant drops the two marker bytes; the second puts three stray bytes between the
    // picture data and the marker.
    const std::pair<const char*, std::string> accepted[] = {
        {"no end marker", whole.substr(0, end)},
        {"stray bytes before the end marker", whole.substr(0, end) + std::string("\x12\x34\x56", 3) + "\xFF\xD9"},
    };
    for (const auto& [what, bytes] : accepted) {
        SCOPED_TRACE(what);
        const std::string path = tempPath("odd-end.jpg");
        writeFile(path, bytes);
        for (const int flags : {int(CV_LOAD_IMAGE_COLOR), int(CV_LOAD_IMAGE_GRAYSCALE)}) {
            ImagePtr img(cvLoadImage(path.c_str(), flags));
            ASSERT_TRUE(img) << flags;
            // The reference is decoded from the untouched file, so the odd ending must not change
            // a single sample.
            EXPECT_EQ(cv::norm(cv::imread(kGraceHopper, flags), matOf(img.get()), cv::NORM_INF), 0.0) << flags;
        }
    }
    cv::Mat bgr(64, 80, CV_8UC3);
    cv::randu(bgr, 0, 256);
    std::vector<unsigned char> progressive;
    ASSERT_TRUE(cv::imencode(".jpg", bgr, progressive, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    const std::string path = tempPath("progressive-no-end.jpg");
    // Drops the final two bytes, which are the end marker, leaving every scan in place.
    writeFile(path, std::string(progressive.begin(), progressive.end() - 2));
    EXPECT_EQ(cvLoadImage(path.c_str(), 1), nullptr);
}

// The pixels the layer's own JPEG decoding gives are the ones OpenCV gives,
// in every kind asked for.
TEST(LoadImage, JpegPixelsAreOpenCvs)
{
    // The 1.x flags have imread's values.
    for (int flags : {int(CV_LOAD_IMAGE_COLOR), int(CV_LOAD_IMAGE_GRAYSCALE), int(CV_LOAD_IMAGE_UNCHANGED),
                      CV_LOAD_IMAGE_ANYDEPTH | CV_LOAD_IMAGE_ANYCOLOR}) {
        const int imreadFlags = flags;
        ImagePtr img(cvLoadImage(kGraceHopper, flags));
        ASSERT_TRUE(img) << flags;
        EXPECT_EQ(cv::norm(cv::imread(kGraceHopper, imreadFlags), matOf(img.get()), cv::NORM_INF), 0.0) << flags;
    }
    // A grey JPEG stays grey unless colour is asked for.
    cv::Mat grey(20, 30, CV_8UC1);
    cv::randu(grey, 0, 256);
    const std::string path = tempPath("grey.jpg");
    ASSERT_TRUE(cv::imwrite(path, grey));
    // The inner int casts give each pair the same type, which the braced list needs in order to be
    // iterated.
    for (const auto& [flags, channels] :
         {std::pair{int(CV_LOAD_IMAGE_UNCHANGED), 1}, std::pair{int(CV_LOAD_IMAGE_ANYCOLOR), 1},
          std::pair{int(CV_LOAD_IMAGE_COLOR), 3}}) {
        ImagePtr img(cvLoadImage(path.c_str(), flags));
        ASSERT_TRUE(img) << flags;
        EXPECT_EQ(img->nChannels, channels) << flags;
    }
}

// A CMYK JPEG (as print software writes them), made by libjpeg: OpenCV's
// own conversion to BGR serves, once the file is found whole.
std::string cmykJpeg(int width, int height)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    // The error manager must be set before jpeg_create_compress, which may already report through
    // it, and it must outlive info, which keeps a pointer to it. The standard handler ends the
    // process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and a size of 0, libjpeg allocates the output itself and enlarges it as
    // needed. The caller then has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Must follow the choice of in_color_space, since the defaults derive the stored colour space
    // from it; CMYK input stays CMYK with four components.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(width * 4);
    for (int y = 0; y < height; ++y) {
        // x counts samples, not pixels, so a row 24 pixels wide has 96 of them. The mask wraps
        // values into a byte: x = 40, y = 0 gives 280 & 255 = 24.
        for (int x = 0; x < width * 4; ++x)
            row[x] = JSAMPLE((x * 7 + y * 13) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the remaining data and sets buffer and size to their final values, so neither may be
    // read before this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The explicit size matters because JPEG data may contain zero bytes. The copy is made before
    // the buffer is freed, which jpeg_destroy_compress does not do.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

TEST(LoadImage, CmykJpegIsDecodedByOpenCv)
{
    const std::string whole = cmykJpeg(24, 16);
    const std::string path = tempPath("cmyk.jpg"), cut = tempPath("cmyk-cut.jpg");
    writeFile(path, whole);
    // Half of the stream with an end marker put back on: a proper ending alone must not make the
    // file count as whole.
    writeFile(cut, whole.substr(0, whole.size() / 2) + "\xFF\xD9");
    for (int flags : {int(CV_LOAD_IMAGE_COLOR), int(CV_LOAD_IMAGE_GRAYSCALE)}) {
        ImagePtr img(cvLoadImage(path.c_str(), flags));
        ASSERT_TRUE(img) << flags;
        const cv::Mat expected =
            cv::imread(path, flags == CV_LOAD_IMAGE_COLOR ? cv::IMREAD_COLOR : cv::IMREAD_GRAYSCALE);
        EXPECT_EQ(cv::norm(expected, matOf(img.get()), cv::NORM_INF), 0.0) << flags;
        EXPECT_EQ(cvLoadImage(cut.c_str(), flags), nullptr) << flags;
    }
}

TEST(LoadImage, TruncatedPngGivesNull)
{
    cv::Mat bgr(64, 80, CV_8UC3);
    cv::randu(bgr, 0, 256);
    const std::string path = tempPath("whole.png");
    ASSERT_TRUE(cv::imwrite(path, bgr));
    const std::string whole = readFile(path);
    const std::string cut = tempPath("cut.png");
    // 5 bytes end inside the 8-byte PNG signature, 40 end shortly after the 33 bytes of signature
    // and header chunk, and size - 1 loses just the last byte of the closing chunk's checksum.
    for (size_t keep : {size_t(5), size_t(40), whole.size() / 2, whole.size() - 1}) {
        writeFile(cut, whole.substr(0, keep));
        EXPECT_EQ(cvLoadImage(cut.c_str(), 1), nullptr) << "kept " << keep << " bytes";
    }
    // The control case: the uncut file loads, so the nulls above come from the cuts and not from
    // the encoding.
    ImagePtr img(cvLoadImage(path.c_str(), 1));
    EXPECT_TRUE(img);
}

TEST(SaveImage, PngRoundTripIsExact)
{
    ImagePtr src(cvCreateImage(cvSize(17, 11), IPL_DEPTH_8U, 3));
    // The test relies on m sharing the pixels of src: filling m is what gives the saved image its
    // content. At 17 * 3 = 51 bytes a row is not a multiple of four, so any alignment padding must
    // be skipped when saving.
    cv::Mat m = matOf(src.get());
    cv::randu(m, 0, 256);
    const std::string path = tempPath("roundtrip.png");
    EXPECT_NE(cvSaveImage(path.c_str(), src.get()), 0);
    ImagePtr back(cvLoadImage(path.c_str(), CV_LOAD_IMAGE_UNCHANGED));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nChannels, 3);
    EXPECT_EQ(cv::norm(m, matOf(back.get()), cv::NORM_INF), 0.0);
}

TEST(SaveImage, GreyAndSixteenBitRoundTrip)
{
    ImagePtr grey(cvCreateImage(cvSize(9, 7), IPL_DEPTH_8U, 1));
    cv::randu(matOf(grey.get()), 0, 256);
    const std::string p1 = tempPath("grey-save.png");
    ASSERT_NE(cvSaveImage(p1.c_str(), grey.get()), 0);
    ImagePtr g2(cvLoadImage(p1.c_str(), CV_LOAD_IMAGE_UNCHANGED));
    ASSERT_TRUE(g2);
    EXPECT_EQ(g2->nChannels, 1);
    EXPECT_EQ(cv::norm(matOf(grey.get()), matOf(g2.get()), cv::NORM_INF), 0.0);

    ImagePtr deep(cvCreateImage(cvSize(9, 7), IPL_DEPTH_16U, 1));
    // The bound of 65536 uses the full 16-bit range, so a save that narrowed to 8 bits would fail
    // the comparison.
    cv::randu(matOf(deep.get()), 0, 65536);
    const std::string p2 = tempPath("deep-save.png");
    ASSERT_NE(cvSaveImage(p2.c_str(), deep.get()), 0);
    ImagePtr d2(cvLoadImage(p2.c_str(), CV_LOAD_IMAGE_UNCHANGED));
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->depth, IPL_DEPTH_16U);
    EXPECT_EQ(cv::norm(matOf(deep.get()), matOf(d2.get()), cv::NORM_INF), 0.0);
}

TEST(SaveImage, SavesTheRoi)
{
    ImagePtr src(cvCreateImage(cvSize(20, 20), IPL_DEPTH_8U, 3));
    cvSet(src.get(), cvScalar(0, 0, 0));
    // The black fill comes first and covers the whole image; from here on cvSet touches just
    // columns 5 to 11 and rows 6 to 13.
    cvSetImageROI(src.get(), cvRect(5, 6, 7, 8));
    cvSet(src.get(), cvScalar(10, 20, 30));
    const std::string path = tempPath("roi.png");
    ASSERT_NE(cvSaveImage(path.c_str(), src.get()), 0);
    ImagePtr back(cvLoadImage(path.c_str(), 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 8);
    // Row 3, column 3 of the saved file is row 9, column 8 of the source. A crop wrongly taken
    // from the top left corner would read black here, because source column 3 lies outside the
    // ROI.
    const cv::Vec3b px = matOf(back.get()).at<cv::Vec3b>(3, 3);
    EXPECT_EQ(px, cv::Vec3b(10, 20, 30));
}

TEST(SaveImage, BottomUpImageIsWrittenUpright)
{
    ImagePtr src(cvCreateImage(cvSize(4, 6), IPL_DEPTH_8U, 1));
    cvSet(src.get(), cvScalarAll(0));
    matOf(src.get()).row(0).setTo(200); // first row in memory = bottom of the picture
    src->origin = IPL_ORIGIN_BL;
    const std::string path = tempPath("bottomup.png");
    ASSERT_NE(cvSaveImage(path.c_str(), src.get()), 0);
    // Read with OpenCV directly, so that the row order in the file is checked independently of
    // cvLoadImage.
    const cv::Mat back = cv::imread(path, cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(back.empty());
    // The image has 6 rows, so memory row 0 must land in file row 5, the bottom one.
    EXPECT_EQ(back.at<uchar>(5, 0), 200);
    EXPECT_EQ(back.at<uchar>(0, 0), 0);
}

TEST(SaveImage, JpegWithQualityParams)
{
    ImagePtr src(cvLoadImage(kGraceHopper, 1));
    ASSERT_TRUE(src);
    const std::string low = tempPath("low.jpg"), high = tempPath("high.jpg");
    // Parameters are id and value pairs, and an id of 0 ends the list.
    const int lowq[] = {CV_IMWRITE_JPEG_QUALITY, 10, 0};
    const int highq[] = {CV_IMWRITE_JPEG_QUALITY, 95, 0};
    ASSERT_NE(cvSaveImage(low.c_str(), src.get(), lowq), 0);
    ASSERT_NE(cvSaveImage(high.c_str(), src.get(), highq), 0);
    EXPECT_LT(std::filesystem::file_size(low), std::filesystem::file_size(high));
}

TEST(SaveImage, FailuresGiveZero)
{
    ImagePtr src(cvCreateImage(cvSize(4, 4), IPL_DEPTH_8U, 3));
    // The image itself is valid and filled, so each zero below is due to the path, the extension
    // or the null image.
    cvSet(src.get(), cvScalarAll(7));
    EXPECT_EQ(cvSaveImage("/no/such/dir/out.png", src.get()), 0);
    // The encoder is chosen by the file extension, so an unknown one or none at all leaves nothing
    // to write with.
    EXPECT_EQ(cvSaveImage(tempPath("out.unknownext").c_str(), src.get()), 0);
    EXPECT_EQ(cvSaveImage(tempPath("noextension").c_str(), src.get()), 0);
    EXPECT_EQ(cvSaveImage(tempPath("null.png").c_str(), nullptr), 0);
    EXPECT_EQ(cvSaveImage(nullptr, src.get()), 0);
    EXPECT_EQ(cvSaveImage("", src.get()), 0);
    EXPECT_EQ(cvSaveImage(tempDir().c_str(), src.get()), 0);
}

} // namespace
