/*
 * Makes runs of plain grey frames whose brightness tells their index, and finds out whether a file
 * is still held open: Linux counts this process's descriptors, Windows can answer only 0 or 1.
 */
#include "kestrel-testing/Captures.h"

#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrel::testing {
namespace fs = std::filesystem;

// Index 0 gives 40 and index 5 gives 240; index 6 would give 280, which wraps to 24.
uint8_t flatFrameLevel(int index) { return uint8_t(40 * (index + 1)); }

std::vector<cv::Mat> flatFrames(int count, cv::Size size) {
  std::vector<cv::Mat> frames;
  for (int i = 0; i < count; ++i) frames.emplace_back(size, CV_8UC3, cv::Scalar::all(flatFrameLevel(i)));
  return frames;
}

int openDescriptorsOn(const std::string& path) {
#ifdef _WIN32
  const HANDLE exclusive =
      CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (exclusive != INVALID_HANDLE_VALUE) {
    CloseHandle(exclusive);
    return 0;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 0;
#else
  // The links in /proc/self/fd hold resolved paths, so the target is resolved too; canonical
  // throws when the file does not exist.
  const fs::path target = fs::canonical(path);
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;  // the directory's own descriptor is gone by now
    if (fs::read_symlink(entry.path(), unreadable) == target) ++count;
  }
  return count;
#endif
}

}  // namespace kestrel::testing
