// cvLoad / cvReleaseHaarClassifierCascade / cvHaarDetectObjects.
#include "test_support.hpp"

#include <opencv2/imgproc.hpp>

#include <cstring>

using namespace kestrel::testing;

namespace {

// The face in grace_hopper.jpg as OpenCV 4.6 finds it with these parameters.
constexpr int kFaceX = 155, kFaceY = 105, kFaceSize = 222, kTolerance = 12;

// The size check is fatal because rects[0] needs an element, but ASSERT returns just from this
// helper, so the calling test goes on. With a tolerance of 12, x may lie from 143 to 167 and the
// width from 210 to 234. The flipped picture passes its own expectedY.
void expectTheFace(const std::vector<CvRect>& rects, int expectedY = kFaceY)
{
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].x, kFaceX, kTolerance);
    EXPECT_NEAR(rects[0].y, expectedY, kTolerance);
    EXPECT_NEAR(rects[0].width, kFaceSize, kTolerance);
    EXPECT_NEAR(rects[0].height, kFaceSize, kTolerance);
}

// The cascade is loaded once for the suite and shared, so a test must not release or alter it.
// GoogleTest builds a new fixture object for each test, which gives every test a fresh storage_.
class Haar : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { face_ = static_cast<CvHaarClassifierCascade*>(cvLoad(kFaceCascade.c_str())); }
    static void TearDownTestSuite() { cvReleaseHaarClassifierCascade(&face_); }
    // A fatal failure in SetUp keeps the test body from running, so a cascade that did not load is
    // reported instead of being passed on to the detector.
    void SetUp() override { ASSERT_NE(face_, nullptr); }

    // Searches with scale factor 1.1, 3 neighbours and a 40 x 40 minimum. ASSERT macros need a
    // function returning void, hence EXPECT with a separate null test before elem_size is read.
    std::vector<CvRect> detect(const CvArr* img, int flags = 0)
    {
        CvSeq* seq = cvHaarDetectObjects(img, face_, storage_.get(), 1.1, 3, flags, cvSize(40, 40));
        EXPECT_NE(seq, nullptr);
        if (seq) {
            EXPECT_EQ(seq->elem_size, static_cast<int>(sizeof(CvRect)));
        }
        return rectsOf(seq);
    }

    static CvHaarClassifierCascade* face_;
    StoragePtr storage_;
};
CvHaarClassifierCascade* Haar::face_ = nullptr;

TEST(HaarLoad, NewerFormatCascade)
{
    // Starts at a wrong non-null value, so the match with "cascade" below shows that cvLoad set
    // the pointer.
    const char* realName = "unset";
    CascadePtr c(cvLoad(kFaceCascade.c_str(), nullptr, nullptr, &realName));
    ASSERT_TRUE(c);
    EXPECT_TRUE(CV_IS_HAAR_CLASSIFIER(c.get()));
    EXPECT_EQ(c.get()->orig_window_size.width, 24);
    EXPECT_EQ(c.get()->orig_window_size.height, 24);
    EXPECT_EQ(c.get()->count, 25);
    // count says 25 stages while the stage array is null, so code must not walk stage_classifier
    // by count for a cascade of this format.
    EXPECT_EQ(c.get()->stage_classifier, nullptr);
    ASSERT_NE(realName, nullptr);
    EXPECT_STREQ(realName, "cascade");
}

TEST(HaarLoad, OldFormatCascade)
{
    const char* realName = nullptr;
    CascadePtr c(cvLoad(kPlateCascade.c_str(), nullptr, nullptr, &realName));
    ASSERT_TRUE(c);
    EXPECT_TRUE(CV_IS_HAAR_CLASSIFIER(c.get()));
    EXPECT_EQ(c.get()->count, 16);
    EXPECT_EQ(c.get()->orig_window_size.width, 64);
    EXPECT_EQ(c.get()->orig_window_size.height, 16);
    ASSERT_NE(realName, nullptr);
    EXPECT_STREQ(realName, "haarcascade_pltzzz64x16_16STG");
    // It detects: run it on a picture without plates, it must not fail.
    ImagePtr img(cvLoadImage(kGraceHopper, 1));
    StoragePtr storage;
    // No plates found is still success: null stands for failure, and an empty sequence passes.
    EXPECT_NE(cvHaarDetectObjects(img.get(), c.get(), storage.get()), nullptr);
}

TEST(HaarLoad, NamedNode)
{
    CascadePtr named(cvLoad(kFaceCascade.c_str(), nullptr, "cascade"));
    EXPECT_TRUE(named);
    // A name that is absent must give null, not fall back to the cascade the file does hold.
    CascadePtr wrong(cvLoad(kFaceCascade.c_str(), nullptr, "no_such_node"));
    EXPECT_FALSE(wrong);
}

TEST(HaarLoad, BadFilesGiveNull)
{
    // Non-null on purpose: the check after the failed load below shows that cvLoad clears the
    // caller's pointer rather than leaving it untouched.
    const char* realName = "unset";
    EXPECT_EQ(cvLoad(nullptr), nullptr);
    EXPECT_EQ(cvLoad(""), nullptr);
    EXPECT_EQ(cvLoad("/no/such/cascade.xml", nullptr, nullptr, &realName), nullptr);
    EXPECT_EQ(realName, nullptr);
    EXPECT_EQ(cvLoad(tempDir().c_str()), nullptr);

    const std::string empty = tempPath("empty.xml");
    writeFile(empty, "");
    EXPECT_EQ(cvLoad(empty.c_str()), nullptr);

    const std::string broken = tempPath("broken.xml");
    writeFile(broken, "<?xml version=\"1.0\"?>\n<opencv_storage>\n<cascade><stageType>BOO");
    EXPECT_EQ(cvLoad(broken.c_str()), nullptr);

    const std::string garbage = tempPath("garbage.xml");
    writeFile(garbage, "<x");
    EXPECT_EQ(cvLoad(garbage.c_str()), nullptr);

    const std::string notCascade = tempPath("other.xml");
    // Well-formed storage with no cascade in it, so parsing succeeds and the refusal has to come
    // from looking at the content.
    writeFile(notCascade, "<?xml version=\"1.0\"?>\n<opencv_storage>\n<answer>42</answer>\n</opencv_storage>\n");
    EXPECT_EQ(cvLoad(notCascade.c_str()), nullptr);

    // A cascade cut in half.
    const std::string whole = readFile(kFaceCascade);
    const std::string half = tempPath("half.xml");
    writeFile(half, whole.substr(0, whole.size() / 2));
    EXPECT_EQ(cvLoad(half.c_str()), nullptr);

    // Stages with missing content.
    const std::string hollow = tempPath("hollow.xml");
    // The XML is complete and declares one stage, but that stage has no threshold and no weak
    // classifiers, and the cascade has no features. A check of syntax or of the outer fields alone
    // would let it through.
    writeFile(hollow, "<?xml version=\"1.0\"?>\n<opencv_storage>\n<cascade><stageType>BOOST</stageType>"
                      "<featureType>HAAR</featureType><height>24</height><width>24</width>"
                      "<stages><_><maxWeakCount>1</maxWeakCount></_></stages></cascade>\n</opencv_storage>\n");
    EXPECT_EQ(cvLoad(hollow.c_str()), nullptr);
}

TEST(HaarLoad, ReleaseIsNullSafe)
{
    cvReleaseHaarClassifierCascade(nullptr);
    CvHaarClassifierCascade* none = nullptr;
    cvReleaseHaarClassifierCascade(&none);
    EXPECT_EQ(none, nullptr);
    CvHaarClassifierCascade* c = static_cast<CvHaarClassifierCascade*>(cvLoad(kFaceCascade.c_str()));
    ASSERT_NE(c, nullptr);
    // Release takes the pointer's address and nulls it, which turns a second release into the
    // harmless case tested just above.
    cvReleaseHaarClassifierCascade(&c);
    EXPECT_EQ(c, nullptr);
}

TEST_F(Haar, FindsGraceHoppersFaceInColour)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(img);
    expectTheFace(detect(img.get()));
}

TEST_F(Haar, FindsGraceHoppersFaceInGrey)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_GRAYSCALE));
    ASSERT_TRUE(img);
    expectTheFace(detect(img.get()));
}

TEST_F(Haar, FindsGraceHoppersFaceInBgra)
{
    ImagePtr bgr(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(bgr);
    ImagePtr bgra(cvCreateImage(cvGetSize(bgr.get()), IPL_DEPTH_8U, 4));
    cvConvertImage(bgr.get(), bgra.get());
    expectTheFace(detect(bgra.get()));
}

TEST_F(Haar, DefaultArguments)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_COLOR));
    CvSeq* seq = cvHaarDetectObjects(img.get(), face_, storage_.get());
    ASSERT_NE(seq, nullptr);
    // No minimum size: maybe small false positives too, but the face is there.
    bool found = false;
    // Compares x and width alone, and any one match is enough, since other rectangles may be
    // present.
    for (const CvRect& r : rectsOf(seq))
        found = found || (std::abs(r.x - kFaceX) < kTolerance && std::abs(r.width - kFaceSize) < kTolerance);
    EXPECT_TRUE(found);
}

TEST_F(Haar, RepeatedCallsGiveIdenticalSequences)
{
    // Several faces so that the order has something to vary.
    ImagePtr face(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_GRAYSCALE));
    ASSERT_TRUE(face);
    const cv::Mat one = matOf(face.get());
    // The canvas is 1280 x 600: the photo at the left, two half-size copies at (512, 0) and (768,
    // 300), and a mirrored one at (768, 0). A half-size face is about 111 wide, well above
    // detect's minimum of 40. Each target region must have exactly the size of the picture copied
    // into it.
    cv::Mat group(600, 1024 + 256, CV_8UC1, cv::Scalar(128));
    one.copyTo(group(cv::Rect(0, 0, 512, 600)));
    cv::Mat small;
    cv::resize(one, small, cv::Size(256, 300));
    small.copyTo(group(cv::Rect(512, 0, 256, 300)));
    small.copyTo(group(cv::Rect(512 + 256, 300, 256, 300)));
    cv::Mat smaller;
    cv::resize(one, smaller, cv::Size(256, 300));
    cv::flip(smaller, smaller, 1);
    smaller.copyTo(group(cv::Rect(512 + 256, 0, 256, 300)));
    // The header shares group's pixels, so group must stay alive and unchanged through the
    // searches below.
    IplImage header = cvIplImage(group);

    const std::vector<CvRect> first = detect(&header);
    ASSERT_GE(first.size(), 3u);
    for (size_t i = 1; i < first.size(); ++i) {
        const CvRect &a = first[i - 1], &b = first[i];
        // Order is by y, then x, width and height. The upright half-size face at the top, near y
        // 52, therefore comes before the full-size one near y 105, though it lies further right.
        EXPECT_TRUE(std::make_tuple(a.y, a.x, a.width, a.height) <= std::make_tuple(b.y, b.x, b.width, b.height));
    }
    for (int run = 0; run < 5; ++run) {
        const std::vector<CvRect> again = detect(&header);
        // Must be fatal: memcmp below reads first.size() rectangles from both vectors. Comparing
        // bytes works because CvRect is four ints without padding.
        ASSERT_EQ(again.size(), first.size()) << "run " << run;
        EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(CvRect)), 0) << "run " << run;
    }

    // Two calls in one storage append two sequences with the same content.
    StoragePtr storage;
    CvSeq* s1 = cvHaarDetectObjects(&header, face_, storage.get(), 1.1, 3, 0, cvSize(40, 40));
    CvSeq* s2 = cvHaarDetectObjects(&header, face_, storage.get(), 1.1, 3, 0, cvSize(40, 40));
    ASSERT_TRUE(s1 && s2);
    EXPECT_NE(s1, s2);
    // Both sequences are read after the second call, so this also shows that the second search
    // left the first result intact.
    const std::vector<CvRect> r1 = rectsOf(s1), r2 = rectsOf(s2);
    ASSERT_EQ(r1.size(), r2.size());
    EXPECT_EQ(std::memcmp(r1.data(), r2.data(), r1.size() * sizeof(CvRect)), 0);

    // CV_HAAR_FIND_BIGGEST_OBJECT: only the largest one.
    const std::vector<CvRect> biggest = detect(&header, CV_HAAR_FIND_BIGGEST_OBJECT);
    ASSERT_EQ(biggest.size(), 1u);
    EXPECT_NEAR(biggest[0].width, kFaceSize, kTolerance);
    EXPECT_NEAR(biggest[0].x, kFaceX, kTolerance);
}

TEST_F(Haar, UniformImageHasNoFace)
{
    ImagePtr grey(cvCreateImage(cvSize(640, 480), IPL_DEPTH_8U, 3));
    cvSet(grey.get(), cvScalarAll(128));
    CvSeq* seq = cvHaarDetectObjects(grey.get(), face_, storage_.get(), 1.1, 3, 0, cvSize(40, 40));
    ASSERT_NE(seq, nullptr);
    // A search that finds nothing gives an empty sequence, which callers can tell from the null of
    // a failed call.
    EXPECT_EQ(seq->total, 0);
}

TEST_F(Haar, BottomUpImageIsSearchedUpright)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(img);
    // Store the picture bottom-up, as a Windows DIB would.
    cvFlip(img.get(), nullptr, 0);
    img->origin = IPL_ORIGIN_BL;
    // Reported in the image's row order: the face's rows in memory.
    expectTheFace(detect(img.get()), 600 - kFaceY - kFaceSize);
}

TEST_F(Haar, RoiCoordinatesAreRelativeToTheRoi)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_COLOR));
    ASSERT_TRUE(img);
    // The region covers x 100 to 499 and y 50 to 449, so the whole face, about 155 to 376 by 105
    // to 326, is inside. Its expected corner becomes (55, 55).
    cvSetImageROI(img.get(), cvRect(100, 50, 400, 400));
    const std::vector<CvRect> rects = detect(img.get());
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].x, kFaceX - 100, kTolerance);
    EXPECT_NEAR(rects[0].y, kFaceY - 50, kTolerance);
}

TEST_F(Haar, MaxSizeIsPassedThrough)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_GRAYSCALE));
    // The face is about 222 wide, beyond the limit of 150. The loop also passes when nothing is
    // found.
    CvSeq* seq = cvHaarDetectObjects(img.get(), face_, storage_.get(), 1.1, 3, 0, cvSize(40, 40), cvSize(150, 150));
    ASSERT_NE(seq, nullptr);
    for (const CvRect& r : rectsOf(seq))
        EXPECT_LE(r.width, 150);
}

TEST_F(Haar, BadArgumentsGiveNull)
{
    ImagePtr img(cvLoadImage(kGraceHopper, CV_LOAD_IMAGE_GRAYSCALE));
    ASSERT_TRUE(img);
    EXPECT_EQ(cvHaarDetectObjects(nullptr, face_, storage_.get()), nullptr);
    EXPECT_EQ(cvHaarDetectObjects(img.get(), nullptr, storage_.get()), nullptr);
    EXPECT_EQ(cvHaarDetectObjects(img.get(), face_, nullptr), nullptr);
    // A factor of 1.0 would never change the window size from one scale to the next.
    EXPECT_EQ(cvHaarDetectObjects(img.get(), face_, storage_.get(), 1.0), nullptr);
    ImagePtr two(cvCreateImage(cvSize(100, 100), IPL_DEPTH_8U, 2));
    cvSet(two.get(), cvScalarAll(1));
    EXPECT_EQ(cvHaarDetectObjects(two.get(), face_, storage_.get()), nullptr);
    // Not a cascade of ours.
    CvHaarClassifierCascade fake{};
    // The zeroed struct has no Haar signature in its flags, so it must be refused before its other
    // fields are used.
    EXPECT_EQ(cvHaarDetectObjects(img.get(), &fake, storage_.get()), nullptr);
}

} // namespace
