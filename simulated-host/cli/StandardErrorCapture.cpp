#include "StandardErrorCapture.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kestrel::simhost::cli {
namespace {

// Read by the Ctrl-C handler, so a plain atomic int.
std::atomic<int> originalDescriptor{2};

#ifndef _WIN32
std::string captureFileName() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return (std::filesystem::temp_directory_path() / ("kestrel-host-stderr-" + std::to_string(now) + ".txt")).string();
}
#endif

}  // namespace

StandardErrorCapture::StandardErrorCapture() {
#ifdef _WIN32
  // Under Wine what OpenCV's libpng writes did not come through a capture of
  // descriptor 2 (its C runtime's stream is not the host's), and was lost:
  // standard error stays the terminal's there.
  return;
#else
  std::error_code error;
  path_ = captureFileName();
  std::FILE* writer = std::fopen(path_.c_str(), "wb");
  if (writer == nullptr) return;
  reader_ = std::fopen(path_.c_str(), "rb");
  std::fflush(stderr);
  saved_ = reader_ != nullptr ? dup(2) : -1;
  if (saved_ < 0 || dup2(fileno(writer), 2) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    if (reader_ != nullptr) std::fclose(reader_);
    reader_ = nullptr;
    std::fclose(writer);
    std::filesystem::remove(path_, error);
    return;
  }
  // Descriptor 2 holds the file open now.
  std::fclose(writer);
  originalDescriptor = saved_;
#endif
}

StandardErrorCapture::~StandardErrorCapture() {
#ifndef _WIN32
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, 2);
  originalDescriptor = 2;
  close(saved_);
  std::fclose(reader_);
  std::error_code error;
  std::filesystem::remove(path_, error);
#endif
}

std::string StandardErrorCapture::take() {
  if (reader_ == nullptr) return "";
  std::fflush(stderr);
  std::string taken;
  char buffer[4096];
  std::clearerr(reader_);
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, reader_)) > 0;) taken.append(buffer, n);
  return taken;
}

int originalStandardError() { return originalDescriptor; }

}  // namespace kestrel::simhost::cli
