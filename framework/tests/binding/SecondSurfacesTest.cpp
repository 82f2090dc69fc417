// A second surface library, with its services at ordinals of its own (in
// the reverse order, from 301), bound through the binding file an integrator
// put beside the plug-ins: the image object shows its picture through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>

#include "CopiedPlugins.h"
#include "simhost/Frame.h"
#include "kestrel-testing/MainObjects.h"
#include "kestrel-testing/ReportedErrors.h"
#include "kestrel/Errors.h"

namespace fs = std::filesystem;

namespace kestrel::testing {
namespace {

// Before any frame, so the host takes it as its own.
const HMODULE secondLibrary = loadTestSurfaceLibrary("second-mmfs2");

TEST(SecondSurfaceLibraryTest, TheImageIsShownThroughTheLibraryItsBindingFileNames) {
  ASSERT_NE(secondLibrary, nullptr) << "the second MMFS2.dll does not load";
  ScratchFolder scratch;
  const std::string folder = scratch.path("extensions");
  fs::create_directories(folder);
  fs::copy_file(testModuleFile("second-mmfs2/mmfs2-ordinals.txt"), fs::path(folder) / "mmfs2-ordinals.txt");
  Plugins five = loadCopiedPlugins(folder);

  cv::Mat picture(150, 200, CV_8UC3);
  cv::randu(picture, 0, 256);
  const std::string file = scratch.writePicture("noise", picture);
  ErrorRecorder recorder;
  simhost::Frame frame{640, 480};
  constexpr int kLeft = 30, kTop = 40;
  simhost::Object& image = frame.createObject(*five.image, "image", kLeft, kTop, picture.cols, picture.rows);
  frame.runAction(image, image::kLoadImage, {file});
  frame.runLoop();

  const simhost::Image window = frame.windowImage();
  int wrong = 0;
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3b drawn = picture.at<cv::Vec3b>(y, x);
      if (window.at(kLeft + x, kTop + y) != simhost::Pixel{drawn[0], drawn[1], drawn[2]}) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the picture not shown as they are";
  EXPECT_EQ(recorder.errors().size(), 0u);
}

}  // namespace
}  // namespace kestrel::testing
