/*
 * Feeds short resource scripts to the resource compiler as text and checks either the exact error
 * message or the bytes of the compiled resources. The helpers wrap rc::compile so that a case
 * needs only its input and the expected result. The expected bytes are written out by hand, which
 * fixes the binary layout of raw data, menus and string bundles, and not just that the compiler
 * accepts its input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Compiler.h"
#include "NamedCases.h"

namespace {

using named_cases::operator<<;

// Compiles .rc text as the preprocessor would hand it over; files it names
// are looked for in a folder that does not exist.
rc::Compilation compile(const std::string& text) {
  // The folder is part of the expected message for a missing file, so changing it breaks that
  // case.
  rc::FileFinder files({"/nonexistent"});
  return rc::compile(text, "test.rc", files);
}

// Only rc::RcError is turned into text; another exception would fail the test. Input that compiles
// gives "no error", which then shows up in the comparison as a readable mismatch.
std::string errorOf(const std::string& text) {
  try {
    compile(text);
  } catch (const rc::RcError& error) {
    return error.what();
  }
  return "no error";
}

// Any number of resources other than one gives an empty vector, so the comparison with the
// expected bytes fails without reading a missing element.
std::vector<uint8_t> onlyData(const std::string& text) {
  rc::Compilation compilation = compile(text);
  return compilation.resources.size() == 1 ? compilation.resources[0].data : std::vector<uint8_t>{};
}

// A script and the complete message it must give, with file name and line.
struct ErrorCase {
  const char* name;
  const char* text;
  const char* message;
};

class RcErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RcErrorTest, NamesFileLineAndWhatWasExpected) { EXPECT_EQ(errorOf(GetParam().text), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RcErrorTest,
    ::testing::Values(
        ErrorCase{"StringWithoutText", "STRINGTABLE\nBEGIN\n  1\nEND\n",
                  "test.rc:4: error: expected the text of string 1, found 'END'"},
        ErrorCase{"EmptyMenu", "1 MENU\nBEGIN\nEND\n", "test.rc:3: error: a menu needs at least one item"},
        ErrorCase{"MenuItemWithoutId", "1 MENU { MENUITEM \"Open\" }",
                  "test.rc:1: error: expected ',' between the item's text and its id, found '}'"},
        ErrorCase{"UnsupportedType", "\n1 DIALOG 0, 0, 10, 10\n",
                  "test.rc:2: error: the resource type DIALOG is not supported (BITMAP, MENU, RCDATA, STRINGTABLE, "
                  "VERSIONINFO and user-defined types are)"},
        ErrorCase{"MissingBitmap", "7 BITMAP \"missing.bmp\"",
                  "test.rc:1: error: cannot find the file \"missing.bmp\" (looked in /nonexistent)"},
        ErrorCase{"UnclosedData", "1 RCDATA BEGIN 1, 2",
                  "test.rc:1: error: expected a string, a number or END in the data, found the end of the file"},
        ErrorCase{"VersionWithoutBlock", "1 VERSIONINFO FILEVERSION 1,2 VALUE",
                  "test.rc:1: error: expected FILEVERSION, PRODUCTVERSION, FILEFLAGSMASK, FILEFLAGS, FILEOS, "
                  "FILETYPE, FILESUBTYPE or BEGIN, found 'VALUE'"},
        ErrorCase{"UnterminatedString", "STRINGTABLE { 1 \"open\n}", "test.rc:1: error: unterminated string"},
        ErrorCase{"IdTooLarge", "70000 RCDATA { 1 }", "test.rc:1: error: a resource id must fit in 16 bits"},
        ErrorCase{"DuplicateResource", "5 RCDATA { 1 }\n5 RCDATA { 2 }",
                  "test.rc:2: error: resource 5 of type 10 is defined twice (first at test.rc:1)"},
        // Line markers of the preprocessor point into the included file.
        ErrorCase{"InIncludedFile",
                  "# 1 \"main.rc\"\n# 1 \"template.rc\" 1\nSTRINGTABLE {\n 1 \"a\"\n 1 \"b\" }\n# 3 \"main.rc\" 2\n",
                  "template.rc:3: error: string 1 is defined twice"},
        ErrorCase{"AfterIncludedFile", "# 1 \"main.rc\"\n# 1 \"template.rc\" 1\n\n# 3 \"main.rc\" 2\n4 ICON",
                  "main.rc:3: error: the resource type ICON is not supported (BITMAP, MENU, RCDATA, STRINGTABLE, "
                  "VERSIONINFO and user-defined types are)"}),
    named_cases::byName<ErrorCase>);

// The items as written between BEGIN and END, and the bytes they must become.
struct DataCase {
  const char* name;
  const char* items;
  std::vector<uint8_t> bytes;
};

class RcDataTest : public ::testing::TestWithParam<DataCase> {};

// As windres: bare numbers are WORDs, L-suffixed ones DWORDs, strings have no
// terminator.
TEST_P(RcDataTest, WritesItemsLittleEndian) {
  EXPECT_EQ(onlyData(std::string("1 RCDATA BEGIN ") + GetParam().items + " END"), GetParam().bytes);
}

// Low bytes come first, so 0x2516 becomes 16 25. The wide string holds two 16-bit units, 41 00 for
// A and 3A 26 for the escape. (2 + 3) * 4 | 1 is 20 | 1, or 21, still a WORD, while a single L in
// 1 + 2L makes the whole sum a DWORD. A doubled quote inside a string stands for one quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, RcDataTest,
    ::testing::Values(DataCase{"Words", "0x2516, 0x5908", {0x16, 0x25, 0x08, 0x59}},
                      DataCase{"Dword", "1L", {1, 0, 0, 0}},
                      DataCase{"NarrowString", "\"AB\"", {'A', 'B'}},
                      DataCase{"WideString", "L\"A\\x263A\"", {'A', 0, 0x3A, 0x26}},
                      DataCase{"Escapes", "\"\\t\\\\\"\"\"", {'\t', '\\', '"'}},
                      DataCase{"Expression", "(2 + 3) * 4 | 1", {21, 0}},
                      DataCase{"Negative", "-1", {0xFF, 0xFF}},
                      DataCase{"LongExpression", "1 + 2L", {3, 0, 0, 0}},
                      DataCase{"WithoutCommas", "1 2", {1, 0, 2, 0}}),
    named_cases::byName<DataCase>);

TEST(RcMenuTest, WritesTheStandardTemplate) {
  std::vector<uint8_t> data = onlyData(
      "1 MENU { POPUP \"F\" { MENUITEM \"O\", 5, GRAYED\n MENUITEM SEPARATOR } MENUITEM \"H\", 6 }");
  // Texts are 16-bit characters with a terminator. An entry that opens a sub-menu has no id, so
  // its text follows the flags directly. The bit 0x80 closes a level: the separator ends the popup
  // and "H" ends the menu, while the popup entry lacks it because "H" still follows.
  EXPECT_EQ(data, (std::vector<uint8_t>{
                      0, 0, 0, 0,                    // version 0, no extra header
                      0x10, 0, 'F', 0, 0, 0,         // MF_POPUP "F"
                      0x01, 0, 5, 0, 'O', 0, 0, 0,   // MF_GRAYED, id 5, "O"
                      0x80, 0, 0, 0, 0, 0,           // separator, last of its level
                      0x80, 0, 6, 0, 'H', 0, 0, 0,   // id 6, "H", last of the menu
                  }));
}

TEST(RcStringTableTest, GroupsStringsInBundlesOfSixteen) {
  // The comma between id and text may be left out, so both forms are used.
  rc::Compilation compilation = compile("STRINGTABLE { 1 \"a\" 17, \"bc\" }");
  ASSERT_EQ(compilation.resources.size(), 2u);
  // A bundle's id is the string id divided by 16, plus 1: string 1 goes to bundle 1 and string 17
  // to bundle 2.
  EXPECT_EQ(compilation.resources[0].name.id, 1);  // strings 0 to 15
  EXPECT_EQ(compilation.resources[1].name.id, 2);  // strings 16 to 31
  // Each of the 16 places takes a 2-byte length, even when it is empty, and "bc" adds two 16-bit
  // characters: 32 + 4 = 36 bytes, with no terminator.
  EXPECT_EQ(compilation.resources[1].data.size(), 16u * 2 + 4);
}

TEST(RcNameTest, IdentifiersNameResourcesInUpperCase) {
  // The first resource has a word as its name and the second has one as its type. Both are put in
  // upper case, while the number 3 stays a numeric id.
  rc::Compilation compilation = compile("icon_data RCDATA { 1 }\n3 custom { 2 }");
  ASSERT_EQ(compilation.resources.size(), 2u);
  EXPECT_EQ(compilation.resources[0].name.name, "ICON_DATA");
  EXPECT_EQ(compilation.resources[1].type.name, "CUSTOM");
  EXPECT_EQ(compilation.resources[1].name.id, 3);
}

}  // namespace
