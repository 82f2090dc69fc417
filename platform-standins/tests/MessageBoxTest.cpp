#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

namespace {

TEST(MessageBoxTest, RecordsEachCallAndAnswersOk) {
  // The record is shared by the whole program, so earlier calls must not count here.
  StandinClearMessageBoxes();
  HWND owner = reinterpret_cast<HWND>(0x1230);
  EXPECT_EQ(MessageBoxA(owner, "first text", "first caption", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "second text", "second caption", MB_ICONWARNING), IDOK);
  EXPECT_EQ(StandinMessageBoxCount(), 2);
  EXPECT_EQ(StandinLastMessageBoxOwner(), nullptr);
  EXPECT_STREQ(StandinLastMessageBoxText(), "second text");
  EXPECT_STREQ(StandinLastMessageBoxCaption(), "second caption");
  EXPECT_EQ(StandinLastMessageBoxType(), static_cast<UINT>(MB_ICONWARNING));

  // A null text is recorded as an empty string, while a null caption becomes "Error".
  MessageBoxA(owner, nullptr, nullptr, MB_OK);
  EXPECT_EQ(StandinLastMessageBoxOwner(), owner);
  EXPECT_STREQ(StandinLastMessageBoxText(), "");
  EXPECT_STREQ(StandinLastMessageBoxCaption(), "Error");

  StandinClearMessageBoxes();
  EXPECT_EQ(StandinMessageBoxCount(), 0);
  EXPECT_STREQ(StandinLastMessageBoxText(), "");
}

}  // namespace
