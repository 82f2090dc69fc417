// Frame description files (JSON): the plug-ins, the window, the objects and
// the events of one frame. See simulated-host/README.md for the format.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simhost/Frame.h"
#include "simhost/HostError.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost {

// Every fault of the file, one per line, each "FILE:LINE: WHERE: what was
// expected", WHERE being the JSON path.
class FrameFileError : public HostError {
 public:
  using HostError::HostError;
};

struct FrameFileSettings {
  // Plug-in file names are relative to it unless absolute.
  std::string pluginDirectory = {};
  // What ${outDir} stands for; the working directory when empty.
  std::string outputDirectory = {};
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
  // What ${frameDir} and ${outDir} stood for, absolute.
  std::string frameDirectory;
  std::string outputDirectory;
  // "FILE:LINE: WHERE: ..." for what the file may not mean as written, such
  // as a ${...} the host does not know.
  std::vector<std::string> warnings;
};

// Reads the file, loads its plug-ins and checks every object, event, routine
// number or name and parameter against the plug-ins' info entries, and reads
// the video that counts the loops; only then creates the objects and adds
// the events. Throws FrameFileError telling every fault found, before
// anything of the frame runs.
std::unique_ptr<LoadedFrame> loadFrameFile(const std::string& path, const FrameFileSettings& settings);

}  // namespace kestrel::simhost
