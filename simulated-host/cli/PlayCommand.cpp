// kestrel-host play: a frame file run for a number of loops, with pictures
// and a video of the window, a trace of what the plug-ins were asked and
// said, and a summary of where the time went.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "Commands.h"
#include "Interrupt.h"
#include "OutputFolder.h"
#include "PlaySummary.h"
#include "PluginErrors.h"
#include "PluginFiles.h"
#include "Progress.h"
#include "Trace.h"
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
constexpr int kMaxLoops = 1000000000;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A whole number from 1 up, told as such when it is not one.
CLI::Validator countOfLoops() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        size_t used = 0;
        long long number = 0;
        try {
          number = std::stoll(text, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used == 0 || used != text.size() || number < 1 || number > kMaxLoops) {
          return "expected a whole number from 1 to " + std::to_string(kMaxLoops) + ", got '" + text + "'";
        }
        return "";
      },
      "");
}

struct PlayOptions {
  std::string frame;
  int loops = 0;  // 0: as the file says
  int every = 0;  // 0: only the last loop's picture
  std::string out;
  std::string plugins;
  bool trace = false;
};

void printTraceHeading(const std::string& framePath, const LoadedFrame& loaded) {
  std::printf("kestrel-host: tracing %s\n", framePath.c_str());
  std::printf("  relative paths in texts are resolved against the working directory, %s\n",
              fs::current_path().string().c_str());
  std::printf("  ${frameDir} stands for %s, ${outDir} for %s\n", loaded.frameDirectory.c_str(),
              loaded.outputDirectory.c_str());
}

int play(const PlayOptions& options) {
  PlayRecord record;
  record.framePath = options.frame;
  record.traced = options.trace;
  std::optional<CallTimes> times(std::in_place);
  Clock::time_point phase = Clock::now();

  // Errors come from the objects' creation on, before the trace can name
  // the routines; those wait for it.
  std::unique_ptr<Trace> trace;
  std::vector<std::string> untold;
  PluginErrors errors([&](const std::string& error) {
    if (trace) {
      trace->note(error);
    } else if (options.trace) {
      untold.push_back(error);
    }
  });

  // Every check of the frame file comes before anything is written or run.
  const std::unique_ptr<LoadedFrame> loaded = loadFrameFile(options.frame, {options.plugins, options.out});
  for (const std::string& warning : loaded->warnings) std::fprintf(stderr, "kestrel-host: warning: %s\n", warning.c_str());
  const int loops = options.loops > 0 ? options.loops : loaded->loops > 0 ? loaded->loops : 1;
  record.loopsPlanned = loops;
  if (options.loops == 0) record.loopsVideo = loaded->loopsVideo;
  const double rate = loaded->videoFramesPerSecond > 0 ? loaded->videoFramesPerSecond : kDefaultFramesPerSecond;
  Frame& frame = *loaded->frame;
  // A log that grows with every service call has no place in a long run.
  frame.keepServiceLog(false);
  if (options.trace) {
    printTraceHeading(options.frame, *loaded);
    trace = std::make_unique<Trace>(*loaded, stdout);
    if (!untold.empty()) trace->heading("creating the objects");
    for (const std::string& error : untold) trace->note(error);
    frame.setObserver(trace.get());
  }

  std::optional<OutputFolder> folder;
  std::optional<VideoRecording> video;
  if (!options.out.empty()) {
    folder.emplace(options.out);
    record.outputFolder = folder->path();
    record.picturesRemoved = folder->removed();
    const std::string videoName = fs::path(options.frame).stem().string() + ".avi";
    if (loops > 1) {
      video.emplace(folder->file(videoName), frame.width(), frame.height(), rate);
    } else {
      record.videoRemoved = folder->removeEarlier(videoName);
    }
  }
  record.phases.loading = secondsSince(phase);

  const InterruptRequest interrupt;
  phase = Clock::now();
  if (trace) trace->heading("start of frame");
  try {
    frame.start();
  } catch (const HostError& error) {
    if (trace) trace->flush();
    throw HostError(options.frame + ": start of frame: " + error.what());
  }
  record.phases.start = secondsSince(phase);

  {
    // A trace on standard output tells the progress already.
    std::optional<Progress> progress;
    if (!trace) progress.emplace(loops, stderr);
    for (int loop = 1; loop <= loops; ++loop) {
      phase = Clock::now();
      if (trace) trace->heading("loop " + std::to_string(loop));
      try {
        frame.runLoop();
      } catch (const HostError& error) {
        if (progress) progress->clear();
        if (trace) trace->flush();
        throw HostError(options.frame + ": loop " + std::to_string(loop) + ": " + error.what());
      }
      record.loopSeconds.push_back(secondsSince(phase));
      // A plug-in that asks the host to quit (the main object's error box,
      // on Abort) ends the run after the loop it asked in, as Ctrl-C does.
      record.quitCode = takeQuitRequest();
      record.interrupted = !record.quitCode && interrupt.requested() && loop < loops;

      phase = Clock::now();
      const bool last = loop == loops || record.interrupted || record.quitCode;
      const bool picture = folder && (last || (options.every > 0 && loop % options.every == 0));
      if (picture || video) {
        const Image window = frame.windowImage();
        if (video) video->add(window);
        if (picture) {
          record.pictures.push_back(folder->picture(loop));
          savePng(window, record.pictures.back());
        }
      }
      record.phases.writing += secondsSince(phase);
      if (progress) progress->update(loop);
      if (record.interrupted || record.quitCode) break;
    }
  }
  for (double seconds : record.loopSeconds) record.phases.loops += seconds;
  record.calls = times->entries();
  record.pluginSeconds = times->ownSecondsOfAll();
  // Names are asked of the plug-ins only now, so those calls are not timed.
  times.reset();

  // The objects go before the summary, so what they report on their way is
  // told with the rest.
  if (trace) trace->heading("end of frame");
  loaded->frame.reset();
  if (trace) trace->flush();
  // Writes the header, which counts the frames.
  if (video) {
    record.video = video->path();
    record.videoFrames = video->frames();
    record.videoRate = rate;
    video.reset();
  }
  record.errors = errors.count();
  printSummary(record, *loaded);
  if (record.quitCode) return *record.quitCode;
  return record.interrupted ? kExitInterrupted : kExitDone;
}

}  // namespace

Command addPlayCommand(CLI::App& program) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App& command = *program.add_subcommand("play", "Plays a frame file and writes what the frame window shows.");
  command.footer(
      "It checks the whole file first (the plug-ins, every routine and parameter, the video that counts the "
      "loops) and tells every fault it finds, then runs the start of frame and the loops, each with the "
      "every-loop events, HandleRunObject and DisplayRunObject of every object. At the end it prints how long "
      "the loops took and the costliest plug-in calls. Ctrl-C stops after the loop that runs, with the video "
      "finished and the summary printed; so does a plug-in that asks the host to quit (the main object's error "
      "box, on Abort), and the host exits with the code it asked for.");
  command.add_option("FRAME", options->frame, "the frame file (JSON; simulated-host/README.md tells the format)")
      ->required();
  command.add_option("--loops", options->loops, "plays N loops (default: what the file's \"loops\" says, else 1)")
      ->type_name("N")
      ->check(countOfLoops());
  CLI::Option* out = command.add_option(
      "--out", options->out,
      "writes to DIR: FRAME.avi of every loop (Motion JPEG, more than one loop), frame-NNNN.png of the last loop "
      "(pictures of an earlier run there are removed first); ${outDir} in the file's texts stands for DIR");
  out->type_name("DIR");
  command.add_option("--every", options->every, "writes the picture of every K-th loop as well")
      ->type_name("K")
      ->check(countOfLoops())
      ->needs(out);
  command.add_flag("--trace", options->trace,
                   "prints every condition, action and expression call as it runs, with its parameters and "
                   "result, and every error the plug-ins report");
  addPluginsOption(command, options->plugins);
  return [options] { return play(*options); };
}

}  // namespace kestrel::host::cli
