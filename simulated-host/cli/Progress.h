// What the player shows while it plays: on a terminal a bar redrawn in place
// with loops done, loops per second and time left; elsewhere (a log, a pipe)
// one line every few seconds. Both go to standard error, so the summary on
// standard output stays clean.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace kestrel::simhost::cli {

class Progress {
 public:
  Progress(int total, std::FILE* to);
  ~Progress();  // clears the bar
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void update(int done);
  // Takes the bar off the screen, e.g. before a message is printed.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::string text(int done, bool bar) const;

  int total_;
  std::FILE* to_;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point lastShown_;
};

}  // namespace kestrel::simhost::cli
