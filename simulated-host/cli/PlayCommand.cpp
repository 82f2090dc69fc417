// kestrel-host play: a frame file run for a number of loops, with pictures
// and a video of the window, and a summary of where the time went.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "Arguments.h"
#include "Commands.h"
#include "Progress.h"
#include "kestrel-host/CallTimes.h"
#include "kestrel-host/FrameFile.h"
#include "kestrel-host/QuitRequest.h"
#include "kestrel-host/Video.h"

namespace kestrel::host::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Without a video that says otherwise, the recording plays at the host's
// usual frame rate.
constexpr double kDefaultFramesPerSecond = 25;
// The summary lists this many of the costliest calls.
constexpr size_t kCostliestCalls = 8;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string pictureName(int loop) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", loop);
  return name;
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string timeText(double seconds) {
  if (seconds < 0.001) return format("%.1f µs", seconds * 1e6);
  if (seconds < 1) return format("%.1f ms", seconds * 1e3);
  return format("%.2f s", seconds);
}

// Right-aligned in `width` columns; "µ" takes one column and two bytes.
std::string padded(const std::string& text, size_t width) {
  size_t columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return std::string(width > columns ? width - columns : 0, ' ') + text;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

// "action 4: Detect faces in %0, store result in %1", or the export's name.
std::string callName(const CallTimes::Entry& entry, const LoadedFrame& loaded) {
  if (entry.number < 0) return entry.exportName;
  std::string name = std::string(aceKindName(entry.kind)) + " " + std::to_string(entry.number);
  for (const auto& plugin : loaded.plugins) {
    if (plugin->fileName() == entry.plugin) return name + ": " + plugin->displayString(entry.kind, entry.number);
  }
  return name;
}

struct Phases {
  double loading = 0;
  double start = 0;
  double loops = 0;
  double writing = 0;
};

void printCosts(const std::vector<CallTimes::Entry>& entries, double pluginSeconds, const Phases& phases,
                const LoadedFrame& loaded) {
  const double hostRun = phases.loading + phases.start + phases.loops;
  std::printf("  costliest plug-in calls (own time: the plug-in calls each makes are counted apart):\n");
  std::printf("    %10s  %6s  %8s  %10s  %s\n", "total", "share", "calls", "per call", "plug-in and call");
  size_t shown = 0;
  for (const CallTimes::Entry& entry : entries) {
    if (shown == kCostliestCalls) break;
    ++shown;
    std::printf("    %s  %5.1f%%  %8lu  %s  %s %s\n", padded(timeText(entry.ownSeconds), 10).c_str(),
                hostRun > 0 ? 100 * entry.ownSeconds / hostRun : 0.0, entry.calls,
                padded(timeText(entry.ownSeconds / double(entry.calls)), 10).c_str(), baseName(entry.plugin).c_str(),
                callName(entry, loaded).c_str());
  }
  if (entries.size() > shown) {
    double rest = 0;
    unsigned long calls = 0;
    for (size_t i = shown; i < entries.size(); ++i) {
      rest += entries[i].ownSeconds;
      calls += entries[i].calls;
    }
    std::printf("    %s  %5.1f%%  %8lu  %10s  %zu other exports and routines\n", padded(timeText(rest), 10).c_str(),
                hostRun > 0 ? 100 * rest / hostRun : 0.0, calls, "", entries.size() - shown);
  }
  std::printf("  in plug-in calls %s of %s; the rest is the host's own (loading, events, window)\n",
              timeText(pluginSeconds).c_str(), timeText(hostRun).c_str());
}

}  // namespace

int play(const std::vector<std::string>& words) {
  const Arguments arguments(words, {"--loops", "--every", "--out", "--plugins"});
  const std::string& framePath = arguments.single("frame file");
  const int loopsAsked = arguments.number("--loops", 0, 1);
  const int every = arguments.number("--every", 0, 1);
  const std::string out = arguments.text("--out", "");
  if (arguments.has("--every") && out.empty()) throw UsageError("--every needs --out");

  Phases phases;
  std::optional<CallTimes> times(std::in_place);
  Clock::time_point phase = Clock::now();
  // Every check of the frame file comes before anything is written or run.
  const std::unique_ptr<LoadedFrame> loaded = loadFrameFile(framePath, arguments.text("--plugins", programDirectory()));
  const int loops = loopsAsked > 0 ? loopsAsked : loaded->loops > 0 ? loaded->loops : 1;
  const double rate = loaded->videoFramesPerSecond > 0 ? loaded->videoFramesPerSecond : kDefaultFramesPerSecond;
  Frame& frame = *loaded->frame;
  // A log that grows with every service call has no place in a long run.
  frame.keepServiceLog(false);

  std::optional<VideoRecording> video;
  if (!out.empty()) {
    std::error_code error;
    fs::create_directories(out, error);
    if (error) throw HostError(out + ": cannot create the output directory (" + error.message() + ")");
    if (loops > 1) {
      video.emplace((fs::path(out) / fs::path(framePath).stem()).string() + ".avi", frame.width(), frame.height(),
                    rate);
    }
  }
  phases.loading = secondsSince(phase);

  phase = Clock::now();
  frame.start();
  phases.start = secondsSince(phase);

  std::vector<double> durations;
  std::vector<std::string> pictures;
  // A plug-in that asks the host to quit (the main object's error box, on
  // Abort) ends the run after the loop it asked in.
  std::optional<int> quit;
  {
    Progress progress(loops, stderr);
    for (int loop = 1; loop <= loops && !quit; ++loop) {
      phase = Clock::now();
      try {
        frame.runLoop();
      } catch (const HostError& error) {
        progress.clear();
        throw HostError(framePath + ": loop " + std::to_string(loop) + ": " + error.what());
      }
      durations.push_back(secondsSince(phase));
      quit = takeQuitRequest();

      phase = Clock::now();
      const bool last = loop == loops || quit;
      const bool picture = !out.empty() && (last || (every > 0 && loop % every == 0));
      if (picture || video) {
        const Image window = frame.windowImage();
        if (video) video->add(window);
        if (picture) {
          pictures.push_back((fs::path(out) / pictureName(loop)).string());
          savePng(window, pictures.back());
        }
      }
      phases.writing += secondsSince(phase);
      progress.update(loop);
    }
  }
  for (double duration : durations) phases.loops += duration;
  const std::vector<CallTimes::Entry> entries = times->entries();
  const double pluginSeconds = times->ownSecondsOfAll();
  // Names are asked of the plug-ins only now, so those calls are not timed.
  times.reset();

  const int loopsRun = int(durations.size());
  std::string length = std::to_string(loopsRun) + (loopsRun == 1 ? " loop" : " loops");
  if (quit) {
    length += " of " + std::to_string(loops) + ", until a plug-in asked the host to quit (exit code " +
              std::to_string(*quit) + ")";
  } else if (!loaded->loopsVideo.empty() && loopsAsked == 0) {
    length += ", one per frame of " + loaded->loopsVideo;
  }
  std::printf("kestrel-host: played %s: %s\n", framePath.c_str(), length.c_str());
  std::printf("  per loop: median %s, fastest %s, slowest %s\n", timeText(median(durations)).c_str(),
              timeText(*std::min_element(durations.begin(), durations.end())).c_str(),
              timeText(*std::max_element(durations.begin(), durations.end())).c_str());
  std::printf("  time: loading %s, start of frame %s, loops %s, writing pictures and video %s\n",
              timeText(phases.loading).c_str(), timeText(phases.start).c_str(), timeText(phases.loops).c_str(),
              timeText(phases.writing).c_str());
  printCosts(entries, pluginSeconds, phases, *loaded);
  // The host ends with the code it was asked to quit with.
  const int status = quit.value_or(0);
  if (out.empty()) {
    std::printf("  output: none (no --out)\n");
    return status;
  }
  std::printf("  output:\n");
  if (video) {
    std::printf("    %s  (%d frames, %g per second, Motion JPEG)\n", video->path().c_str(), video->frames(), rate);
  }
  std::printf("    %s  (%zu PNG picture%s, the last %s)\n", out.c_str(), pictures.size(),
              pictures.size() == 1 ? "" : "s", baseName(pictures.back()).c_str());
  return status;
}

}  // namespace kestrel::host::cli
