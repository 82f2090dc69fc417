// kestrel-host play: a frame file run for a number of loops, with pictures
// and a video of the window, a trace of what the plug-ins were asked and
// said, and a summary of where the time went.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "Commands.h"
#include "Interrupt.h"
#include "Playback.h"
#include "PluginFiles.h"

namespace kestrel::simhost::cli {
namespace {

// Below the largest int, 2147483647, so an accepted number also fits an int.
constexpr int kMaxLoops = 1000000000;

// A whole number from 1 up, told as such when it is not one.
CLI::Validator countOfLoops() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        // stoll stops at the first character it cannot use and puts the count of those it read
        // here. "12x" gives 2 of 3 characters and is refused, though 12 itself would do.
        size_t used = 0;
        long long number = 0;
        try {
          number = std::stoll(text, &used);
        } catch (const std::exception&) {
          // stoll throws for text without a number and for one too large for long long; 0 sends
          // both to the same message as the other faults.
          used = 0;
        }
        if (used == 0 || used != text.size() || number < 1 || number > kMaxLoops) {
          // CLI11 takes a returned text that is not empty as the error to report.
          return "expected a whole number from 1 to " + std::to_string(kMaxLoops) + ", got '" + text + "'";
        }
        return "";
      },
      "");
}

// The file is loaded before the output is opened, so a load that throws ends the command with the
// output not yet opened. Ctrl-C is caught only from after those two steps: until then it ends the
// program at once. The request lives until the function returns, so a first Ctrl-C during finish()
// does not cut that short either.
int play(const PlayOptions& options) {
  Playback playback(options);
  playback.load();
  playback.openOutput();
  const InterruptRequest interrupt;
  playback.start();
  playback.playLoops(interrupt);
  playback.finish();
  return playback.exitStatus();
}

}  // namespace

Command addPlayCommand(CLI::App& program) {
  // Shared with the returned command, because parsing fills the fields and running reads them,
  // both after this function is done.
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
  // needs(out) makes the parser refuse --every without --out, as the pictures would have no
  // directory to go to. The validator is the one --loops uses, so K has the same range.
  command.add_option("--every", options->every, "writes the picture of every K-th loop as well")
      ->type_name("K")
      ->check(countOfLoops())
      ->needs(out);
  command.add_flag("--trace", options->trace,
                   "prints every condition, action and expression call as it runs, with its parameters and "
                   "result, and every error the plug-ins report");
  // The option itself is kept, since its count tells an answer that was typed from one left at its
  // default; the text alone could not. It belongs to the program's CLI::App, which must therefore
  // outlive the returned command.
  CLI::Option* answerBox =
      command
          .add_option("--answer-box", options->answerBox,
                      "answers the plug-ins' abort-retry-ignore boxes (the main object's error box) with ANSWER: "
                      "abort, retry or ignore (the default); retry is given once for each failure, and the same box "
                      "again right after gets ignore. --trace shows each box and the answer taken")
          ->type_name("ANSWER")
          ->check(CLI::IsMember({"abort", "retry", "ignore"}));
  addPluginsOption(command, options->plugins);
  return [options, answerBox] {
#ifdef _WIN32
    // Known only once the line is parsed, so it is thrown when the command runs, before anything
    // is loaded.
    if (answerBox->count() > 0) throw UsageError("--answer-box: on Windows the system's own box asks its user");
#else
    (void)answerBox;
#endif
    return play(*options);
  };
}

}  // namespace kestrel::simhost::cli
