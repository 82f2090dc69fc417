// The four error policies a main object chooses, through the simulated host
// with the plug-ins loaded by file name: the log's lines, the box's text and
// buttons, the "On error" condition with its expressions, which main object
// holds the policy, and silence.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MainFrameTest.h"
#include "kestrel-testing/ReportedErrors.h"
#include "kestrel/Errors.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;

class ErrorReportingTest : public MainFrameTest {
 protected:
  void SetUp() override { standin::forgetMessageBoxes(); }
  void TearDown() override {
    // Handlers come off last first: the main objects' before the recorder's.
    frame.destroyAll();
    standin::forgetMessageBoxes();
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  // Three failures of three plug-ins' actions, as a frame meets them.
  void failThreeTimes() {
    frame.runAction(bare, image::kLoadImage, {missingPhoto()});
    detect(main, photo, faces, missingCascade());
    frame.runAction(photo, image::kSaveImage, {unsavable()});
  }
  std::string missingPhoto() const { return scratch.path("missing.jpg"); }
  std::string missingCascade() const { return scratch.path("missing.xml"); }
  std::string unsavable() const { return scratch.path("no folder/picture.png"); }

  ErrorRecorder recorder;
  simhost::Object& main = newMain();
  simhost::Object& photo = newImage("photo", kPhoto);
  simhost::Object& bare = newImage("bare");
  simhost::Object& faces = newRectangles();
  simhost::Object& points = newPoints();
};

// ---- Log to file -----------------------------------------------------------

TEST_F(ErrorReportingTest, EachErrorAppendsOneLineToTheLog) {
  const std::string log = scratch.writeText("errors.log", "a line written before\n");
  frame.runAction(main, mainobject::kLogToFile, {log});
  failThreeTimes();

  const std::vector<std::string> lines = logLines(log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "a line written before");
  // Each action as the event editor shows it, with the values it read.
  const struct {
    int32_t code;
    std::string function;
    std::string file;
  } expected[] = {
      {kErrorPictureNotLoaded, "Load image from \"" + missingPhoto() + "\"", missingPhoto()},
      {kErrorCascadeNotLoaded,
       "Detect faces in Kestrel-Image, store result in Kestrel-Collection of 2D rectangles; Path to traingin file "
       "(local paths are recommended): \"" +
           missingCascade() + "\"",
       missingCascade()},
      {kErrorPictureNotSaved, "Save image to \"" + unsavable() + "\"", unsavable()},
  };
  ASSERT_EQ(recorder.errors().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    const std::vector<std::string> fields = logFields(lines[i + 1]);
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_TRUE(isLogTime(fields[0]));
    EXPECT_EQ(fields[1], std::to_string(expected[i].code));
    EXPECT_EQ(fields[2], expected[i].function);
    EXPECT_EQ(fields[3], recorder.errors()[i].message);
    EXPECT_EQ(fields[4], expected[i].file);
    EXPECT_EQ(fields[5], "0");
  }
}

// Opened for each error and closed again: a log taken away between two
// errors comes back with the second.
TEST_F(ErrorReportingTest, TheLogIsOpenedForEachErrorAndClosedAgain) {
  const std::string log = scratch.path("errors.log");
  frame.runAction(main, mainobject::kLogToFile, {log});
  EXPECT_FALSE(fs::exists(log));
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});
  ASSERT_EQ(logLines(log).size(), 1u);
  fs::rename(log, scratch.path("first.log"));
  frame.runAction(bare, image::kSaveImage, {unsavable()});
  EXPECT_EQ(logLines(log).size(), 1u);
  EXPECT_EQ(logLines(scratch.path("first.log")).size(), 1u);
}

TEST_F(ErrorReportingTest, TabsAndLineBreaksInAFieldBecomeSpaces) {
  const std::string log = scratch.path("errors.log");
  frame.runAction(main, mainobject::kLogToFile, {log});
  const std::string path = scratch.path("two\tparts\nof a name.png");
  frame.runAction(bare, image::kLoadImage, {path});
  const std::vector<std::string> lines = logLines(log);
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<std::string> fields = logFields(lines[0]);
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[4], scratch.path("two parts of a name.png"));
}

#ifndef _WIN32
// Room for one line and a half, under a file size limit: the log holds the
// first line whole and nothing of the others, so that a later line never
// runs on from a part.
TEST_F(ErrorReportingTest, ALogWithoutRoomForALineKeepsOnlyWholeLines) {
  const std::string measured = scratch.path("measured.log");
  frame.runAction(main, mainobject::kLogToFile, {measured});
  failThreeTimes();
  const std::vector<std::string> full = logLines(measured);
  ASSERT_EQ(full.size(), 3u);

  const std::string before = "a line written before\n";
  const std::string log = scratch.writeText("errors.log", before);
  frame.runAction(main, mainobject::kLogToFile, {log});
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = before.size() + full[0].size() + 1 + full[1].size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  failThreeTimes();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  std::ifstream file(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(text.size(), before.size() + full[0].size() + 1);
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = logLines(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(logFields(lines[1]).size(), 6u);
  EXPECT_EQ(logFields(lines[1])[3], logFields(full[0])[3]);
}
#endif

TEST_F(ErrorReportingTest, ALogThatCannotBeOpenedLeavesTheErrorUnreported) {
  const std::string log = scratch.path("no folder/errors.log");
  frame.runAction(main, mainobject::kLogToFile, {log});
  failThreeTimes();
  EXPECT_FALSE(fs::exists(scratch.path("no folder")));
  // A listening host still hears of them.
  EXPECT_EQ(recorder.errors().size(), 3u);
}

// ---- Show abort-retry-ignore GUI box ----------------------------------------

TEST_F(ErrorReportingTest, TheBoxShowsTheErrorWithAbortRetryAndIgnore) {
  KESTREL_NEEDS_WIN32_STANDIN();
  frame.runAction(main, mainobject::kShowBox);
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});

  ASSERT_EQ(standin::messageBoxCount(), 1);
  EXPECT_EQ(standin::lastMessageBoxText(),
            "cannot load a picture from \"" + missingPhoto() +
                "\": the file does not exist\n\nAction: Load image from \"" + missingPhoto() +
                "\"\nFile: " + missingPhoto() +
                "\nError code: 1\n\nAbort ends the application, Retry runs the failed step again, Ignore goes on "
                "without it.");
  EXPECT_STREQ(standin::lastMessageBoxCaption(), "Kestrel error");
  EXPECT_EQ(standin::lastMessageBoxType(), UINT(MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_DEFBUTTON3 | MB_TASKMODAL));
  EXPECT_EQ(standin::lastMessageBoxOwner(), nullptr);
  // Ignore, the default: the action went on without its step.
  EXPECT_EQ(pictureOf(bare), nullptr);
  MSG quit;
  EXPECT_FALSE(PeekMessageA(&quit, nullptr, 0, 0, PM_NOREMOVE));
}

// The photo arrives while the second box is up: the third attempt, after the
// second Retry, loads it. The recorder is below the policy's handler, which
// passes each error to it before it shows the box.
TEST_F(ErrorReportingTest, RetryRunsTheFailedStepOnceMore) {
  KESTREL_NEEDS_WIN32_STANDIN();
  frame.runAction(main, mainobject::kShowBox);
  standin::queueMessageBoxAnswer(IDRETRY);
  standin::queueMessageBoxAnswer(IDRETRY);
  recorder.whenReported([&] {
    if (recorder.errors().size() == 2) fs::copy_file(kPhoto, missingPhoto());
  });
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});

  EXPECT_EQ(standin::messageBoxCount(), 2);
  EXPECT_EQ(recorder.errors().size(), 2u);
  ASSERT_NE(pictureOf(bare), nullptr);
  EXPECT_EQ(pictureOf(bare)->width, 512);
}

// An object of the wrong kind stays wrong: there is no step to run again.
TEST_F(ErrorReportingTest, RetryOfAnErrorWithoutAStepToRunAgainGoesOn) {
  KESTREL_NEEDS_WIN32_STANDIN();
  frame.runAction(main, mainobject::kShowBox);
  standin::queueMessageBoxAnswer(IDRETRY);
  frame.runAction(photo, image::kGetFrame, {bare});
  EXPECT_EQ(standin::messageBoxCount(), 1);
  EXPECT_EQ(recorder.codes(), std::vector<int32_t>{kErrorWrongObject});
}

TEST_F(ErrorReportingTest, AbortAsksTheHostToEndAndShowsNoMoreBoxes) {
  KESTREL_NEEDS_WIN32_STANDIN();
  frame.runAction(main, mainobject::kShowBox);
  standin::queueMessageBoxAnswer(IDABORT);
  failThreeTimes();

  EXPECT_EQ(standin::messageBoxCount(), 1);
  EXPECT_EQ(recorder.errors().size(), 3u);
  MSG quit{};
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, UINT(WM_QUIT));
  EXPECT_EQ(quit.wParam, 1u);

  // Choosing again is a new start.
  frame.runAction(main, mainobject::kShowBox);
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});
  EXPECT_EQ(standin::messageBoxCount(), 2);
}

// ---- Trigger condition "Kestrel - On error" --------------------------------

class OnErrorTest : public ErrorReportingTest {
 protected:
  // An "On error" event of `holder` that keeps the error's code and line as a
  // point, then runs `more`.
  void keepErrorsOf(simhost::Object& holder, std::vector<simhost::ActionCall> more = {}) {
    std::vector<simhost::ActionCall> actions = {{&points,
                                                 collection::kAdd,
                                                 {simhost::Value::call(holder, mainobject::kErrorCode),
                                                  simhost::Value::call(holder, mainobject::kLineNumber)}}};
    actions.insert(actions.end(), more.begin(), more.end());
    frame.addEvent({simhost::Trigger::onCondition(holder, mainobject::kOnError), actions});
  }
  Rects keptErrors() const { return snapshotPoints(points).values; }
};

TEST_F(OnErrorTest, OnErrorRunsItsEventsWithTheErrorsValues) {
  frame.runAction(main, mainobject::kTriggerCondition);
  keepErrorsOf(main);
  failThreeTimes();
  const Rects expected = {{kErrorPictureNotLoaded, 0, 0, 0},
                          {kErrorCascadeNotLoaded, 0, 0, 0},
                          {kErrorPictureNotSaved, 0, 0, 0}};
  EXPECT_EQ(keptErrors(), expected);
  // Outside its events they give the last error reported.
  EXPECT_EQ(frame.evaluateExpression(main, mainobject::kErrorCode), kErrorPictureNotSaved);
  EXPECT_EQ(frame.evaluateExpression(main, mainobject::kLineNumber), 0);
}

TEST_F(OnErrorTest, KestrelsOwnErrorsGiveTheirLine) {
  frame.runAction(main, mainobject::kTriggerCondition);
  keepErrorsOf(main);
  frame.createObject(*plugins().image, "huge", 0, 0, 32767, 32767);
  ASSERT_EQ(recorder.errors().size(), 1u);
  const Rects expected = {{recorder.errors()[0].code, recorder.errors()[0].line, 0, 0}};
  EXPECT_EQ(keptErrors(), expected);
  EXPECT_LT(expected[0].x, 0);
  EXPECT_GT(expected[0].y, 0);
}

// An "On error" event whose action fails would raise itself without end: the
// error it raises reaches a listening host, and no policy.
TEST_F(OnErrorTest, AnErrorInAnOnErrorEventIsReportedOnceAndDoesNotRecurse) {
  frame.runAction(main, mainobject::kTriggerCondition);
  keepErrorsOf(main, {{&bare, image::kLoadImage, {scratch.path("also missing.png")}}});
  frame.runAction(photo, image::kSaveImage, {unsavable()});

  const Rects expected = {{kErrorPictureNotSaved, 0, 0, 0}};
  EXPECT_EQ(keptErrors(), expected);
  ASSERT_EQ(recorder.codes(), (std::vector<int32_t>{kErrorPictureNotSaved, kErrorPictureNotLoaded}));
  // The next error outside the event fires it again.
  frame.runAction(bare, image::kDrawRectangle, {0, 0, 1, 1, 0, 1});
  EXPECT_EQ(keptErrors().size(), 2u);
}

// ---- Which main object holds the policy -----------------------------------

TEST_F(OnErrorTest, TheMostRecentToChooseHoldsThePolicyThenTheOneBefore) {
  simhost::Object& second = newMain("second");
  const std::string firstLog = scratch.path("first.log");
  frame.runAction(main, mainobject::kLogToFile, {firstLog});
  frame.runAction(second, mainobject::kTriggerCondition);
  keepErrorsOf(second);
  keepErrorsOf(main);

  frame.runAction(bare, image::kLoadImage, {missingPhoto()});
  EXPECT_EQ(keptErrors().size(), 1u);
  EXPECT_FALSE(fs::exists(firstLog));

  // Choosing again makes the first the holder.
  frame.runAction(main, mainobject::kLogToFile, {firstLog});
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});
  EXPECT_EQ(keptErrors().size(), 1u);
  EXPECT_EQ(logLines(firstLog).size(), 1u);

  frame.runAction(second, mainobject::kTriggerCondition);
  frame.destroyObject(second);
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});
  EXPECT_EQ(keptErrors().size(), 1u);
  EXPECT_EQ(logLines(firstLog).size(), 2u);
}

// Silence chosen by the most recent holds over a policy chosen before, and
// once no main object holds one, errors reach no policy and no handler of the
// main plug-in's is left in.
TEST_F(ErrorReportingTest, SilenceWhenChosenAndWhenNoMainObjectHoldsAPolicy) {
  simhost::Object& second = newMain("second");
  const std::string log = scratch.path("errors.log");
  frame.runAction(main, mainobject::kLogToFile, {log});
  frame.runAction(second, mainobject::kDoNothing);
  failThreeTimes();
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(standin::messageBoxCount(), 0);
  EXPECT_EQ(recorder.errors().size(), 3u);

  frame.runAction(second, mainobject::kShowBox);
  frame.destroyObject(second);
  frame.destroyObject(main);
  void* userdata = nullptr;
  const CvErrorCallback installed = cvRedirectError(nullptr, nullptr, &userdata);
  cvRedirectError(installed, userdata, nullptr);
  EXPECT_EQ(userdata, &recorder);
  frame.runAction(bare, image::kLoadImage, {missingPhoto()});
  EXPECT_EQ(recorder.errors().size(), 4u);
  EXPECT_EQ(standin::messageBoxCount(), 0);
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace
}  // namespace kestrel::testing
