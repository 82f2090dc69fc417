// "Set detection options": what a main object's later "Detect faces" finds,
// compared with OpenCV's own detector given the same parameters, and the
// values it refuses.
#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "MainFrameTest.h"
#include "kestrel-testing/ReportedErrors.h"
#include "kestrel/Errors.h"

namespace kestrel::testing {
namespace {

struct Options {
  int scaleStep = 1100;  // thousandths
  int neighbours = 3;
  int minWidth = 40, minHeight = 40;
  int maxWidth = 0, maxHeight = 0;
  int biggestOnly = 0;

  std::vector<simhost::Value> parameters() const {
    return {scaleStep, neighbours, minWidth, minHeight, maxWidth, maxHeight, biggestOnly};
  }
};

// cv::CascadeClassifier::detectMultiScale on the picture in grey, with the
// options; the biggest rectangle alone (the first of equal ones in reading
// order) when they ask for it.
Rects detectMultiScale(const IplImage* picture, const std::string& cascadeFile, const Options& options) {
  cv::CascadeClassifier classifier(cascadeFile);
  cv::Mat grey;
  cv::cvtColor(cv::cvarrToMat(picture), grey, cv::COLOR_BGR2GRAY);
  std::vector<cv::Rect> found;
  classifier.detectMultiScale(grey, found, options.scaleStep / 1000.0, options.neighbours, 0,
                              cv::Size(options.minWidth, options.minHeight),
                              cv::Size(options.maxWidth, options.maxHeight));
  std::sort(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) {
    return std::tie(a.y, a.x, a.width, a.height) < std::tie(b.y, b.x, b.width, b.height);
  });
  if (options.biggestOnly && !found.empty()) {
    found = {*std::max_element(found.begin(), found.end(),
                               [](const cv::Rect& a, const cv::Rect& b) { return a.area() < b.area(); })};
  }
  Rects rects;
  for (const cv::Rect& r : found) rects.push_back({r.x, r.y, r.width, r.height});
  return rects;
}

class DetectionOptionsTest : public MainFrameTest {
 protected:
  void setOptions(const Options& options) {
    frame.runAction(main, mainobject::kDetectionOptions, options.parameters());
  }
  Rects detectAnew(simhost::Object& image, const std::string& cascadeFile) {
    frame.runAction(faces, collection::kClear);
    detect(main, image, faces, cascadeFile);
    return rectanglesOf(faces);
  }

  ErrorRecorder recorder;
  simhost::Object& main = newMain();
  simhost::Object& faces = newRectangles();
};

struct OptionsCase {
  const char* name;
  Options options;
};
void PrintTo(const OptionsCase& one, std::ostream* out) { *out << one.name; }

// On the photo the smile cascade finds another set for each of these, so
// each option shows in what is found. The detector's windows at a large
// step reach past the picture's edge (steps 1.25 and 1.3 here): the
// dependency layer groups them as OpenCV has clipped them, where
// detectMultiScale groups them first and clips the result, so such a face
// comes out up to a pixel narrower through the layer.
const OptionsCase kOptionsCases[] = {
    {"scale_step_1_2", {1200}},
    {"scale_step_1_05", {1050}},
    {"one_neighbour", {1100, 1}},
    {"ten_neighbours", {1100, 10}},
    {"smallest_60_by_30", {1100, 3, 60, 30}},
    {"no_smallest", {1100, 3, 0, 0}},
    {"largest_90_by_60", {1100, 3, 40, 40, 90, 60}},
    {"biggest_only", {1100, 1, 40, 40, 0, 0, 1}},
};

class OptionsCaseTest : public DetectionOptionsTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsCaseTest, DetectionFindsWhatDetectMultiScaleFindsWithTheSameParameters) {
  simhost::Object& image = newImage("photo", kPhoto);
  const std::string smiles = cascade("smile");
  const Rects withDefaults = detectMultiScale(pictureOf(image), smiles, Options{});
  const Rects expected = detectMultiScale(pictureOf(image), smiles, GetParam().options);
  ASSERT_FALSE(expected.empty());
  ASSERT_NE(expected, withDefaults) << "the case does not show its option";

  setOptions(GetParam().options);

  EXPECT_EQ(detectAnew(image, smiles), expected);
  EXPECT_TRUE(recorder.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsCaseTest, ::testing::ValuesIn(kOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A main object that never chose finds what the defaults find, and so does
// one that chose them by hand.
TEST_F(DetectionOptionsTest, TheDefaultsAreScale1_1ThreeNeighboursAndFortyPixels) {
  simhost::Object& image = newImage("two faces", twoFaces());
  const Rects expected = detectMultiScale(pictureOf(image), frontalFaceCascade(), Options{});
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(detectAnew(image, frontalFaceCascade()), expected);
  setOptions(Options{});
  EXPECT_EQ(detectAnew(image, frontalFaceCascade()), expected);
}

// Each main object searches with its own options.
TEST_F(DetectionOptionsTest, OptionsBelongToTheMainObjectThatChoseThem) {
  simhost::Object& image = newImage("two faces", twoFaces());
  simhost::Object& other = newMain("other main");
  setOptions({1100, 3, 40, 40, 0, 0, 1});
  EXPECT_EQ(detectAnew(image, frontalFaceCascade()).size(), 1u);
  frame.runAction(faces, collection::kClear);
  detect(other, image, faces);
  EXPECT_EQ(rectanglesOf(faces), detectMultiScale(pictureOf(image), frontalFaceCascade(), Options{}));
}

struct RefusedCase {
  const char* name;
  Options options;
  const char* says;
};
void PrintTo(const RefusedCase& one, std::ostream* out) { *out << one.name; }

const RefusedCase kRefusedCases[] = {
    {"scale_step_1", {1000}, "the scale step (in thousandths) is 1000, not from 1001 to 2000"},
    {"scale_step_0", {0}, "the scale step (in thousandths) is 0, not from 1001 to 2000"},
    {"scale_step_2_5", {2500}, "the scale step (in thousandths) is 2500, not from 1001 to 2000"},
    {"negative_neighbours", {1100, -1}, "the minimum neighbours is -1, not from 0 to 100"},
    {"negative_width", {1100, 3, -40, 40}, "the smallest width is -40, not from 0 to 32767"},
    {"huge_height", {1100, 3, 40, 40, 0, 40000}, "the largest height is 40000, not from 0 to 32767"},
    {"largest_below_smallest",
     {1100, 3, 80, 80, 60, 100},
     "the largest size, 60 x 100, is below the smallest, 80 x 80"},
    {"one_side_of_the_largest", {1100, 3, 40, 40, 0, 100}, "give both sides, or 0 for both"},
    {"biggest_only_2", {1100, 3, 40, 40, 0, 0, 2}, "\"biggest face only\" is 2, not from 0 to 1"},
    {"two_at_once",
     {1100, 200, 40, 40, 0, 0, -1},
     "the minimum neighbours is 200, not from 0 to 100; \"biggest face only\" is -1"},
};

class RefusedOptionsTest : public DetectionOptionsTest, public ::testing::WithParamInterface<RefusedCase> {};

// The options chosen before stay, and the error says what was wrong.
TEST_P(RefusedOptionsTest, AnOptionOutOfRangeIsReportedAndTheOptionsStay) {
  simhost::Object& image = newImage("two faces", twoFaces());
  const Options before{1100, 3, 40, 40, 0, 0, 1};
  setOptions(before);
  ASSERT_TRUE(recorder.errors().empty());

  setOptions(GetParam().options);

  ASSERT_EQ(recorder.codes(), std::vector<int32_t>{kErrorInvalidOption});
  const std::string& message = recorder.errors()[0].message;
  EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
  const std::string ending = "; the detection options stay as they were";
  EXPECT_EQ(message.substr(message.size() - std::min(message.size(), ending.size())), ending);
  EXPECT_EQ(detectAnew(image, frontalFaceCascade()), detectMultiScale(pictureOf(image), frontalFaceCascade(), before));
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedOptionsTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::testing
