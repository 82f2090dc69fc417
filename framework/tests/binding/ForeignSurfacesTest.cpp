// Beside a host's own surface library that this build knows no ordinals for,
// as an author meets it before binding: the five plug-ins load, everything
// but the display works, the missing binding is reported once, and not one
// of that library's services is called.
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>

#include "CopiedPlugins.h"
#include "simhost/Frame.h"
#include "kestrel-testing/MainObjects.h"
#include "kestrel-testing/ReportedErrors.h"
#include "kestrel/Errors.h"

namespace fs = std::filesystem;

namespace kestrel::testing {
namespace {

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool endsWith(const std::string& text, const std::string& end) {
  // The size is checked first, as the unsigned subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Before any frame: the process's MMFS2.dll is the foreign one, at the
// stand-in's ordinals, so a plug-in that bound it without being told would
// call it.
const HMODULE foreignLibrary = loadTestSurfaceLibrary("foreign-mmfs2");

// Answers -1 when the counter is not exported, so that a check for 0 calls fails instead of
// passing unnoticed. The cast through void (*)() keeps the compiler from warning about mismatched
// function types.
int foreignCalls() {
  const auto count =
      reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(foreignLibrary, "ForeignMmfs2Calls")));
  return count != nullptr ? count() : -1;
}

// Picks the missing-binding reports out of all recorded errors, in their order. The tests check
// these apart from the total, which would also show other failures.
std::vector<ReportedError> notBound(const ErrorRecorder& recorder) {
  std::vector<ReportedError> found;
  for (const ReportedError& error : recorder.errors()) {
    if (error.code == kErrorSurfacesNotBound) found.push_back(error);
  }
  return found;
}

class ForeignSurfaceLibraryTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs without the
  // foreign library.
  void SetUp() override { ASSERT_NE(foreignLibrary, nullptr) << "the foreign MMFS2.dll does not load"; }
  ScratchFolder scratch;
};

TEST_F(ForeignSurfaceLibraryTest, TheTypicalEventFindsTheFacesAndCallsNoneOfItsServices) {
  Plugins five = loadCopiedPlugins(scratch.path("extensions"));
  const MovingFace video;
  const std::string file = scratch.path("face.avi");
  video.write(file);
  // Worked out from the video file just written, so that whatever encoding changed in the pictures
  // counts on both sides of the comparison.
  const std::vector<Rects> expected = facesPerFrame(file, frontalFaceCascade());
  ErrorRecorder recorder;
  {
    // The inner block destroys the frame before the checks below, so calls and errors during its
    // teardown are counted too.
    simhost::Frame frame{640, 480};
    simhost::Object& camera = frame.createObject(*five.camera, "camera", 0, 0);
    simhost::Object& image = frame.createObject(*five.image, "image", 0, 0, 640, 480);
    simhost::Object& faces = frame.createObject(*five.rectangles, "faces", 0, 0);
    simhost::Object& main = frame.createObject(*five.main, "main", 0, 0);
    const auto current = [&](int expression) { return simhost::Value::call(faces, expression); };
    frame.addEvent({simhost::Trigger::startOfFrame(), {{&camera, camera::kOpenFile, {file}}}});
    // The order matters: the frame is fetched before faces are looked for in it, the list is
    // cleared so that no rectangles of the last loop remain, and the loop over the faces comes
    // last, as it raises the drawing event below.
    frame.addEvent({simhost::Trigger::everyLoop(),
                    {
                        {&image, image::kGetFrame, {camera}},
                        {&faces, collection::kClear, {}},
                        {&main, mainobject::kDetectFaces, {image, faces, frontalFaceCascade()}},
                        {&faces, collection::kLoop, {}},
                    }});
    frame.addEvent({simhost::Trigger::onCondition(faces, collection::kOnLooping),
                    {{&image,
                      image::kDrawRectangle,
                      {current(collection::kCurrentX), current(collection::kCurrentY),
                       current(collection::kCurrentWidth), current(collection::kCurrentHeight), 0x00FF00, 3}}}});
    // The first pass is compared with expected[0], so the file has to be opened and its first
    // frame fetched within the same runLoop.
    for (int loop = 0; loop < video.frames; ++loop) {
      SCOPED_TRACE("loop " + std::to_string(loop));
      frame.runLoop();
      EXPECT_EQ(rectanglesOf(faces), expected[loop]);
    }

    // A photo: its face found and the picture saved as it is.
    simhost::Object& photo = frame.createObject(*five.image, "photo", 0, 0);
    frame.runAction(photo, image::kLoadImage, {kPhoto});
    frame.runAction(faces, collection::kClear, {});
    frame.runAction(main, mainobject::kDetectFaces, {photo, faces, frontalFaceCascade()});
    const Rects found = rectanglesOf(faces);
    // An assertion, since found[0] is read next and must exist.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].x, kPhotoFaceX, 3);
    EXPECT_NEAR(found[0].y, kPhotoFaceY, 3);
    const std::string saved = scratch.path("saved.png");
    frame.runAction(photo, image::kSaveImage, {saved});
    // imread answers an empty picture instead of throwing when it cannot read the file, hence the
    // check before the comparison.
    const cv::Mat written = cv::imread(saved);
    ASSERT_FALSE(written.empty());
    // NORM_INF is the largest difference of any channel value, so 0 means identical pixels; PNG
    // loses nothing in saving.
    EXPECT_EQ(cv::norm(written, cv::imread(kPhoto), cv::NORM_INF), 0);
  }
  EXPECT_EQ(foreignCalls(), 0);
  const std::vector<ReportedError> reports = notBound(recorder);
  ASSERT_EQ(reports.size(), 1u) << "once for the process, not once a display";
  // The path as the loader gives the plug-in's own, in the folder of the copies.
  EXPECT_TRUE(startsWith(reports[0].message, "the host's surface library is not bound: there is no binding file "))
      << reports[0].message;
  EXPECT_TRUE(endsWith(reports[0].message, "extensions" + std::string(1, fs::path::preferred_separator) +
                                               "mmfs2-ordinals.txt giving the ordinals of its services"))
      << reports[0].message;
  EXPECT_EQ(recorder.errors().size(), 1u) << "nothing else failed";
}

TEST_F(ForeignSurfaceLibraryTest, ABrokenBindingFileIsNamedAndBindsNothing) {
  const std::string folder = scratch.path("extensions");
  fs::create_directories(folder);
  // The file has to be in the folder the plug-ins are loaded from. Its ordinal, 70000, is above
  // the largest allowed, 65535.
  scratch.writeText("extensions/mmfs2-ordinals.txt", "windowSurface = 70000\n");
  Plugins five = loadCopiedPlugins(folder);
  ErrorRecorder recorder;
  {
    simhost::Frame frame{640, 480};
    simhost::Object& image = frame.createObject(*five.image, "image", 0, 0, 64, 48);
    frame.runAction(image, image::kLoadImage, {kPhoto});
    frame.runLoop();
    // A second loop, so that a report repeated with each display would make the count below 2.
    frame.runLoop();
    // 512 * 600 pixels of three bytes are 921600 bytes: the size is the picture's, not the 64 by
    // 48 the object was created with.
    EXPECT_EQ(picturePixels(image).size(), size_t(512 * 600 * 3)) << "the picture loads all the same";
  }
  EXPECT_EQ(foreignCalls(), 0);
  const std::vector<ReportedError> reports = notBound(recorder);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(startsWith(reports[0].message, "the host's surface library is not bound: ")) << reports[0].message;
  EXPECT_TRUE(endsWith(reports[0].message, "mmfs2-ordinals.txt, line 1: \"70000\" is not an ordinal from 1 to 65535"))
      << reports[0].message;
}

}  // namespace
}  // namespace kestrel::testing
