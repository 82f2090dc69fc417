// Frame files whose main object chooses an error policy, played by the
// simulated host as kestrel-host plays them: a log of the three things that
// fail in one frame, and an "On error" event that keeps the error's code.
#include <functional>
#include <filesystem>

#include "MainFrameTest.h"
#include "simhost/FrameFile.h"
#include "kestrel/Errors.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;

// The start of frame and one loop of a copy of the test frame in the scratch
// folder, so that its ${frameDir} and all it writes are there; the frame is
// kept for its objects to be read.
std::unique_ptr<simhost::LoadedFrame> play(const ScratchFolder& scratch, const std::string& name) {
  const std::string copy = scratch.path(name);
  fs::copy_file(std::string(KESTREL_TEST_FRAMES) + "/" + name, copy);
  std::unique_ptr<simhost::LoadedFrame> loaded = simhost::loadFrameFile(copy, {pluginFile("")});
  loaded->frame->start();
  loaded->frame->runLoop();
  return loaded;
}

TEST(ErrorFrameTest, TheLoggedFrameWritesOneLineForEachOfItsThreeFailures) {
  ScratchFolder scratch;
  play(scratch, "error-log.json");

  const std::vector<std::string> lines = logLines(scratch.path("errors.log"));
  ASSERT_EQ(lines.size(), 3u);
  // Each action as the event editor shows it with the path it read, which
  // the file field holds as well.
  const struct {
    int32_t code;
    std::function<std::string(const std::string& file)> function;
    std::string file;
  } expected[] = {
      {kErrorPictureNotLoaded, [](const std::string& file) { return "Load image from \"" + file + "\""; },
       scratch.path("missing-photo.jpg")},
      {kErrorCascadeNotLoaded,
       [](const std::string& file) {
         return "Detect faces in Kestrel-Image, store result in Kestrel-Collection of 2D rectangles; Path to "
                "traingin file (local paths are recommended): \"" +
                file + "\"";
       },
       scratch.path("missing-cascade.xml")},
      {kErrorPictureNotSaved, [](const std::string& file) { return "Save image to \"" + file + "\""; },
       scratch.path("missing-folder/sketch.png")},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> fields = logFields(lines[i]);
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_TRUE(isLogTime(fields[0]));
    EXPECT_EQ(fields[1], std::to_string(expected[i].code));
    EXPECT_EQ(fields[2], expected[i].function(fields[4]));
    // ${frameDir} joins with '/', which Windows reads as its own separator.
    EXPECT_EQ(fs::path(fields[4]).lexically_normal(), fs::path(expected[i].file).lexically_normal());
    EXPECT_EQ(fields[5], "0");
  }
}

TEST(ErrorFrameTest, OnErrorRunsItsEventWithTheCodeToRead) {
  ScratchFolder scratch;
  const std::unique_ptr<simhost::LoadedFrame> loaded = play(scratch, "on-error.json");
  const Rects kept = snapshotPoints(*loaded->frame->find("Errors")).values;
  EXPECT_EQ(kept, (Rects{{kErrorPictureNotLoaded, 0, 0, 0}}));
}

}  // namespace
}  // namespace kestrel::testing
