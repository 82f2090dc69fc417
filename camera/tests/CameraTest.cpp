// The camera object through the simulated host: what the editor learns of it,
// and how its two actions open and close capture sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cv-legacy/cv-legacy.h"
#include "kestrel/camera/CameraRecord.h"
#include "kestrel-testing/Captures.h"
#include "kestrel-testing/EncodedVideos.h"
#include "kestrel-testing/HostResources.h"
#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

// Reads the capture pointer out of the plug-in's own record, so a test sees exactly what the last
// action stored there: null when no source is open.
CvCapture* captureOf(const simhost::Object& camera) { return camera.payload<CameraRecord>().capture; }

TEST(CameraIdentity, ReportsItsRecordAndCounts) {
  simhost::Plugin& plugin = *plugins().camera;
  // 344 bytes come before the capture and the pointer takes 4, which makes 348; that holds only in
  // a 32-bit build.
  EXPECT_EQ(plugin.recordSize(), 348);
  EXPECT_EQ(plugin.infos().identifier, 0x4B535443u);
  EXPECT_EQ(plugin.infos().conditionCount, 0);
  EXPECT_EQ(plugin.infos().actionCount, 2);
  EXPECT_EQ(plugin.infos().expressionCount, 0);
  const simhost::ObjectTexts texts = plugin.objectTexts();
  EXPECT_EQ(texts.name, "Kestrel-Camera");
  EXPECT_EQ(texts.description, "Camera instance. Represents one camera.");
}

TEST(CameraIdentity, CarriesTheHostsResourcesAndAnIconOfItsOwn) {
  expectHostResources(plugins().camera->module(), "Kestrel-Camera");
  EXPECT_EQ(pluginWithTheSameIcon("kestrel-camera.mfx"), "");
}

TEST(CameraIdentity, DeclaresItsActions) {
  simhost::Plugin& plugin = *plugins().camera;
  EXPECT_EQ(plugin.displayString(AceKind::Action, camera::kOpenDevice), "Initiate recording from device #%0");
  EXPECT_EQ(plugin.displayString(AceKind::Action, camera::kOpenFile), "Initiate false recording from \"%0\"");
  // The codes as the editor sees them: ParamExpression in the action's row arrives as 22,
  // ParamString in the other row as 45.
  EXPECT_EQ(plugin.aceEntry(AceKind::Action, camera::kOpenDevice)->types, std::vector<int16_t>{22});
  EXPECT_EQ(plugin.aceEntry(AceKind::Action, camera::kOpenFile)->types, std::vector<int16_t>{45});
  EXPECT_EQ(plugin.parameterTitle(AceKind::Action, camera::kOpenDevice, 0), "Device no # (0 is default)");
  EXPECT_EQ(plugin.parameterTitle(AceKind::Action, camera::kOpenFile, 0), "Filename");
}

TEST(CameraIdentity, MenusLeadToTheActions) {
  simhost::Plugin& plugin = *plugins().camera;
  const std::vector<simhost::MenuEntry> actions = plugin.menu(AceKind::Action);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].text, "Initiate recording");
  // Item ids start at 25000 and go up by ten in the order of the actions, so the second item is
  // 25010.
  EXPECT_EQ(actions[0].id, 25000u);
  EXPECT_EQ(actions[1].text, "Initiate \"false\" recording (from file)");
  EXPECT_EQ(actions[1].id, 25010u);
  // The way back: the id of a chosen item must give the number of the action it names, or the
  // editor would insert the wrong one.
  EXPECT_EQ(plugin.codeFromMenu(AceKind::Action, 25000), camera::kOpenDevice);
  EXPECT_EQ(plugin.codeFromMenu(AceKind::Action, 25010), camera::kOpenFile);
  EXPECT_TRUE(plugin.menu(AceKind::Condition).empty());
  EXPECT_TRUE(plugin.menu(AceKind::Expression).empty());
}

// Gives each test its own folder, a short video in it and a frame to create cameras in. Members
// are built in the order declared and destroyed in reverse: the video is written into the folder,
// so `scratch` must stand before `video`, and `frame` goes before the folder is removed.
class CameraTest : public ::testing::Test {
 protected:
  simhost::Object& newCamera(const std::string& name = "camera") {
    return frame.createObject(*plugins().camera, name, 0, 0);
  }
  // Goes through the host's action call, so the parameter reading and the release of the old
  // capture are tested along with the opening.
  void open(simhost::Object& camera, const std::string& file) { frame.runAction(camera, camera::kOpenFile, {file}); }

  ScratchFolder scratch;
  std::string video = scratch.writeVideo("video", flatFrames(3, cv::Size(64, 48)));
  simhost::Frame frame{640, 480};
};

TEST_F(CameraTest, StartsWithoutSource) { EXPECT_EQ(captureOf(newCamera()), nullptr); }

TEST_F(CameraTest, OpensAVideoFileAndMarksItselfChanged) {
  simhost::Object& camera = newCamera();
  // Cleared first, so that the 1 expected below can only come from the action.
  camera.record()->redraw = 0;
  open(camera, video);
  EXPECT_NE(captureOf(camera), nullptr);
  EXPECT_EQ(openDescriptorsOn(video), 1);
  EXPECT_EQ(camera.record()->redraw, 1);
}

TEST_F(CameraTest, OpeningAgainClosesTheOpenSourceFirst) {
  simhost::Object& camera = newCamera();
  open(camera, video);
  // The same file on purpose: had the first capture stayed open, two descriptors would be counted
  // below instead of one.
  open(camera, video);
  EXPECT_NE(captureOf(camera), nullptr);
  EXPECT_EQ(openDescriptorsOn(video), 1);
}

TEST_F(CameraTest, AMissingFileLeavesNoSourceAndClosesThePreviousOne) {
  simhost::Object& camera = newCamera();
  open(camera, video);
  // The old capture is released before the new name is tried, so this failure still costs the
  // camera its open video.
  open(camera, scratch.path("missing.avi"));
  EXPECT_EQ(captureOf(camera), nullptr);
  EXPECT_EQ(openDescriptorsOn(video), 0);
}

TEST_F(CameraTest, AFileThatIsNoVideoLeavesNoSource) {
  simhost::Object& camera = newCamera();
  const std::string text = scratch.path("notes.avi");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // camera tries the file.
  std::ofstream(text) << "not a video";
  open(camera, text);
  EXPECT_EQ(captureOf(camera), nullptr);
}

// Only a local video file or an image sequence is a source: names that a
// video reader would take for a pipe, a URL or a pattern of a billion digits
// leave none, at once.
TEST_F(CameraTest, NamesOfNoLocalFileLeaveNoSource) {
  simhost::Object& camera = newCamera();
  // Several of these names lead to the video that does exist, so a null capture shows that the
  // form of the name was refused and not that a file was missing.
  for (const std::string& name :
       {std::string("pipe:0"), "file://" + video, "file:" + video, std::string("tcp://127.0.0.1:9"),
        "concat:" + video + "|" + video, scratch.path("frame%999999999d.png")}) {
    // Opened anew for each name: without it, the null left by the name before would let the next
    // check pass by itself.
    open(camera, video);
    open(camera, name);
    EXPECT_EQ(captureOf(camera), nullptr) << name;
  }
}

// The formats authors have, read by FFmpeg on both platforms: exactly the
// frames the Linux build decodes, then the end, with the file held meanwhile.
class CameraFormatTest : public CameraTest, public ::testing::WithParamInterface<EncodedVideo> {};

TEST_P(CameraFormatTest, GivesTheLinuxBuildsFrames) {
  const std::vector<cv::Mat> expected = linuxFrames(GetParam());
  // A copy of its own: on Windows other tests' readers of the same file
  // would count as this one's.
  const std::string file = scratch.path(GetParam().file);
  std::filesystem::copy_file(pathOf(GetParam()), file);
  simhost::Object& camera = newCamera();
  open(camera, file);
  // Borrowed: the camera still owns the capture, so nothing here releases it, and the pointer is
  // dead once the camera is destroyed below.
  CvCapture* capture = captureOf(camera);
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(openDescriptorsOn(file), 1);
  EXPECT_EQ(cvGetCaptureProperty(capture, CV_CAP_PROP_FRAME_WIDTH), expected[0].cols);
  EXPECT_EQ(cvGetCaptureProperty(capture, CV_CAP_PROP_FRAME_HEIGHT), expected[0].rows);
  for (size_t i = 0; i < expected.size(); ++i) {
    // Hides the fixture's `frame` inside this loop only; after the loop the name means the host's
    // frame again.
    const IplImage* frame = cvQueryFrame(capture);
    ASSERT_NE(frame, nullptr) << "frame " << i;
    // NORM_INF is the largest difference in any channel of any pixel, so 0 demands identical
    // pictures, where an average could hide a single wrong pixel.
    EXPECT_EQ(cv::norm(cv::cvarrToMat(frame), expected[i], cv::NORM_INF), 0) << "frame " << i;
  }
  // One query past the last expected frame must give null; otherwise the video would yield more
  // frames than the Linux build decodes.
  EXPECT_EQ(cvQueryFrame(capture), nullptr);
  frame.destroyObject(camera);
  EXPECT_EQ(openDescriptorsOn(file), 0);
}

// The names become part of the test names, so each must be unique and consist of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Formats, CameraFormatTest, ::testing::ValuesIn(kEncodedVideos),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, OpensAnImageSequence) {
  simhost::Object& camera = newCamera();
  const std::vector<cv::Mat> frames = flatFrames(3, cv::Size(16, 8));
  // Writes frame0.png, frame1.png and frame2.png; writePicture adds the extension, and the pattern
  // opened below matches the three.
  for (int i = 0; i < 3; ++i) scratch.writePicture("frame" + std::to_string(i), frames[i]);
  open(camera, scratch.path("frame%d.png"));
  ASSERT_NE(captureOf(camera), nullptr);
  EXPECT_EQ(cvGetCaptureProperty(captureOf(camera), CV_CAP_PROP_FRAME_COUNT), 3);
}

// This machine has no camera: every device number gives no source, and the
// open file is closed all the same.
TEST_F(CameraTest, DevicesThatCannotBeOpenedLeaveNoSource) {
  simhost::Object& camera = newCamera();
  open(camera, video);
  // Only the first 0 finds the video open; from the second on, the action also has to cope with
  // having nothing to release. 0, 7 and -1 lie in the system's own domain. Of 200 and 700, one is
  // in this platform's domain and the other in none, the other way round on Windows. 1400 and 1700
  // are in no domain on either.
  for (int device : {0, 0, 7, -1, 200, 700, 1400, 1700}) {
    frame.runAction(camera, camera::kOpenDevice, {device});
    EXPECT_EQ(captureOf(camera), nullptr) << "device " << device;
  }
  EXPECT_EQ(openDescriptorsOn(video), 0);
}

TEST_F(CameraTest, DestructionClosesTheSource) {
  simhost::Object& camera = newCamera();
  open(camera, video);
  // Runs destroyCamera, which must release the capture: the record goes away with the object, and
  // nothing else holds the pointer.
  frame.destroyObject(camera);
  EXPECT_EQ(openDescriptorsOn(video), 0);
}

TEST_F(CameraTest, DestructionWithoutSourceDoesNothing) {
  simhost::Object& camera = newCamera();
  // Here destroyCamera releases a null capture, which must pass without harm.
  frame.destroyObject(camera);
  EXPECT_EQ(frame.find("camera"), nullptr);
}

TEST_F(CameraTest, ShowsNothing) {
  // Three different bytes, so that swapped channels would show as well; the pixel below lists them
  // from the highest byte down.
  frame.setBackground(0x563412);
  newCamera();
  frame.start();
  frame.runLoop();
  const simhost::Image window = frame.windowImage();
  const simhost::Pixel background{0x56, 0x34, 0x12};
  // Covers the corner at 0, 0 where the camera was created. ASSERT stops at the first wrong pixel,
  // which avoids up to 1024 failure messages.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(window.at(x, y), background) << x << "," << y;
}

}  // namespace
}  // namespace kestrel::testing
