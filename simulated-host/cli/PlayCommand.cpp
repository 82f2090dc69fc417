// kestrel-host play: a frame file run for a number of loops, with pictures of
// the window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "Arguments.h"
#include "Commands.h"
#include "kestrel-host/FrameFile.h"

namespace kestrel::host::cli {
namespace {

std::string pictureName(int loop) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", loop);
  return name;
}

double medianMilliseconds(std::vector<double> durations) {
  std::sort(durations.begin(), durations.end());
  const size_t middle = durations.size() / 2;
  return durations.size() % 2 ? durations[middle] : (durations[middle - 1] + durations[middle]) / 2;
}

}  // namespace

int play(const std::vector<std::string>& words) {
  namespace fs = std::filesystem;
  const Arguments arguments(words, {"--loops", "--every", "--out", "--plugins"});
  const std::string& framePath = arguments.single("frame file");
  const int loops = arguments.number("--loops", 1, 1);
  const int every = arguments.number("--every", 0, 1);
  const std::string out = arguments.text("--out", "");
  if (arguments.has("--every") && out.empty()) throw UsageError("--every needs --out");

  // Every check of the frame file comes before anything is written.
  const std::unique_ptr<LoadedFrame> loaded = loadFrameFile(framePath, arguments.text("--plugins", programDirectory()));
  if (!out.empty()) {
    std::error_code error;
    fs::create_directories(out, error);
    if (error) throw HostError(out + ": cannot create the output directory (" + error.message() + ")");
  }

  Frame& frame = *loaded->frame;
  frame.start();
  std::vector<double> durations;
  int pictures = 0;
  for (int loop = 1; loop <= loops; ++loop) {
    const auto before = std::chrono::steady_clock::now();
    frame.runLoop();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
    durations.push_back(took.count());
    if (!out.empty() && (loop == loops || (every > 0 && loop % every == 0))) {
      frame.saveWindowPng((fs::path(out) / pictureName(loop)).string());
      ++pictures;
    }
  }

  std::printf("kestrel-host: played %s: %d loop%s, median %.3f ms per loop, ", framePath.c_str(), loops,
              loops == 1 ? "" : "s", medianMilliseconds(durations));
  if (out.empty()) {
    std::printf("no pictures written (no --out)\n");
  } else {
    std::printf("%d picture%s in %s, the last %s\n", pictures, pictures == 1 ? "" : "s", out.c_str(),
                pictureName(loops).c_str());
  }
  return 0;
}

}  // namespace kestrel::host::cli
