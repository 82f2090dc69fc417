// Frame description files (JSON): the plug-ins, the window, the objects and
// the events of one frame. See simulated-host/README.md for the format.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrel-host/Frame.h"
#include "kestrel-host/HostError.h"
#include "kestrel-host/Plugin.h"

namespace kestrel::host {

// "FILE:LINE: WHERE: what was expected", WHERE being the JSON path.
class FrameFileError : public HostError {
 public:
  using HostError::HostError;
};

// A frame built from a file; plug-ins are declared first so they outlive the
// frame.
struct LoadedFrame {
  std::vector<std::unique_ptr<Plugin>> plugins;
  std::unique_ptr<Frame> frame;
  // How long the file asks to be played: a number of loops, or one loop per
  // frame of `loopsVideo` (counted when the file is loaded); 0 when the file
  // does not say.
  int loops = 0;
  std::string loopsVideo;
  double videoFramesPerSecond = 0;  // as the video states it; 0 when it states none
};

// Reads the file, loads its plug-ins (file names relative to
// `pluginDirectory` unless absolute) and checks every object, event, routine
// number and parameter against the plug-ins' info entries, and reads the video
// that counts the loops; only then creates the objects and adds the events.
// Throws FrameFileError on the first fault.
std::unique_ptr<LoadedFrame> loadFrameFile(const std::string& path, const std::string& pluginDirectory);

}  // namespace kestrel::host
