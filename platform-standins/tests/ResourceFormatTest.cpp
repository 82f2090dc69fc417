// The bytes windres makes of each form of .rc statement, as a module carries
// them and FindResourceA hands them out: what the functions reading
// resources, and the host, take them to be.
#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <cstdint>
#include <vector>

#include "NamedCases.h"
#include "kestrel-testing/ModuleResources.h"

namespace {

using kestrel::testing::resourceBytes;
using kestrel::testing::named_cases::operator<<;

class FormatsModuleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { module_ = LoadLibraryA("resource-formats-test-module.mfx"); }
  static void TearDownTestSuite() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << StandinLastLoaderError(); }
  static HMODULE module_;
};

HMODULE FormatsModuleTest::module_ = nullptr;

struct DataCase {
  const char* name;
  int id;
  std::vector<uint8_t> bytes;
};

class RcDataTest : public FormatsModuleTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(RcDataTest, HoldsItemsLittleEndian) {
  EXPECT_EQ(resourceBytes(module_, MAKEINTRESOURCEA(GetParam().id), RT_RCDATA), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RcDataTest,
                         ::testing::Values(DataCase{"Words", 1, {0x16, 0x25, 0x08, 0x59}},
                                           DataCase{"Dword", 2, {1, 0, 0, 0}}, DataCase{"NarrowString", 3, {'A', 'B'}},
                                           DataCase{"WideString", 4, {'A', 0, 0x3A, 0x26}},
                                           DataCase{"Escapes", 5, {'\t', '\\', '"'}},
                                           DataCase{"Expression", 6, {21, 0}}, DataCase{"Negative", 7, {0xFF, 0xFF}},
                                           DataCase{"LongExpression", 8, {3, 0, 0, 0}}),
                         kestrel::testing::named_cases::byName<DataCase>);

TEST_F(FormatsModuleTest, MenuIsTheStandardTemplate) {
  EXPECT_EQ(resourceBytes(module_, MAKEINTRESOURCEA(1), RT_MENU),
            (std::vector<uint8_t>{
                0,    0, 0,   0,                // version 0, no extra header
                0x10, 0, 'F', 0, 0,   0,        // MF_POPUP "F"
                0x01, 0, 5,   0, 'O', 0, 0, 0,  // MF_GRAYED, id 5, "O"
                0x80, 0, 0,   0, 0,   0,        // separator, last of its level
                0x80, 0, 6,   0, 'H', 0, 0, 0,  // id 6, "H", last of the menu
            }));
}

TEST_F(FormatsModuleTest, StringsAreGroupedInBundlesOfSixteen) {
  // Strings 0 to 15, then 16 to 31: sixteen lengths each, and the texts.
  EXPECT_EQ(resourceBytes(module_, MAKEINTRESOURCEA(1), RT_STRING).size(), 16u * 2 + 2);
  EXPECT_EQ(resourceBytes(module_, MAKEINTRESOURCEA(2), RT_STRING).size(), 16u * 2 + 4);
  EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCEA(3), RT_STRING), nullptr);
  char text[8];
  EXPECT_EQ(LoadStringA(module_, 17, text, sizeof text), 2);
  EXPECT_STREQ(text, "bc");
}

TEST_F(FormatsModuleTest, IdentifiersNameResourcesAndTypes) {
  EXPECT_EQ(resourceBytes(module_, "ICON_DATA", RT_RCDATA), (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(resourceBytes(module_, MAKEINTRESOURCEA(3), "CUSTOM"), (std::vector<uint8_t>{2, 0}));
  EXPECT_EQ(resourceBytes(module_, MAKEINTRESOURCEA(3), "custom"), (std::vector<uint8_t>{2, 0}));
}

}  // namespace
