/*
 * Makes the material for the camera and image tests: the loaded plug-ins, a temporary folder,
 * pictures and videos written into it, and a count of open descriptors. A test builds frames,
 * writes them to its folder, lets a plug-in open the file and then counts who still holds it.
 * Failures to write throw, so a test never goes on with a file that was not made.
 */
#include "CaptureTestSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <stdexcept>

namespace kestrel::capturetest {
namespace fs = std::filesystem;

Plugins& plugins() {
  // Loaded at the first call and kept for the rest of the process; the order must match the
  // members of Plugins.
  static Plugins loaded{
      host::Plugin::load("kestrel-image.mfx"),
      host::Plugin::load("kestrel-camera.mfx"),
      host::Plugin::load("kestrel-points.mfx"),
      host::Plugin::load("kestrel-rectangles.mfx"),
  };
  return loaded;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestrel-capture-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the folder's name can be taken from
  // `pattern` only after the call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder from " + pattern);
  folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports a failure instead of throwing, which would end the
  // process from a destructor.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string ScratchFolder::path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

std::string ScratchFolder::writePicture(const std::string& name, const cv::Mat& picture) const {
  const std::string file = path(name + ".png");
  if (!cv::imwrite(file, picture)) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string writeVideo(const ScratchFolder& folder, const std::string& name, const std::vector<cv::Mat>& frames) {
  const std::string file = folder.path(name + ".avi");
  // The size comes from the first frame, and at() throws on an empty list. The writer closes the
  // file as it goes out of scope, so the caller receives a finished video.
  cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25, frames.at(0).size());
  if (!writer.isOpened()) throw std::runtime_error("cannot write " + file);
  for (const cv::Mat& frame : frames) writer.write(frame);
  return file;
}

// Index 0 gives 40 and index 5 gives 240; index 6 would give 280, which wraps to 24 in a byte.
uint8_t flatFrameLevel(int index) { return uint8_t(40 * (index + 1)); }

std::vector<cv::Mat> flatFrames(int count, cv::Size size) {
  std::vector<cv::Mat> frames;
  for (int i = 0; i < count; ++i) frames.emplace_back(size, CV_8UC3, cv::Scalar::all(flatFrameLevel(i)));
  return frames;
}

int openDescriptorsOn(const std::string& path) {
  // The links in /proc/self/fd show resolved paths, so the given one is resolved too; canonical
  // throws when the file does not exist.
  const fs::path target = fs::canonical(path);
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;  // the directory's own descriptor is gone by now
    if (fs::read_symlink(entry.path(), unreadable) == target) ++count;
  }
  return count;
}

}  // namespace kestrel::capturetest
