// Every failure the plug-ins meet is reported once, with its code, the action
// as the event editor shows it with the values it read, the path involved
// and a message that says why;
// through the dependency layer's handler chain, as a listening host sees it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "MainFrameTest.h"
#include "kestrel-testing/CascadeFixtures.h"
#include "kestrel-testing/ReportedErrors.h"
#include "kestrel/Errors.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;

// Runs a table of failures through a simulated host and compares the recorded error with the
// expected one. Each table entry holds a function that works on the fixture: it performs the
// failing action and returns the error that action must report. The parameterised test calls it,
// then checks that the recorder holds exactly one entry, equal in code, action text, message, path
// and source line. The recorder must therefore be empty when an entry starts. Two plain tests
// follow, one for an error raised inside the framework and one for a working sequence that must
// report nothing.
class ErrorSourcesTest;

// The function takes the fixture by reference, so the forward declaration is enough here; the
// lambdas in the table need the complete class and come after it.
struct SourceCase {
  // Becomes the last part of the gtest name, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  // Provokes the error and gives what must be reported.
  std::function<ReportedError(ErrorSourcesTest&)> provoke;
  // Made by the Win32 stand-in's allocation failures, which Windows lacks.
  bool needsHeapFailures = false;
};
// Gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SourceCase.
void PrintTo(const SourceCase& one, std::ostream* out) { *out << one.name; }

// The cases reach into the fixture, as a test body would.
class ErrorSourcesTest : public MainFrameTest, public ::testing::WithParamInterface<SourceCase> {
 public:
  using MainFrameTest::detect;
  using MainFrameTest::frame;
  using MainFrameTest::newCamera;
  using MainFrameTest::scratch;

  // Brings the fixture to its starting state: one image with a picture, one without, and an empty
  // recorder.
  void SetUp() override {
    // A new image object starts with a picture of its own; a failed load takes it away, and that
    // is how this object becomes the one without a picture.
    frame.runAction(bare, image::kLoadImage, {scratch.path("missing.png")});
    // The load above has itself reported an error. Left in the recorder, it would make the count
    // two in each case.
    recorder.clear();
  }
  // The objects go before the recorder's handler does.
  void TearDown() override { frame.destroyAll(); }

  // Performs the failing load and builds the expected error from the same path, so a case supplies
  // just the reason. The path appears three times: in the action text, in the message and as the
  // error's file. The line is 0 because the error names no place in source code.
  ReportedError load(const std::string& path, const std::string& why) {
    frame.runAction(photo, image::kLoadImage, {path});
    return {kErrorPictureNotLoaded, "Load image from \"" + path + "\"",
            "cannot load a picture from \"" + path + "\": " + why, path, 0};
  }
  // Works like load, but photo holds a picture here, so the failure comes from the path and not
  // from an empty object.
  ReportedError save(const std::string& path, const std::string& why) {
    frame.runAction(photo, image::kSaveImage, {path});
    return {kErrorPictureNotSaved, "Save image to \"" + path + "\"",
            "cannot save the picture to \"" + path + "\": " + why, path, 0};
  }
  // Same pattern on the camera. The path goes into the report as given, even when it is a URL.
  ReportedError openVideo(const std::string& path, const std::string& why) {
    frame.runAction(camera, camera::kOpenFile, {path});
    return {kErrorVideoNotOpened, "Initiate false recording from \"" + path + "\"",
            "cannot open the video \"" + path + "\": " + why, path, 0};
  }
  // The expected text depends on the kinds of both objects, so wrong objects can be passed on
  // purpose. The file stays empty unless the cascade file itself is at fault.
  ReportedError detectWith(simhost::Object& picture, simhost::Object& collection, const std::string& cascadePath,
                           int32_t code, const std::string& message, const std::string& file = "") {
    detect(main, picture, collection, cascadePath);
    return {code,
            "Detect faces in " + kindName(picture) + ", store result in " + kindName(collection) +
                "; Path to traingin file (local paths are recommended): \"" + cascadePath + "\"",
            message, file, 0};
  }
  // Picture and collection are both of the right kind here, which leaves the cascade as the cause.
  ReportedError detectWithCascade(const std::string& path, const std::string& why) {
    return detectWith(photo, faces, path, kErrorCascadeNotLoaded,
                      "cannot load a Haar cascade from \"" + path + "\": " + why, path);
  }

  // How the call names each object of the fixture.
  std::string kindName(const simhost::Object& object) const {
    // Compares addresses, not kinds. An object that matches no branch is called a camera, so a new
    // fixture object of another kind needs its own branch.
    if (&object == &photo || &object == &bare) return "Kestrel-Image";
    if (&object == &faces) return "Kestrel-Collection of 2D rectangles";
    if (&object == &points) return "Kestrel-Collection of 2D points";
    return "Kestrel-Camera";
  }

  // Declared ahead of the objects, so it exists while they are created and outlives the other
  // members declared below.
  ErrorRecorder recorder;
  simhost::Object& main = newMain();
  simhost::Object& photo = newImage("photo", kPhoto);
  simhost::Object& bare = newImage("without picture");
  simhost::Object& faces = newRectangles();
  simhost::Object& points = newPoints();
  simhost::Object& camera = newCamera();
};

// Shared by the text file and the cut JPEG: the report gives both the same reason.
const char kUnreadablePicture[] = "it cannot be read, or is not a whole picture in a format Kestrel reads";
// Cases wrap this in std::string before adding to it, since two character arrays cannot be joined
// with a plus.
const char kUnknownKind[] = "the object given is ";

// The lambdas run inside the test body, each with a fresh fixture, so scratch files and objects
// made by one case are not there because of another.
const SourceCase kSourceCases[] = {
    {"load_missing_file",
     [](ErrorSourcesTest& t) { return t.load(t.scratch.path("missing.jpg"), "the file does not exist"); }},
    {"load_folder",
     [](ErrorSourcesTest& t) {
       // The folder bears a picture's extension, so the name alone does not give it away.
       fs::create_directory(t.scratch.path("folder.png"));
       return t.load(t.scratch.path("folder.png"), "it is a folder");
     }},
    {"load_text_file",
     [](ErrorSourcesTest& t) {
       return t.load(t.scratch.writeText("text.png", "not a picture\n"), kUnreadablePicture);
     }},
    {"load_truncated_jpeg",
     [](ErrorSourcesTest& t) {
       // Binary mode keeps the bytes as they are on Windows, where text mode would alter line
       // ends.
       std::ifstream in(kPhoto, std::ios::binary);
       // The extra parentheses around the first argument keep this from being parsed as a function
       // declaration.
       const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
       // The first half keeps the start of a real JPEG, so this tests a picture that begins
       // properly and ends too early.
       return t.load(t.scratch.writeText("cut.jpg", bytes.substr(0, bytes.size() / 2)), kUnreadablePicture);
     }},
    {"load_without_name", [](ErrorSourcesTest& t) { return t.load("", "no file name was given"); }},
    {"save_unknown_extension",
     [](ErrorSourcesTest& t) {
       // The scratch folder exists, so the extension is the cause here, though the message names
       // both possibilities.
       return t.save(t.scratch.path("picture.xyz"),
                     "Kestrel writes no format for the extension \".xyz\", or the folder cannot be written");
     }},
    {"save_into_missing_folder",
     [](ErrorSourcesTest& t) {
       // The message names the parent folder, while the error's file is still the full path of the
       // picture.
       return t.save(t.scratch.path("missing/picture.png"), "there is no folder \"" + t.scratch.path("missing") + "\"");
     }},
#ifndef _WIN32
    {"save_through_a_link_to_nothing",
     [](ErrorSourcesTest& t) {
       // The link's target is never created; create_symlink does not require it to exist.
       fs::create_symlink(t.scratch.path("nothing.png"), t.scratch.path("link.png"));
       return t.save(t.scratch.path("link.png"),
                     "it is a link to a file that does not exist, which Kestrel does not make");
     }},
#endif
    {"save_without_extension",
     [](ErrorSourcesTest& t) {
       return t.save(t.scratch.path("picture"), "the name has no extension, by which Kestrel chooses the format");
     }},
    {"save_without_picture",
     [](ErrorSourcesTest& t) {
       const std::string path = t.scratch.path("picture.png");
       // Runs the action directly because save works on photo and expects another code. The path
       // is valid, so the missing picture is the cause.
       t.frame.runAction(t.bare, image::kSaveImage, {path});
       return ReportedError{kErrorNoPicture, "Save image to \"" + path + "\"",
                            "the object holds no picture to save (its last load failed)", path, 0};
     }},
    {"draw_without_picture",
     [](ErrorSourcesTest& t) {
       // The text reorders the values: 3 and 4 come first in brackets, 1 and 2 follow as the
       // position, and 255 is shown as eight hexadecimal digits, 0x000000FF. No file is involved,
       // so the path is empty.
       t.frame.runAction(t.bare, image::kDrawRectangle, {1, 2, 3, 4, 255, 1});
       return ReportedError{kErrorNoPicture, "Draw rectangle (3, 4) at 1, 2; Stroke color: 0x000000FF, Thickness: 1",
                            "the object holds no picture to draw on (its last load failed)", "", 0};
     }},
    {"polygon_from_rectangles",
     [](ErrorSourcesTest& t) {
       t.frame.runAction(t.photo, image::kDrawPolygon, {t.faces, 255, 1});
       return ReportedError{kErrorWrongObject,
                            "Draw polygon from collection Kestrel-Collection of 2D rectangles; Color: 0x000000FF, "
                            "Thickness: 1",
                            std::string(kUnknownKind) +
                                "a Kestrel collection of rectangles, where a Kestrel collection of points is expected",
                            "", 0};
     }},
    {"frame_from_an_image",
     [](ErrorSourcesTest& t) {
       t.frame.runAction(t.photo, image::kGetFrame, {t.bare});
       return ReportedError{kErrorWrongObject, "Get frame from Kestrel-Image",
                            std::string(kUnknownKind) + "a Kestrel image, where a Kestrel camera is expected", "", 0};
     }},
    {"frame_from_a_closed_camera",
     [](ErrorSourcesTest& t) {
       // The camera is of the right kind but nothing was opened on it, which gives a different
       // code from the wrong object above.
       t.frame.runAction(t.photo, image::kGetFrame, {t.camera});
       return ReportedError{kErrorNoCapture, "Get frame from Kestrel-Camera",
                            "the camera has no open source: no recording was started, or it could not be", "", 0};
     }},
    {"open_missing_device",
     [](ErrorSourcesTest& t) {
       // 57 lies within 0 to 99, so it passes the range check and fails on opening. The case
       // relies on the machine having no such device.
       t.frame.runAction(t.camera, camera::kOpenDevice, {57});
       return ReportedError{kErrorDeviceNotOpened, "Initiate recording from device #57",
                            "cannot open camera device #57: there is no such device, or it cannot be opened now", "",
                            0};
     }},
    {"open_device_in_no_capture_domain",
     [](ErrorSourcesTest& t) {
       // 150 falls between the ranges on both platforms: above 99, and below 200 or 700.
       t.frame.runAction(t.camera, camera::kOpenDevice, {150});
#ifdef _WIN32
       const std::string domains = "-1, 0 to 99 (the system's own cameras) and 700 to 799 (DirectShow)";
#else
       const std::string domains = "-1, 0 to 99 (the system's own cameras) and 200 to 299 (Video4Linux)";
#endif
       return ReportedError{kErrorDeviceNotOpened, "Initiate recording from device #150",
                            "cannot open camera device #150: the number is in no capture domain: Kestrel opens " +
                                domains,
                            "", 0};
     }},
    {"open_url_as_video",
     [](ErrorSourcesTest& t) {
       return t.openVideo("rtsp://camera.local/stream",
                          "it is a URL or a stream, and Kestrel opens only local video files and picture sequences");
     }},
    {"load_missing_relative_name",
     [](ErrorSourcesTest& t) {
       // The working folder is read at run time, so the expectation holds wherever the tests are
       // started.
       return t.load("no-such-folder/photo.jpg", "the file does not exist in the working folder, " +
                                                     fs::current_path().string() +
                                                     ", where a relative name is looked up");
     }},
    {"detect_with_a_bare_cascade_name",
     [](ErrorSourcesTest& t) {
       return t.detectWithCascade("haarcascade_frontalface_default.xml",
                                  "the file does not exist in the working folder, " + fs::current_path().string() +
                                      ", where a relative name is looked up");
     }},
    {"open_missing_video",
     [](ErrorSourcesTest& t) { return t.openVideo(t.scratch.path("missing.avi"), "the file does not exist"); }},
    {"open_text_as_video",
     [](ErrorSourcesTest& t) {
       return t.openVideo(t.scratch.writeText("text.avi", "not a video\n"), "Kestrel cannot read it as a video");
     }},
    {"detect_with_missing_cascade",
     [](ErrorSourcesTest& t) { return t.detectWithCascade(t.scratch.path("missing.xml"), "the file does not exist"); }},
    {"detect_with_other_xml",
     [](ErrorSourcesTest& t) {
       // This is well-formed storage XML with a single number in it, so it parses but contains no
       // cascade.
       return t.detectWithCascade(
           t.scratch.writeText("numbers.xml",
                               "<?xml version=\"1.0\"?>\n<opencv_storage>\n<n>1</n>\n</opencv_storage>\n"),
           "it is not a Haar cascade Kestrel can read");
     }},
    {"detect_with_a_cascade_of_too_many_nodes",
     [](ErrorSourcesTest& t) {
       // 4097 is one more than the limit of 4096 named in the message.
       return t.detectWithCascade(
           t.scratch.writeText("heavy.xml",
                               cascades::newerFormat(cascades::heavyCascade(cascades::Weight::stumps, 1, 4097))),
           "one of its stages has more than 4096 nodes, the most Kestrel searches with: a window may have to pass "
           "through every one");
     }},
    {"detect_with_a_cascade_too_large",
     [](ErrorSourcesTest& t) {
       const std::string path = t.scratch.writeText("large.xml", cascades::newerFormat(cascades::soundCascade()));
       // Grows the file to 8,388,609 bytes, one past 8 MiB. The content starts as a sound cascade,
       // so the size is what gets it refused.
       std::filesystem::resize_file(path, (8u << 20) + 1);
       return t.detectWithCascade(path, "the file is larger than 8 MiB, the most Kestrel reads");
     }},
    {"detect_into_points",
     [](ErrorSourcesTest& t) {
       // The cascade and the picture are good, so the collection's kind is the sole cause.
       return t.detectWith(t.photo, t.points, frontalFaceCascade(), kErrorWrongObject,
                           std::string(kUnknownKind) +
                               "a Kestrel collection of points, where a Kestrel collection of rectangles is expected");
     }},
    {"detect_in_a_camera",
     [](ErrorSourcesTest& t) {
       return t.detectWith(t.camera, t.faces, frontalFaceCascade(), kErrorWrongObject,
                           std::string(kUnknownKind) + "a Kestrel camera, where a Kestrel image is expected");
     }},
    {"detect_in_an_image_without_picture",
     [](ErrorSourcesTest& t) {
       return t.detectWith(t.bare, t.faces, frontalFaceCascade(), kErrorNoPicture,
                           "the image holds no picture to search (its last load failed)");
     }},
    {"detect_with_a_cascade_accepting_every_window",
     [](ErrorSourcesTest& t) {
       // The message lists several causes because they share one code; here it is the number of
       // accepted windows.
       return t.detectWith(t.photo, t.faces,
                           t.scratch.writeText("accepting.xml", cascades::newerFormat(cascades::acceptingCascade())),
                           kErrorDetectionFailed,
                           "Kestrel cannot search this picture for faces: it has no pixels or a format the detector "
                           "does not take, the cascade accepts more than 20,000 of its windows (a cascade that accepts "
                           "nearly every window), or memory ran out");
     }},
    {"detect_without_memory_for_the_rectangles",
     [](ErrorSourcesTest& t) {
       // Zero means that the very next heap allocation fails. It is armed right before the
       // detection so that nothing earlier uses it up.
       standin::failHeapAllocAfter(0);
       const ReportedError expected = t.detectWith(t.photo, t.faces, frontalFaceCascade(), kErrorOutOfMemory,
                                                   "no memory for the rectangles found; none was added");
       // Switched off before returning, so that the checks and the teardown run with working
       // allocations.
       standin::resetHeapFailure();
       return expected;
     },
     true},
    {"create_without_memory_for_the_reader",
     [](ErrorSourcesTest& t) {
       standin::failHeapAllocAfter(0);
       // The fixture's own camera was created before the failure was armed, so a second one is
       // needed. Creation is no event action, hence the plain function name in the expected error.
       t.newCamera("second camera");
       standin::resetHeapFailure();
       return ReportedError{kErrorOutOfMemory, "CreateRunObject", "no memory for the object's parameter reader", "", 0};
     },
     true},
};

TEST_P(ErrorSourcesTest, IsReportedOnceWithWhatWentWrong) {
  // Comes before provoke, which would otherwise arm failures that the platform does not have.
  if (GetParam().needsHeapFailures) KESTREL_NEEDS_WIN32_STANDIN();
  const ReportedError expected = GetParam().provoke(*this);
  // Stops the test on a wrong count, because the next line reads the first entry and must not do
  // so on an empty list.
  ASSERT_EQ(recorder.errors().size(), 1u) << ::testing::PrintToString(recorder.errors());
  EXPECT_EQ(recorder.errors()[0], expected);
}

// The names end in the case's own, as in
// Sources/ErrorSourcesTest.IsReportedOnceWithWhatWentWrong/load_folder, so one case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Sources, ErrorSourcesTest, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kestrel's own errors, stopped by the framework's guard, carry its status
// code and the place in its sources.
TEST_F(MainFrameTest, APictureTooLargeToMakeIsKestrelsErrorAtCreation) {
  // Has to exist before the object, since the error arises during creation.
  ErrorRecorder recorder;
  // The size asks for 32767 times 32767, or 1,073,676,289 pixels. The host still gets an object
  // back, but one without a picture.
  simhost::Object& huge = frame.createObject(*plugins().image, "huge", 0, 0, 32767, 32767);
  EXPECT_EQ(pictureOf(huge), nullptr);
  ASSERT_EQ(recorder.errors().size(), 1u) << ::testing::PrintToString(recorder.errors());
  const ReportedError& error = recorder.errors()[0];
  EXPECT_LT(error.code, 0);
  EXPECT_EQ(error.function, "CreateRunObject");
  // Looks for a fragment, as the rest of the text comes from the framework.
  EXPECT_NE(error.message.find("(in Kestrel's "), std::string::npos) << error.message;
  EXPECT_FALSE(error.file.empty());
  // Unlike in the table, file and line give a place in source code here, so the line must not be
  // 0.
  EXPECT_GT(error.line, 0);
}

// What works reports nothing, and neither does a video that has ended.
TEST_F(MainFrameTest, TheTypicalEventThatWorksReportsNothing) {
  // Created first, so that making the objects must not report anything either.
  ErrorRecorder recorder;
  simhost::Object& main = newMain();
  simhost::Object& picture = newImage();
  simhost::Object& faces = newRectangles();
  simhost::Object& camera = newCamera();
  const std::string video = scratch.writeVideo("two", {photo(), photo()});
  frame.runAction(camera, camera::kOpenFile, {video});
  // Three passes over a video of two frames: the third finds it ended, which must not count as an
  // error.
  for (int loop = 0; loop < 3; ++loop) {
    frame.runAction(picture, image::kGetFrame, {camera});
    // Without this, detections would pile up and the final count would be three, not one.
    frame.runAction(faces, collection::kClear);
    detect(main, picture, faces);
    frame.runAction(picture, image::kDrawRectangle, {1, 2, 3, 4, 255, 1});
  }
  frame.runAction(picture, image::kSaveImage, {scratch.path("last.png")});
  EXPECT_EQ(recorder.errors().size(), 0u) << ::testing::PrintToString(recorder.errors());
  // Shows that the passes did real work. The last clear precedes the third detection, so the
  // picture still held a face after the video had ended.
  EXPECT_EQ(rectanglesOf(faces).size(), 1u);
}

}  // namespace
}  // namespace kestrel::testing
