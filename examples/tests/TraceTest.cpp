// What `play --trace` tells of the real plug-ins: the errors they report,
// each under the call it happened in, and how many there were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

using ::testing::HasSubstr;

// A photo that is not there, and a detection handed a collection where an
// image belongs.
constexpr const char kFaultyFrame[] = R"({
  "objects": [
    {"name": "Photo", "plugin": "kestrel-image.mfx", "x": 0, "y": 0, "width": 64, "height": 48},
    {"name": "Faces", "plugin": "kestrel-rectangles.mfx", "x": 0, "y": 0},
    {"name": "Kestrel", "plugin": "kestrel-main.mfx", "x": 0, "y": 0}
  ],
  "events": [
    {"trigger": "start of frame", "actions": [
      {"object": "Photo", "action": "Load image from file", "parameters": ["${frameDir}/no-such-photo.jpg"]},
      {"object": "Kestrel", "action": "Detect faces", "parameters": [{"object": "Faces"}, {"object": "Faces"}, "x.xml"]},
      {"object": "Faces", "action": "Clear"}
    ]}
  ]
})";

TEST(TraceTest, TellsEachErrorAPluginReportsUnderTheCallItHappenedIn) {
  ScratchFolder scratch;
  const std::string frame = scratch.writeText("frame.json", kFaultyFrame);
  const ProgramRun played =
      runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + shellQuoted(frame) + " --trace");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("start of frame\n  Photo: Load image from \""));
  // The error names the call as the event editor shows it, with the values
  // read; the plug-in knows its objects by kind, not by the frame's names.
  EXPECT_THAT(played.out, HasSubstr("no-such-photo.jpg\"\n    error 1 in Load image from \""));
  EXPECT_THAT(played.out, HasSubstr("no-such-photo.jpg\": cannot load a picture from \""));
  EXPECT_THAT(played.out, HasSubstr("\n  Kestrel: Detect faces in Faces, store result in Faces; "
                                    "Path to traingin file (local paths are recommended): \"x.xml\"\n"
                                    "    error 9 in Detect faces in Kestrel-Collection of 2D rectangles, store result "
                                    "in Kestrel-Collection of 2D rectangles; Path to traingin file (local paths are "
                                    "recommended): \"x.xml\": "));
  EXPECT_THAT(played.out, HasSubstr("\n  Faces: Clear\nloop 1\n"));
  EXPECT_THAT(played.out, HasSubstr("\n  the plug-ins reported 2 errors (in the trace above)\n"));
}

TEST(TraceTest, WithoutItTheSummaryCountsTheErrors) {
  ScratchFolder scratch;
  const std::string frame = scratch.writeText("frame.json", kFaultyFrame);
  const ProgramRun played = runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + shellQuoted(frame));
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, HasSubstr("\n  the plug-ins reported 2 errors; --trace shows each where it happened\n"));
  EXPECT_THAT(played.out, ::testing::Not(HasSubstr("error 1 in")));
}

}  // namespace
}  // namespace kestrel::testing
