// What `play` prints when it is done: how long it played, the time per loop
// and per phase, the costliest plug-in calls, the errors the plug-ins
// reported and where the output went.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simhost/CallTimes.h"
#include "simhost/FrameFile.h"

namespace kestrel::simhost::cli {

struct Phases {
  double loading = 0;
  double start = 0;
  double loops = 0;
  double writing = 0;
};

struct PlayRecord {
  std::string framePath;
  int loopsPlanned = 0;
  std::string loopsVideo;           // the video that counted the loops; empty when the count came otherwise
  bool interrupted = false;         // by Ctrl-C
  std::optional<int> quitCode;      // a plug-in asked the host to quit with this code
  std::vector<double> loopSeconds;  // one per loop played
  Phases phases;
  std::vector<CallTimes::Entry> calls;  // costliest first
  double pluginSeconds = 0;
  int errors = 0;
  int boxes = 0;          // message boxes the plug-ins showed
  std::string boxAnswer;  // what answered them
  bool traced = false;
  // Output; empty without --out.
  std::string outputFolder;
  std::string video;
  int videoFrames = 0;
  double videoRate = 0;
  std::vector<std::string> pictures;
  int picturesRemoved = 0;
  bool videoRemoved = false;  // one an earlier run wrote, when this one writes none
};

// To standard output. The plug-ins are asked for the names of the costliest
// calls.
void printSummary(const PlayRecord& record, const LoadedFrame& loaded);

}  // namespace kestrel::simhost::cli
