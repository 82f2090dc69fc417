/*
 * Turns the record of a run into the text `play` ends with, on standard output. printSummary
 * writes the heading, the timing lines and the error counts itself, and hands the table of calls
 * to printCosts and the list of written files to printOutput. The small helpers above them make
 * strings and keep no state. Playback::finish destroys the frame's objects before it calls in
 * here, so only the plug-ins of the loaded frame may be used, to look up display strings.
 */
#include "PlaySummary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kestrel::simhost::cli {
namespace {

namespace fs = std::filesystem;

// The summary lists this many of the costliest calls.
constexpr size_t kCostliestCalls = 8;

// `pattern` must take exactly one double. A result longer than 63 characters is cut, not written
// past the buffer.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The unit is chosen before rounding: 0.00025 gives "250.0 µs" and 0.0123 gives "12.3 ms", but
// 0.99996 is still below a second and prints as "1000.0 ms".
std::string timeText(double seconds) {
  if (seconds < 0.001) return format("%.1f µs", seconds * 1e6);
  if (seconds < 1) return format("%.1f ms", seconds * 1e3);
  return format("%.2f s", seconds);
}

// Right-aligned in `width` columns; "µ" takes one column and two bytes.
std::string padded(const std::string& text, size_t width) {
  size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "12.0 µs" has 8 bytes but
  // 7 columns, so it gets 3 spaces in a width of 10, where printf's %10s, which counts bytes,
  // would add only 2.
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return std::string(width > columns ? width - columns : 0, ' ') + text;
}

// Takes a copy, so sorting leaves the caller's times in the order played. `values` must not be
// empty, or the index below the middle would wrap round. An even count averages the two middle
// values: 3, 1, 10, 2 gives 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "action 4: Detect faces in %0, store result in %1", or the export's name.
std::string callName(const CallTimes::Entry& entry, const LoadedFrame& loaded) {
  // A negative number marks time spent in an export itself, not in a numbered routine, so there is
  // no display string to ask for.
  if (entry.number < 0) return entry.exportName;
  std::string name = std::string(aceKindName(entry.kind)) + " " + std::to_string(entry.number);
  for (const auto& plugin : loaded.plugins) {
    if (plugin->fileName() == entry.plugin) return name + ": " + plugin->displayString(entry.kind, entry.number);
  }
  // Reached when no loaded plug-in has the entry's file name; kind and number still identify the
  // call.
  return name;
}

void printCosts(const PlayRecord& record, const LoadedFrame& loaded) {
  const Phases& phases = record.phases;
  // Writing pictures and video is left out, so the shares don't depend on how much output was
  // asked for.
  const double hostRun = phases.loading + phases.start + phases.loops;
  const std::vector<CallTimes::Entry>& entries = record.calls;
  std::printf("  costliest plug-in calls (own time: the plug-in calls each makes are counted apart):\n");
  std::printf("    %10s  %6s  %8s  %10s  %s\n", "total", "share", "calls", "per call", "plug-in and call");
  size_t shown = 0;
  // Takes the entries as they come, so the table is right only while the record holds them
  // costliest first.
  for (const CallTimes::Entry& entry : entries) {
    if (shown == kCostliestCalls) break;
    ++shown;
    std::printf("    %s  %5.1f%%  %8lu  %s  %s %s\n", padded(timeText(entry.ownSeconds), 10).c_str(),
                hostRun > 0 ? 100 * entry.ownSeconds / hostRun : 0.0, entry.calls,
                padded(timeText(entry.ownSeconds / double(entry.calls)), 10).c_str(), baseName(entry.plugin).c_str(),
                callName(entry, loaded).c_str());
  }
  // Folds the remaining entries into one line, so the table still accounts for all of them: of 11
  // entries, 8 get their own line and the last 3 are added up. The per-call column stays blank
  // there.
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
              timeText(record.pluginSeconds).c_str(), timeText(hostRun).c_str());
}

void printOutput(const PlayRecord& record) {
  if (record.outputFolder.empty()) {
    std::printf("  output: none (no --out)\n");
    return;
  }
  std::printf("  output:\n");
  // Playback opens a video only when more than one loop is planned, so a single-loop run lists
  // just the folder.
  if (!record.video.empty()) {
    std::printf("    %s  (%d frames, %g per second, Motion JPEG)\n", record.video.c_str(), record.videoFrames,
                record.videoRate);
  }
  std::string pictures = plural(int(record.pictures.size()), "PNG picture", "PNG pictures");
  if (!record.pictures.empty()) pictures += ", the last " + baseName(record.pictures.back());
  std::string removed;
  if (record.picturesRemoved > 0) removed = plural(record.picturesRemoved, "picture", "pictures");
  // " and " goes in only when pictures were removed too, giving "2 pictures and the video" or "the
  // video" alone.
  if (record.videoRemoved) removed += std::string(removed.empty() ? "" : " and ") + "the video";
  if (!removed.empty()) pictures += "; " + removed + " of an earlier run removed";
  std::printf("    %s  (%s)\n", record.outputFolder.c_str(), pictures.c_str());
}

}  // namespace

void printSummary(const PlayRecord& record, const LoadedFrame& loaded) {
  const int played = int(record.loopSeconds.size());
  const std::string ofPlanned = std::to_string(played) + " of " + plural(record.loopsPlanned, "loop", "loops");
  std::string length = plural(played, "loop", "loops");
  // A quit request outranks an interruption, and both outrank the note on the video that set the
  // count. Only the first two print "3 of 10 loops", since the run may have stopped early.
  if (record.quitCode) {
    length =
        ofPlanned + ", until a plug-in asked the host to quit (exit code " + std::to_string(*record.quitCode) + ")";
  } else if (record.interrupted) {
    length = ofPlanned + " (interrupted)";
  } else if (!record.loopsVideo.empty()) {
    length += ", one per frame of " + record.loopsVideo;
  }
  std::printf("kestrel-host: played %s: %s\n", record.framePath.c_str(), length.c_str());
  // Without a loop there is no median, and min_element would return the end iterator, which must
  // not be dereferenced.
  if (played > 0) {
    const auto& seconds = record.loopSeconds;
    std::printf("  per loop: median %s, fastest %s, slowest %s\n", timeText(median(seconds)).c_str(),
                timeText(*std::min_element(seconds.begin(), seconds.end())).c_str(),
                timeText(*std::max_element(seconds.begin(), seconds.end())).c_str());
  }
  const Phases& phases = record.phases;
  std::printf("  time: loading %s, start of frame %s, loops %s, writing pictures and video %s\n",
              timeText(phases.loading).c_str(), timeText(phases.start).c_str(), timeText(phases.loops).c_str(),
              timeText(phases.writing).c_str());
  printCosts(record, loaded);
  if (record.errors > 0) {
    std::printf("  the plug-ins reported %s%s\n", plural(record.errors, "error", "errors").c_str(),
                record.traced ? " (in the trace above)" : "; --trace shows each where it happened");
  }
  if (record.boxes > 0) {
    std::printf("  they showed %s, answered as --answer-box %s says%s\n",
                plural(record.boxes, "message box", "message boxes").c_str(), record.boxAnswer.c_str(),
                record.traced ? " (in the trace above)" : "; --trace shows each");
  }
  printOutput(record);
}

}  // namespace kestrel::simhost::cli
