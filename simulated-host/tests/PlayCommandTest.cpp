// kestrel-host play as a user runs it: what it prints, what it writes, the
// trace, and Ctrl-C.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "FrameFileCases.h"
#include "HostProgram.h"
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(PlayCommandTest, PlaysAFrameAndWritesEveryKthAndTheLastPictureAndAVideoOfEveryLoop) {
  TemporaryFolder directory;
  const std::string out = directory.path() + "/pictures";
  // With --every 2 loops 2 and 4 are pictured, and loop 5 is added as the last one: three
  // pictures. The video still gets all 5 loops.
  const HostRun run = runHost(playCommand(std::string(KESTREL_TEST_FRAMES) + "/valid.json") +
                              " --loops 5 --every 2 --out " + quoted(out));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("valid.json: 5 loops\n  per loop: median "));
  EXPECT_THAT(run.out, HasSubstr("    " + out + "/valid.avi  (5 frames, 25 per second, Motion JPEG)\n"));
  EXPECT_THAT(run.out, HasSubstr("    " + out + "  (3 PNG pictures, the last frame-0005.png)\n"));
  EXPECT_FALSE(fs::exists(out + "/frame-0001.png"));
  EXPECT_TRUE(fs::exists(out + "/frame-0002.png"));
  EXPECT_TRUE(fs::exists(out + "/frame-0004.png"));
  EXPECT_TRUE(fs::exists(out + "/frame-0005.png"));
  const std::optional<VideoFacts> video = readVideoFacts(out + "/valid.avi");
  ASSERT_TRUE(video.has_value());
  EXPECT_EQ(video->frames, 5);
  EXPECT_EQ(video->width, 96);
  EXPECT_EQ(video->height, 64);
}

TEST(PlayCommandTest, SumsUpTheCostliestPluginCallsByPluginAndName) {
  // Without --out there is nothing to write, and the summary says so. The times it prints vary
  // from run to run, so the checks below look at the layout and not at the figures.
  const HostRun run = runHost(playCommand(std::string(KESTREL_TEST_FRAMES) + "/valid.json") + " --loops 3");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out,
              HasSubstr("  costliest plug-in calls (own time: the plug-in calls each makes are counted apart):\n"));
  // Total, share, calls, time per call, plug-in and call; which rows make
  // the list depends on the clock.
  EXPECT_THAT(run.out, ::testing::ContainsRegex("\n +[0-9.]+ [^ ]+ +[0-9.]+% +[0-9]+ +[0-9.]+ [^ ]+  "
                                                "kestrel-handwritten-test-plugin.mfx [A-Za-z]+"));
  EXPECT_THAT(run.out, ::testing::ContainsRegex(" other exports and routines\n"));
  EXPECT_THAT(run.out, HasSubstr("  in plug-in calls "));
  EXPECT_THAT(run.out, HasSubstr("  output: none (no --out)\n"));
  // Not a terminal, and too short for a line of progress.
  EXPECT_EQ(run.err, "");
}

// A frame file of its own in `directory`, beside whatever it names there.
std::string writeFrame(const TemporaryFolder& directory, const std::string& loops) {
  const std::string path = directory.path() + "/frame.json";
  // loops goes into the JSON as it stands, so the caller passes a number such as 4 or a whole
  // object such as {"video": file}. One object and one action per loop are enough to have
  // something to play.
  std::ofstream(path) << "{\"loops\": " << loops
                      << ", \"window\": {\"width\": 40, \"height\": 30},\n"
                         " \"objects\": [{\"name\": \"A\", \"plugin\": \"kestrel-handwritten-test-plugin.mfx\", "
                         "\"x\": 0, \"y\": 0}],\n"
                         " \"events\": [{\"trigger\": \"always\", \"actions\": [{\"object\": \"A\", \"action\": 2, "
                         "\"parameters\": [1]}]}]}\n";
  return path;
}

TEST(PlayCommandTest, PlaysAsManyLoopsAsTheFileAsksUnlessTheCommandLineSaysOtherwise) {
  TemporaryFolder directory;
  const std::string frame = writeFrame(directory, "4");
  HostRun run = runHost(playCommand(frame));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("frame.json: 4 loops\n"));
  // The same file again: its own 4 loops give way to the option.
  run = runHost(playCommand(frame) + " --loops 2");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("frame.json: 2 loops\n"));
}

TEST(PlayCommandTest, PlaysOneLoopPerFrameOfTheVideoTheFileNamesAtItsRate) {
  TemporaryFolder directory;
  {
    // The block ends the recording's life before the host reads the file.
    VideoRecording video(directory.path() + "/seven.avi", 64, 48, 10);
    Image picture{64, 48, std::vector<uint8_t>(64 * 48 * 3, 128)};
    for (int i = 0; i < 7; ++i) video.add(picture);
  }
  const std::string frame = writeFrame(directory, "{\"video\": \"${frameDir}/seven.avi\"}");
  const HostRun run = runHost(playCommand(frame) + " --out " + quoted(directory.path() + "/out"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("frame.json: 7 loops, one per frame of " + directory.path() + "/seven.avi\n"));
  // The output takes its rate from the named video, 10 per second instead of the 25 that
  // valid.json gets, and its name from the frame file: frame.json gives frame.avi.
  EXPECT_THAT(run.out, HasSubstr("/out/frame.avi  (7 frames, 10 per second, Motion JPEG)\n"));
}

TEST(PlayCommandTest, AFaultWhileLoopingNamesTheLoopAndStopsThere) {
  TemporaryFolder directory;
  const std::string path = directory.path() + "/frame.json";
  // Action 7 reads a parameter its info entry does not list: only running it shows.
  std::ofstream(path) << "{\"loops\": 3, \"objects\": [{\"name\": \"A\", "
                         "\"plugin\": \"kestrel-handwritten-test-plugin.mfx\", \"x\": 0, \"y\": 0}],\n"
                         " \"events\": [{\"trigger\": \"always\", \"actions\": "
                         "[{\"object\": \"A\", \"action\": 7}]}]}\n";
  const HostRun run = runHost(playCommand(path));
  // Loading accepts the file, so the fault shows in loop 1; the two loops left are not played and
  // no summary follows.
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("kestrel-host: " + path + ": loop 1: action 7 of 'A'"));
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("played")));
}

TEST(PlayCommandTest, TracesEveryCallWithItsParametersAndResultNestedAsTheCallsNest) {
  TemporaryFolder directory;
  const std::string frames = KESTREL_TEST_FRAMES;
  const HostRun run =
      runHost(playCommand(frames + "/valid.json") + " --loops 1 --trace --out " + quoted(directory.path()));
  EXPECT_EQ(run.status, 0) << run.err;
  // The expected text is one long prefix, so the order and the indentation are checked along with
  // the words. Two spaces are added per level. The line of a call carries values that are known
  // only after its inner calls, yet stands above them: Set counter to 100 comes before Sum( 0, 100
  // ) = 100, and that before Counter( = 0, although the evaluation goes the other way.
  EXPECT_THAT(run.out, ::testing::StartsWith("kestrel-host: tracing " + frames +
                                             "/valid.json\n"
                                             "  relative paths in texts are resolved against the working directory, " +
                                             fs::current_path().string() +
                                             "\n"
                                             "  ${frameDir} stands for " +
                                             frames + ", ${outDir} for " + directory.path() +
                                             "\n"
                                             "start of frame\n"
                                             "  A: Set counter to 5\n"
                                             "  A: Read 1, 2.5, 0x00FF0000, \"" +
                                             frames +
                                             "/data.txt\" and B\n"
                                             "loop 1\n"
                                             "  A: Loop 2 times\n"
                                             "    A: On loop = 1 (holds)\n"
                                             "    B: Set counter to 100\n"
                                             "      A: Sum( 0, 100 ) = 100\n"
                                             "        A: Counter( = 0\n"
                                             "    A: On loop = 1 (holds)\n"
                                             "    B: Set counter to 101\n"
                                             "      A: Sum( 1, 100 ) = 101\n"
                                             "        A: Counter( = 1\n"
                                             "  A: Generate condition 2\n"
                                             "    A: Counter equals 2 = 1 (holds)\n"
                                             "    B: Set colour to 0x0000FF00\n"
                                             "end of frame\n"
                                             "kestrel-host: played "));
  // The trace tells the progress; no bar in between.
  EXPECT_EQ(run.err, "");
}

TEST(PlayCommandTest, TracesEachValueAsTheRoutineReadIt) {
  TemporaryFolder directory;
  // A number given with a fraction: truncated for an integer read, as it is
  // for a float read; an expression that reads a text.
  const std::string path =
      writeStartOfFrame(directory, {"{\"object\": \"A\", \"action\": \"Set counter\", \"parameters\": ["
                                    "{\"object\": \"A\", \"expression\": \"Length\", \"parameters\": [\"four\"]}]}",
                                    "{\"object\": \"A\", \"action\": \"Set colour\", \"parameters\": [3.75]}",
                                    "{\"object\": \"A\", \"action\": \"Read float\", \"parameters\": [3.75]}"});
  // The same 3.75 shows up as 0x00000003 for the colour, which is read as an integer, and as 3.75
  // for the float. Length gives 4 for the four letters of its text, and its own line stands one
  // level deeper.
  const HostRun run = runHost(playCommand(path) + " --trace");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("start of frame\n"
                                 "  A: Set counter to 4\n"
                                 "    A: Length( \"four\" ) = 4\n"
                                 "  A: Set colour to 0x00000003\n"
                                 "  A: Read 3.75 as a float\n"
                                 "loop 1\n"));
}

TEST(PlayCommandTest, WarnsOfASubstitutionItDoesNotKnow) {
  TemporaryFolder directory;
  const std::string path =
      writeStartOfFrame(directory, {"{\"object\": \"A\", \"action\": 2, \"parameters\": ["
                                    "{\"object\": \"A\", \"expression\": 2, \"parameters\": [\"${frame}/a.png\"]}]}"});
  // An unknown substitution is a warning and not a fault: the frame plays and the status stays 0.
  // Comparing the whole error output also shows that the warning is given once.
  const HostRun run = runHost(playCommand(path));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "kestrel-host: warning: " + path +
                         ":3: events[0].actions[0].parameters[0].parameters[0]: \"${frame}\" is no substitution the "
                         "host knows (it knows ${frameDir} and ${outDir}); the text reaches the plug-in as written\n");
}

TEST(PlayCommandTest, RemovesThePicturesOfAnEarlierRunFromTheOutputFolderAndNothingElse) {
  TemporaryFolder directory;
  const std::string out = directory.path() + "/out";
  const std::string frame = std::string(KESTREL_TEST_FRAMES) + "/valid.json";
  // Leaves frame-0001.png to frame-0004.png and valid.avi behind for the runs below to clear away.
  HostRun run = runHost(playCommand(frame) + " --loops 4 --every 1 --out " + quoted(out));
  ASSERT_EQ(run.status, 0) << run.err;
  // Names close to those of the pictures but not the same: two digits instead of four, and a
  // second extension. They must survive.
  for (const char* name : {"notes.txt", "frame-12.png", "frame-0003.png.txt"})
    std::ofstream(out + "/" + name) << "kept";
  const auto names = [&] {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) files.insert(entry.path().filename().string());
    return files;
  };
  // Without --every just the last loop is pictured. The option is written as --out= here, the
  // other form of --out with a space.
  run = runHost(playCommand(frame) + " --loops 2 --out=" + quoted(out));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("    " + out +
                                 "  (1 PNG picture, the last frame-0002.png; 4 pictures of an "
                                 "earlier run removed)\n"));
  EXPECT_EQ(names(),
            (std::set<std::string>{"frame-0002.png", "valid.avi", "notes.txt", "frame-12.png", "frame-0003.png.txt"}));
  // One loop makes no video: the one before goes too.
  run = runHost(playCommand(frame) + " --loops 1 --out=" + quoted(out));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("    " + out +
                                 "  (1 PNG picture, the last frame-0001.png; 1 picture and the video "
                                 "of an earlier run removed)\n"));
  EXPECT_EQ(names(), (std::set<std::string>{"frame-0001.png", "notes.txt", "frame-12.png", "frame-0003.png.txt"}));
}

// The AVI's main header (RIFF "AVI ", then "avih") counts the frames: what a
// player reads before it plays. 0 when the file has no such header.
uint32_t framesInAviHeader(const std::string& path) {
  // readFile() returns an empty string for a file it cannot open, and that ends in the 0 below as
  // well.
  const std::string data = readFile(path);
  const size_t header = data.find("avih");
  if (data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "AVI ") != 0 || header == std::string::npos) return 0;
  // The chunk's tag and size, then microseconds per frame, bytes per second,
  // padding and flags before the total of frames.
  const size_t total = header + 8 + 16;
  // Keeps the four reads below inside the data when the file is cut short.
  if (data.size() < total + 4) return 0;
  // The number is stored with its lowest byte first: 07 00 00 00 is 7, and 2C 01 00 00 is 0x2C +
  // (1 << 8) = 300. The cast to uint8_t comes first so that a byte of 0x80 or more does not turn
  // negative and spill into the higher bits.
  return uint32_t(uint8_t(data[total])) | uint32_t(uint8_t(data[total + 1])) << 8 |
         uint32_t(uint8_t(data[total + 2])) << 16 | uint32_t(uint8_t(data[total + 3])) << 24;
}

TEST(PlayCommandTest, CtrlCStopsAfterTheLoopThatRunsWithTheVideoFinishedAndTheSummaryPrinted) {
  TemporaryFolder directory;
  const std::string out = directory.path() + "/out";
  const std::string printed = directory.path() + "/printed";
  const std::string told = directory.path() + "/told";
  const std::string frame = std::string(KESTREL_TEST_FRAMES) + "/valid.json";
  const std::string plugins = pluginDirectory();
  // Started without a shell in between, unlike runHost(), so that the process id is the player's
  // own and SIGINT reaches it directly.
  const pid_t player = fork();
  ASSERT_NE(player, -1);
  if (player == 0) {
    // The trace shows how far it got.
    freopen(printed.c_str(), "w", stdout);
    freopen(told.c_str(), "w", stderr);
    // The list of arguments has to end with a null char pointer, hence the cast. The loop count is
    // far more than can be played within the deadline, so the signal is what ends the run.
    execl(KESTREL_HOST_PROGRAM, KESTREL_HOST_PROGRAM, "play", frame.c_str(), "--loops", "1000000000", "--trace",
          "--out", out.c_str(), "--plugins", plugins.c_str(), static_cast<char*>(nullptr));
    // Reached only if the program could not be started. _exit() leaves without running the exit
    // handlers or flushing the buffers that the child inherited from the test program.
    _exit(127);
  }
  // One limit of 30 seconds for both waits, the one for the third loop and the one for the
  // player's end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The signal is sent once the trace shows that loop 3 has begun, so the video has frames to
  // finish and the count below is at least 3. The line breaks around the text keep loop 30 from
  // matching.
  while (readFile(printed).find("\nloop 3\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(player, SIGINT);
  int status = 0;
  // WNOHANG makes waitpid() return 0 while the player still runs, so the wait goes in steps of 20
  // milliseconds and can watch the deadline.
  while (waitpid(player, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
    kill(player, SIGKILL);
    waitpid(player, &status, 0);
    FAIL() << "the player did not stop";
  }
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is 128 plus 2, the number of SIGINT, as shells report such an end. The program exits with
  // it itself and is not killed by the signal, which the assertion above has checked.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // The first Ctrl-C says what it does at once: the loop may never end.
  EXPECT_EQ(readFile(told), "\nkestrel-host: stopping after this loop (Ctrl-C again to stop now)\n");

  const std::string summary = readFile(printed);
  const size_t played = summary.find("kestrel-host: played " + frame + ": ");
  ASSERT_NE(played, std::string::npos) << summary.substr(summary.size() > 2000 ? summary.size() - 2000 : 0);
  int loops = 0;
  // %*s skips the path and its colon without counting as a result, so a return value of 1 means
  // that the number of loops was read. The path must hold no blanks for this.
  ASSERT_EQ(std::sscanf(summary.c_str() + played, "kestrel-host: played %*s %d of 1000000000 loops (interrupted)\n",
                        &loops),
            1)
      << summary.substr(played);
  EXPECT_GE(loops, 3);
  char last[32];
  std::snprintf(last, sizeof last, "frame-%04d.png", loops);
  EXPECT_THAT(summary, HasSubstr("    " + out + "/valid.avi  (" + std::to_string(loops) + " frames, 25 per second"));
  EXPECT_THAT(summary, HasSubstr("    " + out + "  (1 PNG picture, the last " + last + ")\n"));
  EXPECT_TRUE(fs::exists(out + "/" + last));
  // The count in the header has to match the loops played, which shows that the video was finished
  // and not cut off; readVideoFacts() has to agree.
  EXPECT_EQ(framesInAviHeader(out + "/valid.avi"), uint32_t(loops));
  const std::optional<VideoFacts> video = readVideoFacts(out + "/valid.avi");
  ASSERT_TRUE(video.has_value());
  EXPECT_EQ(video->frames, loops);
}

class PlayFaultTest : public ::testing::TestWithParam<FrameFileFault> {};

TEST_P(PlayFaultTest, FailsWithTheMessageAndWritesNothing) {
  TemporaryFolder directory;
  const std::string out = directory.path() + "/pictures";
  const std::string file = faultyFrame(GetParam());
  // Runs the table of FrameFileCases.h through the program: the faults must reach the user with
  // status 1 and the program's name in front.
  const HostRun run = runHost(playCommand(file) + " --out " + quoted(out));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("kestrel-host: " + file + GetParam().location));
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_TRUE(run.out.empty());
  // The output folder is not even created, since the fault is found before any output begins.
  EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Files, PlayFaultTest, ::testing::ValuesIn(frameFileFaults()), faultName);

TEST(PlayCommandTest, SaysWhenTheFrameFileCannotBeRead) {
  const HostRun run = runHost("play /nonexistent/frame.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-host: /nonexistent/frame.json: there is no such file\n");
  EXPECT_TRUE(run.out.empty());
}

// A relative name says where it was looked for.
TEST(PlayCommandTest, SaysInWhichFolderARelativeFrameFileIsMissing) {
  // The test relies on the working directory holding no such file. The host inherits that
  // directory, so its message names the same folder as current_path() here.
  ASSERT_FALSE(fs::exists("nothere.json"));
  const HostRun run = runHost("play nothere.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel-host: nothere.json: there is no such file in " + fs::current_path().string() + "\n");
}

}  // namespace
}  // namespace kestrel::simhost::testing
