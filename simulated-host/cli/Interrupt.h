// Ctrl-C while a frame plays. The first asks the player to stop after the
// loop that runs, so the video gets its header and the summary is printed;
// a second ends the program at once, as Ctrl-C does elsewhere.
#pragma once

namespace kestrel::simhost::cli {

class InterruptRequest {
 public:
  // Catches SIGINT until destroyed; one at a time.
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  bool requested() const;
};

}  // namespace kestrel::simhost::cli
