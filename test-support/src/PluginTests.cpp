#include "kestrel-testing/PluginTests.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <stdexcept>

namespace kestrel::testing {
namespace fs = std::filesystem;

const char kPhoto[] = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";

std::string pluginFile(const std::string& name) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

Plugins& plugins() {
  static Plugins loaded{
      host::Plugin::load(pluginFile("kestrel-main.mfx")),
      host::Plugin::load(pluginFile("kestrel-image.mfx")),
      host::Plugin::load(pluginFile("kestrel-camera.mfx")),
      host::Plugin::load(pluginFile("kestrel-points.mfx")),
      host::Plugin::load(pluginFile("kestrel-rectangles.mfx")),
  };
  return loaded;
}

cv::Mat photo() {
  cv::Mat picture = cv::imread(kPhoto, cv::IMREAD_COLOR);
  if (picture.empty()) throw std::runtime_error(std::string("cannot read ") + kPhoto);
  return picture;
}

std::string cascade(const std::string& name) { return "/usr/share/opencv4/haarcascades/haarcascade_" + name + ".xml"; }
std::string frontalFaceCascade() { return cascade("frontalface_default"); }

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestrel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder from " + pattern);
  folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string ScratchFolder::path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

std::string ScratchFolder::writePicture(const std::string& name, const cv::Mat& picture) const {
  const std::string file = path(name + ".png");
  if (!cv::imwrite(file, picture)) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string ScratchFolder::writeText(const std::string& name, const std::string& text) const {
  const std::string file = path(name);
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::string ScratchFolder::writeVideo(const std::string& name, const std::vector<cv::Mat>& frames, double fps) const {
  const std::string file = path(name + ".avi");
  cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps, frames.at(0).size());
  if (!writer.isOpened()) throw std::runtime_error("cannot write " + file);
  for (const cv::Mat& frame : frames) writer.write(frame);
  return file;
}

}  // namespace kestrel::testing
