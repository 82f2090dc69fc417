// One run of `kestrel-host play`, step by step: the frame file loaded and
// checked, the output folder and the video opened, the start of frame, the
// loops with their pictures, and the summary. Each step is a member; the
// state they share (the trace, the errors the plug-ins report, the timings)
// lives here, destroyed in the order the steps need: the frame's objects
// before the errors they report on their way, the errors before the trace.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "Interrupt.h"
#include "OutputFolder.h"
#include "PlaySummary.h"
#include "PluginErrors.h"
#include "Trace.h"
#include "simhost/CallTimes.h"
#include "simhost/FrameFile.h"
#include "simhost/Video.h"

namespace kestrel::simhost::cli {

struct PlayOptions {
  std::string frame;
  int loops = 0;  // 0: as the file says
  int every = 0;  // 0: only the last loop's picture
  std::string out;
  std::string plugins;
  bool trace = false;
  std::string answerBox = "ignore";  // what the plug-ins' message boxes are answered
};

class Playback {
 public:
  explicit Playback(const PlayOptions& options);
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Every check of the frame file comes before anything is written or run.
  void load();
  // The output folder, emptied of an earlier run's pictures, and the video.
  void openOutput();
  void start();
  // Until the last loop, Ctrl-C (`interrupt`) or a plug-in's quit request.
  void playLoops(const InterruptRequest& interrupt);
  // The objects destroyed, the video finished and the summary printed.
  void finish();
  // What the host exits with after `finish`.
  int exitStatus() const;

 private:
  using Clock = std::chrono::steady_clock;

  // The window's picture and video frame after `loop`, as far as asked for.
  void writeLoopOutput(int loop, bool last);
  void reportError(const std::string& error);
  void tell(const std::string& lines);

  const PlayOptions& options_;
  PlayRecord record_;
  std::optional<CallTimes> times_;
  Clock::time_point loadingStart_;
  // Errors come from the objects' creation on, before the trace can name
  // the routines; those wait for it.
  std::unique_ptr<Trace> trace_;
  std::vector<std::string> untold_;
  PluginErrors errors_;
  BoxAnswers boxes_;
  std::unique_ptr<LoadedFrame> loaded_;
  int loops_ = 0;
  double rate_ = 0;
  std::optional<OutputFolder> folder_;
  std::optional<VideoRecording> video_;
};

}  // namespace kestrel::simhost::cli
