/*
 * Checks menus built by hand and menus loaded from a resource: order, ids, states, texts,
 * sub-menus and lifetime. The fixture builds a bar with two sub-menus and compares the count of
 * live menus after destroying the bar, which owns them. Items are reached by position within one
 * menu, or by command id, which also searches the sub-menus. The remaining tests pass destroyed
 * handles and refused items, and the last one builds the same kind of menu from a module's
 * template.
 */
#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <string>
#include <vector>

#include "NamedCases.h"

namespace {

using kestrel::testing::named_cases::operator<<;

// The value -1 as a UINT, which GetMenuItemID and GetMenuState return when there is no such item.
// GetMenuItemID also returns it for an item that opens a sub-menu.
constexpr UINT kNone = 0xFFFFFFFF;

// A failed lookup has length 0 and so gives an empty string, the same as a separator.
std::string menuString(HMENU menu, UINT item, UINT flags) {
  char text[64];
  int length = GetMenuStringA(menu, item, text, sizeof text, flags);
  return std::string(text, static_cast<size_t>(length));
}

// File ( Open 101 | separator | Exit 102 grayed ) | Help 200 checked | View ( Zoom 301 disabled )
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    liveBefore = StandinLiveMenuCount();
    bar = CreateMenu();
    file = CreatePopupMenu();
    view = CreatePopupMenu();
    // Assertions here stop the test body from running on a half-built menu.
    ASSERT_TRUE(AppendMenuA(file, MF_STRING, 101, "&Open"));
    ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "E&xit"));
    ASSERT_TRUE(AppendMenuA(view, MF_STRING | MF_DISABLED, 301, "Zoom"));
    // For a popup the id parameter carries the sub-menu's handle. From here on the bar owns file
    // and destroys it along with itself.
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
    ASSERT_TRUE(AppendMenuA(bar, MF_STRING | MF_CHECKED, 200, "&Help"));
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View"));
  }
  void TearDown() override {
    // The result is not checked, because some tests have already destroyed the bar.
    DestroyMenu(bar);
    EXPECT_EQ(StandinLiveMenuCount(), liveBefore) << "menus leaked";
  }

  int liveBefore = 0;
  HMENU bar = nullptr, file = nullptr, view = nullptr;
};

TEST_F(MenuTest, ItemsKeepTheirOrderIdsAndSubMenus) {
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(bar, 0), kNone);  // opens a sub-menu
  EXPECT_EQ(GetMenuItemID(bar, 1), 200u);
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuItemID(file, 1), 0u);  // the separator's id
  EXPECT_EQ(GetMenuItemID(file, 2), 102u);
  // One past the last item and a negative position both have to be treated as missing.
  EXPECT_EQ(GetMenuItemID(file, 3), kNone);
  EXPECT_EQ(GetMenuItemID(file, -1), kNone);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
  EXPECT_EQ(GetSubMenu(bar, 2), view);
  EXPECT_EQ(menuString(bar, 0, MF_BYPOSITION), "&File");
  EXPECT_EQ(menuString(bar, 2, MF_BYPOSITION), "&View");
  EXPECT_EQ(menuString(file, 1, MF_BYPOSITION), "");
}

struct StateCase {
  const char* name;
  bool inBar;
  UINT position;
  // For a sub-menu the low byte holds the flags and the next byte the number of its items. For an
  // ordinary item it is the flags alone.
  UINT state;
};

// Takes the parameter through WithParamInterface because MenuTest already derives from Test;
// TestWithParam would bring in a second Test base.
class MenuStateTest : public MenuTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStateTest, StateHoldsTheFlagsAndASubMenusItemCount) {
  const StateCase& c = GetParam();
  EXPECT_EQ(GetMenuState(c.inBar ? bar : file, c.position, MF_BYPOSITION), c.state);
}

// File has three items, so its state is 3 << 8 | MF_POPUP = 0x310, and View with one item gives
// 0x110. MF_STRING is 0, so Open has no flag set at all.
INSTANTIATE_TEST_SUITE_P(
    Items, MenuStateTest,
    ::testing::Values(StateCase{"File", true, 0, 3u << 8 | MF_POPUP}, StateCase{"Help", true, 1, MF_CHECKED},
                      StateCase{"View", true, 2, 1u << 8 | MF_POPUP}, StateCase{"Open", false, 0, MF_STRING},
                      StateCase{"Separator", false, 1, MF_SEPARATOR}, StateCase{"Exit", false, 2, MF_GRAYED},
                      StateCase{"PastTheEnd", false, 3, kNone}),
    kestrel::testing::named_cases::byName<StateCase>);

// By command, the search goes into the sub-menus.
TEST_F(MenuTest, ByCommandFindsItemsInSubMenus) {
  EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(bar, 301, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  // An id found in neither the bar nor its sub-menus is missing.
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), kNone);
  EXPECT_EQ(menuString(bar, 101, MF_BYCOMMAND), "&Open");
  EXPECT_EQ(menuString(bar, 200, MF_BYCOMMAND), "&Help");
  EXPECT_EQ(menuString(bar, 999, MF_BYCOMMAND), "");
}

// The result is the number of characters copied, without the terminator, except that size 0 asks
// for the full length.
struct CutCase {
  const char* name;
  int bufferSize;
  const char* text;
  int result;
};

class MenuStringCutTest : public MenuTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(MenuStringCutTest, CopiesAtMostBufferSizeMinusOne) {
  const CutCase& c = GetParam();
  // One byte more than the function is told about, filled with a marker that must survive the
  // call.
  std::vector<char> buffer(static_cast<size_t>(c.bufferSize) + 1, '#');
  EXPECT_EQ(GetMenuStringA(file, 2, buffer.data(), c.bufferSize, MF_BYPOSITION), c.result);
  // With size 0 nothing is written, not even a terminator, so there is no string to compare.
  if (c.bufferSize > 0) {
    EXPECT_STREQ(buffer.data(), c.text);
  }
  EXPECT_EQ(buffer[static_cast<size_t>(c.bufferSize)], '#') << "wrote past the buffer";
}

// The text has 5 characters, counting the ampersand. Size 6 holds it with its terminator, size 5
// cuts it to 4 characters, and size 1 leaves room for the terminator alone.
INSTANTIATE_TEST_SUITE_P(Sizes, MenuStringCutTest,
                         ::testing::Values(CutCase{"Roomy", 64, "E&xit", 5}, CutCase{"JustFitting", 6, "E&xit", 5},
                                           CutCase{"OneShort", 5, "E&xi", 4}, CutCase{"OneCharacter", 2, "E", 1},
                                           CutCase{"OnlyTheTerminator", 1, "", 0},
                                           CutCase{"SizeZeroGivesTheLength", 0, "", 5}),
                         kestrel::testing::named_cases::byName<CutCase>);

TEST_F(MenuTest, NullBufferGivesTheLength) {
  EXPECT_EQ(GetMenuStringA(file, 0, nullptr, 0, MF_BYPOSITION), 5);
  // With a null buffer the size of 10 is ignored. The item sits in the File sub-menu, so the
  // search by command applies to length queries as well.
  EXPECT_EQ(GetMenuStringA(bar, 102, nullptr, 10, MF_BYCOMMAND), 5);
}

TEST_F(MenuTest, DestroyingTheBarDestroysItsSubMenus) {
  EXPECT_EQ(StandinLiveMenuCount(), liveBefore + 3);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(StandinLiveMenuCount(), liveBefore);
  // The sub-menus went with the bar, so their handles are dead too, and -1 tells this apart from
  // an empty menu, which has 0 items.
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(GetMenuItemCount(view), -1);
  EXPECT_FALSE(DestroyMenu(bar));
}

// A sub-menu destroyed on its own leaves its parent's entry without items.
TEST_F(MenuTest, SubMenuDestroyedFirstIsSkippedLater) {
  EXPECT_TRUE(DestroyMenu(view));
  // The entry keeps its popup flag, but the item count in the next byte is now 0.
  EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION), static_cast<UINT>(MF_POPUP));
  // The bar and File are left. TearDown then destroys the bar, which has to pass over the dead
  // handle still stored in its entry.
  EXPECT_EQ(StandinLiveMenuCount(), liveBefore + 2);
}

TEST_F(MenuTest, DestroyedHandleFailsEverywhereAsWindowsDoes) {
  // Destroys file indirectly, so the checks below cover a handle that was never passed to
  // DestroyMenu itself.
  DestroyMenu(bar);
  EXPECT_EQ(GetMenuItemCount(file), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(GetMenuItemID(file, 0), kNone);
  EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), kNone);
  EXPECT_EQ(GetSubMenu(bar, 0), nullptr);
  char text[8] = "keep";
  EXPECT_EQ(GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION), 0);
  // On failure the caller's buffer stays as it was, unlike a successful copy of an empty text.
  EXPECT_STREQ(text, "keep");
  EXPECT_FALSE(AppendMenuA(file, MF_STRING, 1, "late"));
  EXPECT_FALSE(AppendMenuA(bar, MF_STRING, 1, "late"));
  EXPECT_EQ(GetMenuItemCount(nullptr), -1);
}

TEST_F(MenuTest, AppendRefusesLoopsDeadSubMenusAndUnsupportedKinds) {
  // File is already inside the bar, so adding the bar to it would close a circle, and a search by
  // command or a destroy that walks down the sub-menus would never end.
  EXPECT_FALSE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), "loop"));
  EXPECT_FALSE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "itself"));
  // An arbitrary number that is no menu handle has to be refused when the item is added, not later
  // when it is used.
  EXPECT_FALSE(AppendMenuA(file, MF_POPUP, 0x7777, "not a menu"));
  EXPECT_FALSE(AppendMenuA(file, 0x00000004 /* MF_BITMAP */, 5, "bitmap"));
  // None of the refused calls may leave a partial item behind.
  EXPECT_EQ(GetMenuItemCount(file), 3);
}

// ---- menus from a MENU resource ---------------------------------------

TEST(LoadMenuTest, BuildsTheMenusOfTheTemplate) {
  // There is no fixture here, so the test takes its own count to compare at the end.
  int liveBefore = StandinLiveMenuCount();
  HMODULE module = LoadLibraryA("loader-test-module.mfx");
  ASSERT_NE(module, nullptr) << StandinLastLoaderError();
  HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(30));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(menuString(menu, 0, MF_BYPOSITION), "&File");
  // Same layout as the bar built by hand above: three items in the sub-menu give the 3 in the
  // second byte.
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), 3u << 8 | MF_POPUP);
  EXPECT_EQ(menuString(menu, 1, MF_BYPOSITION), "&Help");
  EXPECT_EQ(GetMenuItemID(menu, 1), 200u);
  // The help flag from the template is kept in the state next to the check mark.
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED | MF_HELP));

  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(menuString(file, 0, MF_BYPOSITION), "&Open");
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuItemID(file, 2), 102u);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));

  // The module has no menu with this id, so loading fails and creates nothing.
  EXPECT_EQ(LoadMenuA(module, MAKEINTRESOURCEA(31)), nullptr);
  // Destroying the loaded menu also destroys the sub-menus built from the template, as the count
  // below confirms.
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(StandinLiveMenuCount(), liveBefore);
  FreeLibrary(module);
}

}  // namespace
