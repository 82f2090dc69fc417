// What `play --trace` tells of the real plug-ins: the errors they report,
// each under the call it happened in, and how many there were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "kestrel-testing/PluginTests.h"
#include "kestrel-testing/StandinExtensions.h"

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

// The main object's error box and a photo that is not there: the box as the
// trace shows it, and what each answer does.
constexpr const char kBoxFrame[] = R"({
  "objects": [
    {"name": "Photo", "plugin": "kestrel-image.mfx", "x": 0, "y": 0, "width": 64, "height": 48},
    {"name": "Kestrel", "plugin": "kestrel-main.mfx", "x": 0, "y": 0}
  ],
  "events": [
    {"trigger": "start of frame", "actions": [
      {"object": "Kestrel", "action": "Show abort-retry-ignore GUI box"},
      {"object": "Photo", "action": "Load image from file", "parameters": ["${frameDir}/no-such-photo.jpg"]}
    ]}
  ]
})";

struct BoxCase {
  const char* name;
  const char* option;                // "" for none
  std::vector<const char*> answers;  // one per box, in order
  int status;
};
void PrintTo(const BoxCase& one, std::ostream* out) { *out << one.name; }

class BoxTraceTest : public ::testing::TestWithParam<BoxCase> {};

// Retry runs the load again, whose box gets Ignore; Abort ends the run with
// the code the box asked for.
TEST_P(BoxTraceTest, TheTraceShowsEachBoxAndTheAnswerTaken) {
  KESTREL_NEEDS_WIN32_STANDIN();
  ScratchFolder scratch;
  const std::string frame = scratch.writeText("frame.json", kBoxFrame);
  const std::string photo = scratch.path("no-such-photo.jpg");
  const ProgramRun played = runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + shellQuoted(frame) +
                                                    " --trace " + GetParam().option);
  ASSERT_EQ(played.status, GetParam().status) << played.err;
  // Each box below the error it shows, in order.
  size_t at = 0;
  for (const char* answer : GetParam().answers) {
    const std::string box =
        std::string("    error 1 in Load image from \"") + photo + "\": cannot load a picture from \"" + photo +
        "\": the file does not exist\n    message box \"Kestrel error\", answered " + answer +
        ":\n      cannot load a picture from \"" + photo +
        "\": the file does not exist\n      Action: Load image from \"" + photo + "\"\n      File: " + photo +
        "\n      Error code: 1\n      Abort ends the application, Retry runs the failed step "
        "again, Ignore goes on without it.\n";
    at = played.out.find(box, at);
    ASSERT_NE(at, std::string::npos) << "no box answered " << answer << " in\n" << played.out;
    at += box.size();
  }
  EXPECT_EQ(played.out.find("  message box \"", at), std::string::npos) << "more boxes than answers";
  const std::string summary = GetParam().answers.size() == 1 ? "\n  they showed 1 message box, answered as "
                                                             : "\n  they showed 2 message boxes, answered as ";
  EXPECT_THAT(played.out, HasSubstr(summary));
}

const BoxCase kBoxCases[] = {
    {"ignore_by_default", "", {"Ignore"}, 0},
    {"ignore", "--answer-box ignore", {"Ignore"}, 0},
    {"retry_once_then_ignore", "--answer-box retry", {"Retry", "Ignore"}, 0},
    {"abort", "--answer-box=abort", {"Abort"}, 1},
};
INSTANTIATE_TEST_SUITE_P(Answers, BoxTraceTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A PNG whose text chunk fails its check: libpng warns on standard error and
// reads the picture. The warning comes in the trace, under the load.
TEST(TraceTest, WhatALibraryWritesToStandardErrorComesUnderTheCallThatWroteIt) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows the trace leaves standard error where it is";
#endif
  ScratchFolder scratch;
  std::vector<uchar> png;
  ASSERT_TRUE(cv::imencode(".png", cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(128)), png));
  // Length, type, data, and a CRC that is not the chunk's (0xA2A25866).
  const uchar text[] = {0, 0, 0, 10, 't', 'E', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i', 0, 0, 0, 0};
  constexpr size_t kAfterHeader = 8 + 25;  // the signature and the IHDR chunk
  png.insert(png.begin() + kAfterHeader, std::begin(text), std::end(text));
  const std::string photo = scratch.writeText("warned.png", std::string(png.begin(), png.end()));
  const std::string frame =
      scratch.writeText("frame.json", R"({"objects": [{"name": "Photo", "plugin": "kestrel-image.mfx", "x": 0, "y": 0}],
  "events": [{"trigger": "start of frame", "actions": [
    {"object": "Photo", "action": "Load image from file", "parameters": ["${frameDir}/warned.png"]}]}]})");

  // Without the trace it stays on standard error, where a libpng that warns
  // writes it (Kestrel for Windows' writes none for this file).
  const ProgramRun played = runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + shellQuoted(frame));
  ASSERT_EQ(played.status, 0) << played.err;
  if (played.err.find("libpng warning: tEXt: CRC error") == std::string::npos) {
    GTEST_SKIP() << "this libpng writes no warning for the file";
  }
  const ProgramRun traced =
      runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + shellQuoted(frame) + " --trace");
  ASSERT_EQ(traced.status, 0) << traced.err;
  EXPECT_THAT(traced.out, HasSubstr("  Photo: Load image from \"" + photo +
                                    "\"\n    (standard error) libpng warning: tEXt: CRC error\nloop 1\n"));
  EXPECT_EQ(traced.err, "");
}

TEST(BoxTraceTest, AnAnswerOfNoKnownNameIsRefused) {
  ScratchFolder scratch;
  const std::string frame = scratch.writeText("frame.json", kBoxFrame);
  const ProgramRun played =
      runProgram(scratch, shellQuoted(KESTREL_HOST_PROGRAM) + " play " + shellQuoted(frame) + " --answer-box maybe");
  EXPECT_EQ(played.status, 2);
  EXPECT_THAT(played.err, HasSubstr("--answer-box"));
  EXPECT_THAT(played.err, HasSubstr("maybe"));
}

}  // namespace
}  // namespace kestrel::testing
