/*
 * Loads the plug-ins under test and provides the files that tests feed them or check afterwards.
 * The five plug-ins are shared by all callers of plugins(), while loadPlugin and loadTestModule
 * hand the caller an object of its own. Pictures and videos are written into a scratch folder, and
 * pictureDifference compares two picture files and words the result for a test's message.
 */
#include "kestrel-testing/PluginTests.h"

#include "kestrel-testing/ModuleResources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <stdexcept>

namespace kestrel::testing {
namespace fs = std::filesystem;

const char kPhoto[] = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";

std::unique_ptr<simhost::Plugin> loadPlugin(const std::string& fileName) {
  return simhost::Plugin::load(pluginFile(fileName));
}

std::unique_ptr<simhost::Plugin> loadTestModule(const std::string& fileName) {
  return simhost::Plugin::load(testModuleFile(fileName));
}

// The first call loads all five, and later calls return the same objects, so state a test leaves
// in them is seen by the next one. If a load throws, the next call tries again.
Plugins& plugins() {
  static Plugins loaded{
      loadPlugin("kestrel-main.mfx"),   loadPlugin("kestrel-image.mfx"),      loadPlugin("kestrel-camera.mfx"),
      loadPlugin("kestrel-points.mfx"), loadPlugin("kestrel-rectangles.mfx"),
  };
  return loaded;
}

// Takes a bare file name such as kestrel-image.mfx and returns the first other plug-in whose
// bitmap 401 has the same bytes, or an empty string if there is none. An unknown name throws, so a
// misspelling can't pass for a unique icon.
std::string pluginWithTheSameIcon(const std::string& fileName) {
  Plugins& five = plugins();
  const simhost::Plugin* const all[] = {five.main.get(), five.image.get(), five.camera.get(), five.points.get(),
                                        five.rectangles.get()};
  const auto nameOf = [](const simhost::Plugin& plugin) { return fs::path(plugin.fileName()).filename().string(); };
  const auto iconOf = [](const simhost::Plugin& plugin) { return resourceBytes(plugin.module(), 401, RT_BITMAP); };
  const simhost::Plugin* named = nullptr;
  for (const simhost::Plugin* plugin : all) {
    if (nameOf(*plugin) == fileName) named = plugin;
  }
  if (named == nullptr) throw std::invalid_argument(fileName + " is none of the five plug-ins");
  const std::vector<uint8_t> icon = iconOf(*named);
  for (const simhost::Plugin* other : all) {
    if (other != named && iconOf(*other) == icon) return nameOf(*other);
  }
  return "";
}

cv::Mat photo() {
  cv::Mat picture = cv::imread(kPhoto, cv::IMREAD_COLOR);
  if (picture.empty()) throw std::runtime_error(std::string("cannot read ") + kPhoto);
  return picture;
}

// The name is only the middle part of the file name, as in frontalface_default.
std::string cascade(const std::string& name) { return "/usr/share/opencv4/haarcascades/haarcascade_" + name + ".xml"; }
std::string frontalFaceCascade() { return cascade("frontalface_default"); }

std::string ScratchFolder::writePicture(const std::string& name, const cv::Mat& picture) const {
  const std::string file = path(name + ".png");
  if (!cv::imwrite(file, picture)) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string ScratchFolder::writeVideo(const std::string& name, const std::vector<cv::Mat>& frames, double fps) const {
  const std::string file = path(name + ".avi");
  // The first frame sets the size of the video, so the others must match it; an empty list makes
  // at(0) throw. Motion JPEG is lossy, so decoded frames won't equal these exactly. The file is
  // completed when writer is destroyed on return.
  cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps, frames.at(0).size());
  if (!writer.isOpened()) throw std::runtime_error("cannot write " + file);
  for (const cv::Mat& frame : frames) writer.write(frame);
  return file;
}

// An empty result means equal pictures. Both are read as 8-bit colour, so a difference in alpha
// alone is not reported.
std::string pictureDifference(const std::string& actualFile, const std::string& expectedFile) {
  const cv::Mat actual = cv::imread(actualFile, cv::IMREAD_COLOR);
  const cv::Mat expected = cv::imread(expectedFile, cv::IMREAD_COLOR);
  if (actual.empty()) return "cannot read " + actualFile;
  if (expected.empty()) return "cannot read " + expectedFile;
  if (actual.size() != expected.size()) {
    return actualFile + " is " + std::to_string(actual.cols) + "x" + std::to_string(actual.rows) + ", " + expectedFile +
           " " + std::to_string(expected.cols) + "x" + std::to_string(expected.rows);
  }
  // One row per pixel, so a differing channel marks its pixel.
  cv::Mat differs;
  // A 4x2 picture becomes 8 rows of 3 channel values. Compare marks differing values with 255, and
  // the reduction keeps the largest per row, so a pixel that differs in two channels counts once.
  cv::compare(actual.reshape(1, int(actual.total())), expected.reshape(1, int(expected.total())), differs, cv::CMP_NE);
  cv::reduce(differs, differs, 1, cv::REDUCE_MAX);
  const int count = cv::countNonZero(differs);
  if (count == 0) return "";
  cv::Point first;
  cv::minMaxLoc(differs, nullptr, nullptr, nullptr, &first);
  // The row in differs is the pixel's index in reading order: in a picture 10 wide, row 13 is the
  // pixel (3, 1).
  return std::to_string(count) + " pixels of " + actualFile + " differ from " + expectedFile + ", the first at (" +
         std::to_string(first.y % actual.cols) + ", " + std::to_string(first.y / actual.cols) + ")";
}

}  // namespace kestrel::testing
