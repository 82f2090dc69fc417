/*
 * Turns a count of finished loops into a bar redrawn in place or into spaced-out log lines. The
 * constructor picks one of the two by asking whether the stream is a terminal. update() limits how
 * often anything is written, text() words it from the average rate since construction, and clear()
 * erases a bar only while one is on screen.
 */
#include "Progress.h"

#ifdef _WIN32
#include <io.h>
#define KESTREL_ISATTY _isatty
#define KESTREL_FILENO _fileno
#else
#include <unistd.h>
#define KESTREL_ISATTY isatty
#define KESTREL_FILENO fileno
#endif

namespace kestrel::simhost::cli {
namespace {

// Redrawing more often than this only costs time; a log gets a line this often.
constexpr std::chrono::milliseconds kBarInterval{100};
constexpr std::chrono::seconds kLineInterval{5};
constexpr int kBarWidth = 30;

std::string duration(double seconds) {
  // Rounds to the nearest second: 59.6 becomes 60 and shows as 1:00, 3725 shows as 1:02:05.
  const long whole = long(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

Progress::Progress(int total, std::FILE* to)
    : total_(total),
      to_(to),
      terminal_(KESTREL_ISATTY(KESTREL_FILENO(to)) != 0),
      start_(Clock::now()),
      lastShown_(start_) {}

Progress::~Progress() { clear(); }

std::string Progress::text(int done, bool bar) const {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  const double rate = seconds > 0 ? done / seconds : 0;
  char numbers[160];
  if (rate > 0) {
    std::snprintf(numbers, sizeof numbers, "%d/%d loops, %.1f loops/s, %s left", done, total_, rate,
                  duration((total_ - done) / rate).c_str());
  } else {
    std::snprintf(numbers, sizeof numbers, "%d/%d loops", done, total_);
  }
  if (!bar) return numbers;
  // 15 of 60 loops give 7.5, cut to 7 marks and 23 dots.
  const int filled = total_ > 0 ? int(double(done) / total_ * kBarWidth) : kBarWidth;
  return "[" + std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), '.') + "] " + numbers;
}

void Progress::update(int done) {
  const Clock::time_point now = Clock::now();
  if (terminal_) {
    // The first bar and the finished one do not wait for the interval.
    if (shown_ && now - lastShown_ < kBarInterval && done != total_) return;
    std::fprintf(to_, "\r\033[K%s", text(done, true).c_str());
    shown_ = true;
  } else {
    // lastShown_ begins as the start time, so the first five seconds write no line.
    if (now - lastShown_ < kLineInterval) return;
    std::fprintf(to_, "kestrel-host: %s\n", text(done, false).c_str());
  }
  std::fflush(to_);
  lastShown_ = now;
}

void Progress::clear() {
  if (!shown_) return;
  std::fprintf(to_, "\r\033[K");
  std::fflush(to_);
  shown_ = false;
}

}  // namespace kestrel::simhost::cli
