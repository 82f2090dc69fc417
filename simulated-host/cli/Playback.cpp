#include "Playback.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Commands.h"
#include "Progress.h"
#include "simhost/QuitRequest.h"

namespace kestrel::simhost::cli {
namespace {

namespace fs = std::filesystem;

// Without a video that says otherwise, the recording plays at the host's
// usual frame rate.
constexpr double kDefaultFramesPerSecond = 25;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void printTraceHeading(const std::string& framePath, const LoadedFrame& loaded) {
  std::printf("kestrel-host: tracing %s\n", framePath.c_str());
  std::printf("  relative paths in texts are resolved against the working directory, %s\n",
              fs::current_path().string().c_str());
  std::printf("  ${frameDir} stands for %s, ${outDir} for %s\n", loaded.frameDirectory.c_str(),
              loaded.outputDirectory.c_str());
}

}  // namespace

Playback::Playback(const PlayOptions& options)
    : options_(options),
      times_(std::in_place),
      loadingStart_(Clock::now()),
      errors_([this](const std::string& error) { reportError(error); }),
      boxes_(boxAnswerNamed(options.answerBox), [this](const std::string& box) { tell(box); }) {
  record_.framePath = options.frame;
  record_.traced = options.trace;
}

void Playback::reportError(const std::string& error) { tell(error); }

// Into the trace line by line, at the call it came in.
void Playback::tell(const std::string& lines) {
  size_t start = 0;
  while (start <= lines.size()) {
    const size_t end = std::min(lines.find('\n', start), lines.size());
    const std::string line = lines.substr(start, end - start);
    if (trace_) {
      trace_->note(line);
    } else if (options_.trace) {
      untold_.push_back(line);
    }
    start = end + 1;
  }
}

void Playback::load() {
  loaded_ = loadFrameFile(options_.frame, {options_.plugins, options_.out});
  for (const std::string& warning : loaded_->warnings)
    std::fprintf(stderr, "kestrel-host: warning: %s\n", warning.c_str());
  loops_ = options_.loops > 0 ? options_.loops : loaded_->loops > 0 ? loaded_->loops : 1;
  record_.loopsPlanned = loops_;
  if (options_.loops == 0) record_.loopsVideo = loaded_->loopsVideo;
  rate_ = loaded_->videoFramesPerSecond > 0 ? loaded_->videoFramesPerSecond : kDefaultFramesPerSecond;
  Frame& frame = *loaded_->frame;
  // A log that grows with every service call has no place in a long run.
  frame.keepServiceLog(false);
  if (options_.trace) {
    printTraceHeading(options_.frame, *loaded_);
    trace_ = std::make_unique<Trace>(*loaded_, stdout);
    if (!untold_.empty()) trace_->heading("creating the objects");
    for (const std::string& error : untold_) trace_->note(error);
    frame.setObserver(trace_.get());
  }
}

void Playback::openOutput() {
  if (!options_.out.empty()) {
    folder_.emplace(options_.out);
    record_.outputFolder = folder_->path();
    record_.picturesRemoved = folder_->removed();
    const std::string videoName = fs::path(options_.frame).stem().string() + ".avi";
    if (loops_ > 1) {
      const Frame& frame = *loaded_->frame;
      video_.emplace(folder_->file(videoName), frame.width(), frame.height(), rate_);
    } else {
      record_.videoRemoved = folder_->removeEarlier(videoName);
    }
  }
  record_.phases.loading = secondsSince(loadingStart_);
}

void Playback::start() {
  Clock::time_point phase = Clock::now();
  if (trace_) trace_->heading("start of frame");
  try {
    loaded_->frame->start();
  } catch (const HostError& error) {
    if (trace_) trace_->flush();
    throw HostError(options_.frame + ": start of frame: " + error.what());
  }
  record_.phases.start = secondsSince(phase);
}

void Playback::playLoops(const InterruptRequest& interrupt) {
  // A trace on standard output tells the progress already.
  std::optional<Progress> progress;
  if (!trace_) progress.emplace(loops_, stderr);
  for (int loop = 1; loop <= loops_; ++loop) {
    Clock::time_point phase = Clock::now();
    if (trace_) trace_->heading("loop " + std::to_string(loop));
    try {
      loaded_->frame->runLoop();
    } catch (const HostError& error) {
      if (progress) progress->clear();
      if (trace_) trace_->flush();
      throw HostError(options_.frame + ": loop " + std::to_string(loop) + ": " + error.what());
    }
    record_.loopSeconds.push_back(secondsSince(phase));
    // A plug-in that asks the host to quit (the main object's error box,
    // on Abort) ends the run after the loop it asked in, as Ctrl-C does.
    record_.quitCode = takeQuitRequest();
    record_.interrupted = !record_.quitCode && interrupt.requested() && loop < loops_;

    phase = Clock::now();
    writeLoopOutput(loop, loop == loops_ || record_.interrupted || record_.quitCode);
    record_.phases.writing += secondsSince(phase);
    if (progress) progress->update(loop);
    if (record_.interrupted || record_.quitCode) break;
  }
  for (double seconds : record_.loopSeconds) record_.phases.loops += seconds;
}

void Playback::writeLoopOutput(int loop, bool last) {
  const bool picture = folder_ && (last || (options_.every > 0 && loop % options_.every == 0));
  if (!picture && !video_) return;
  const Image window = loaded_->frame->windowImage();
  if (video_) video_->add(window);
  if (picture) {
    record_.pictures.push_back(folder_->picture(loop));
    savePng(window, record_.pictures.back());
  }
}

void Playback::finish() {
  record_.calls = times_->entries();
  record_.pluginSeconds = times_->ownSecondsOfAll();
  // Names are asked of the plug-ins only now, so those calls are not timed.
  times_.reset();

  // The objects go before the summary, so what they report on their way is
  // told with the rest.
  if (trace_) trace_->heading("end of frame");
  loaded_->frame.reset();
  if (trace_) trace_->flush();
  // Writes the header, which counts the frames.
  if (video_) {
    record_.video = video_->path();
    record_.videoFrames = video_->frames();
    record_.videoRate = rate_;
    video_.reset();
  }
  record_.errors = errors_.count();
  record_.boxes = boxes_.shown();
  record_.boxAnswer = options_.answerBox;
  printSummary(record_, *loaded_);
}

int Playback::exitStatus() const {
  if (record_.quitCode) return *record_.quitCode;
  return record_.interrupted ? kExitInterrupted : kExitDone;
}

}  // namespace kestrel::simhost::cli
