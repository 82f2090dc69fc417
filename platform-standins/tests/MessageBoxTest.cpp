// Headless message boxes and the thread's quit request.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <thread>

namespace {

TEST(MessageBoxTest, RecordsEachCallAndAnswersOk) {
  StandinClearMessageBoxes();
  // An arbitrary number stands for the window. The test only compares it with the recorded owner,
  // so no real window is needed.
  HWND owner = reinterpret_cast<HWND>(0x1230);
  EXPECT_EQ(MessageBoxA(owner, "first text", "first caption", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "second text", "second caption", MB_ICONWARNING), IDOK);
  EXPECT_EQ(StandinMessageBoxCount(), 2);
  // The "last" accessors describe the newest box alone: the second call, made without an owner,
  // has replaced the first one's 0x1230 with null.
  EXPECT_EQ(StandinLastMessageBoxOwner(), nullptr);
  EXPECT_STREQ(StandinLastMessageBoxText(), "second text");
  EXPECT_STREQ(StandinLastMessageBoxCaption(), "second caption");
  EXPECT_EQ(StandinLastMessageBoxType(), static_cast<UINT>(MB_ICONWARNING));

  // Null arguments are recorded as what a user would see: no text becomes an empty string, no
  // caption becomes "Error", the title MessageBox uses by default.
  MessageBoxA(owner, nullptr, nullptr, MB_OK);
  EXPECT_EQ(StandinLastMessageBoxOwner(), owner);
  EXPECT_STREQ(StandinLastMessageBoxText(), "");
  EXPECT_STREQ(StandinLastMessageBoxCaption(), "Error");

  StandinClearMessageBoxes();
  EXPECT_EQ(StandinMessageBoxCount(), 0);
  EXPECT_STREQ(StandinLastMessageBoxText(), "");
}

TEST(MessageBoxTest, WithoutAQueuedAnswerTheDefaultButtonAnswers) {
  // Each type combines a button set, an optional default button and sometimes icon or modality
  // flags; only the first two decide the answer. MB_ABORTRETRYIGNORE with MB_DEFBUTTON2 picks the
  // second of abort, retry and ignore, hence IDRETRY.
  const struct {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONERROR | MB_TASKMODAL, IDIGNORE},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_RETRYCANCEL, IDRETRY},
      // A default the box does not have falls back to its first button.
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
      {MB_OK | 0x300, IDOK},
  };
  // An answer still queued from elsewhere would be used before the default button, so the queue
  // has to be empty here.
  StandinClearMessageBoxes();
  for (const auto& one : cases) {
    SCOPED_TRACE("type 0x" + std::to_string(one.type));
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", one.type), one.answer);
    EXPECT_EQ(StandinLastMessageBoxType(), one.type);
  }
}

TEST(MessageBoxTest, QueuedAnswersAnswerOneBoxEachInOrder) {
  StandinClearMessageBoxes();
  // All boxes below default to their third button, IDIGNORE. IDRETRY and IDABORT can therefore
  // only come from the queue, and the third box shows that it has run empty.
  StandinQueueMessageBoxAnswer(IDRETRY);
  StandinQueueMessageBoxAnswer(IDABORT);
  EXPECT_EQ(MessageBoxA(nullptr, "1", "c", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDRETRY);
  EXPECT_EQ(MessageBoxA(nullptr, "2", "c", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDABORT);
  EXPECT_EQ(MessageBoxA(nullptr, "3", "c", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
  EXPECT_EQ(StandinMessageBoxCount(), 3);

  // Clearing drops queued answers along with the records: box 4 gets its default, not this
  // IDRETRY.
  StandinQueueMessageBoxAnswer(IDRETRY);
  StandinClearMessageBoxes();
  EXPECT_EQ(MessageBoxA(nullptr, "4", "c", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
}

// The host that answers: each box without a queued answer, with its texts
// and type, until it stops answering.
TEST(MessageBoxTest, AnAnswererAnswersTheBoxesNoQueuedAnswerAnswers) {
  StandinClearMessageBoxes();
  // The strings copy what the callback receives, so the checks at the end do not depend on its
  // pointers staying valid.
  struct Asked {
    std::string text, caption;
    UINT type;
  };
  std::vector<Asked> asked;
  // The lambda captures nothing, so that it converts to a plain function pointer; the vector
  // reaches it through the data argument instead.
  StandinAnswerMessageBoxesWith(
      [](const char* text, const char* caption, UINT type, void* data) {
        static_cast<std::vector<Asked>*>(data)->push_back({text, caption, type});
        return IDABORT;
      },
      &asked);
  StandinQueueMessageBoxAnswer(IDRETRY);
  EXPECT_EQ(MessageBoxA(nullptr, "queued", "c", MB_ABORTRETRYIGNORE), IDRETRY);
  EXPECT_EQ(MessageBoxA(nullptr, "asked", nullptr, MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDABORT);
  // A null callback removes the answerer, and the next box falls back to its default button. It
  // also keeps later boxes from writing to the local vector.
  StandinAnswerMessageBoxesWith(nullptr, nullptr);
  EXPECT_EQ(MessageBoxA(nullptr, "default", "c", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
  // Just one of the three boxes reached the callback: the queue took the first, and the third came
  // after its removal. The caption had already been turned from null into "Error" by then.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "asked");
  EXPECT_EQ(asked[0].caption, "Error");
  EXPECT_EQ(asked[0].type, UINT(MB_ABORTRETRYIGNORE | MB_DEFBUTTON3));
  EXPECT_EQ(StandinMessageBoxCount(), 3);
}

TEST(MessageQueueTest, AQuitRequestIsReadOnceWithItsExitCode) {
  MSG message{};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));

  PostQuitMessage(3);
  // Looking without removing leaves it waiting; a range without WM_QUIT
  // does not see it.
  EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, UINT(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
  // WM_QUIT is 0x12, below this range, so even PM_REMOVE leaves the request waiting for the next
  // call.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0x100, 0x200, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));

  // The last request counts.
  PostQuitMessage(1);
  // A second request replaces the first instead of queueing behind it: one read gives 2, and the
  // next finds nothing.
  PostQuitMessage(2);
  EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueueTest, EachThreadHasItsOwnQueue) {
  PostQuitMessage(4);
  // Starting from true makes the check fail unless the other thread really ran and found its queue
  // empty.
  bool otherSawIt = true;
  std::thread other([&] {
    MSG message{};
    otherSawIt = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
  });
  // The join has to come before the check, since the other thread writes the variable through a
  // reference.
  other.join();
  EXPECT_FALSE(otherSawIt);
  MSG message{};
  // Reading the request here proves that it stayed with the posting thread, and removes it so that
  // no later test on this thread meets it.
  EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
