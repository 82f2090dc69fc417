/*
 * Checks the loader's string and resource functions against two module files and the test program
 * itself. A fixture loads its module anew for each test, stops the test with the loader's error if
 * that fails, and frees the module afterwards. The tests call the Windows functions directly or
 * through helpers that return a resource's bytes or a string, then compare the results with
 * literal values. Bitmap headers and version trees are first decoded from those bytes.
 */
#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "NamedCases.h"
#include "TestBitmaps.h"
#include "kestrel-testing/ModuleResources.h"
#include "kestrel-testing/VersionTree.h"

namespace {

using kestrel::testing::loadString;
using kestrel::testing::resourceBytes;
using kestrel::testing::named_cases::operator<<;
namespace version_tree = kestrel::testing::version_tree;

// A loaded module, freed at the end of the test.
class Module {
 public:
  // A failed load leaves the handle null without a report, so whoever creates the object has to
  // check get().
  explicit Module(const char* fileName) : handle_(LoadLibraryA(fileName)) {}
  ~Module() {
    if (handle_) FreeLibrary(handle_);
  }
  // A copy would hold the same handle and free it a second time for a single load.
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  HMODULE get() const { return handle_; }

 private:
  HMODULE handle_;
};

// A resource shorter than the header gives an all-zero header, so the caller's comparisons fail
// instead of the copy reading past the end.
BITMAPINFOHEADER bitmapHeader(HMODULE module, int id) {
  BITMAPINFOHEADER header{};
  std::vector<BYTE> bytes = resourceBytes(module, MAKEINTRESOURCEA(id), RT_BITMAP);
  if (bytes.size() >= sizeof header) std::memcpy(&header, bytes.data(), sizeof header);
  return header;
}

// The module is loaded when the fixture object is built, before SetUp runs. A fatal failure in
// SetUp keeps the test body from running with a null handle.
class LoaderModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module.get(), nullptr) << StandinLastLoaderError(); }
  Module module{"loader-test-module.mfx"};
};

// bufferSize is the size passed to LoadStringA and includes the terminator; text is the expected
// result, empty also for a string that does not exist.
struct StringCase {
  const char* name;
  UINT id;
  int bufferSize;
  const char* text;
};

class LoadStringTest : public LoaderModuleTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(LoadStringTest, CopiesAtMostBufferSizeMinusOneAndTerminates) {
  const StringCase& c = GetParam();
  // One byte more than the function is told of, all '#'. With bufferSize 4 the vector has five
  // bytes: "fir" and its terminator fill 0 to 3, and byte 4 must still be '#'.
  std::vector<char> buffer(static_cast<size_t>(c.bufferSize) + 1, '#');
  int length = LoadStringA(module.get(), c.id, buffer.data(), c.bufferSize);
  EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
  EXPECT_STREQ(buffer.data(), c.text);
  EXPECT_EQ(buffer[static_cast<size_t>(c.bufferSize)], '#') << "wrote past the buffer";
}

// A string's bundle is id / 16 + 1, so 15 is in bundle 1 and 16 in bundle 2. Id 2 is missing from
// a bundle that exists, while 999 would need bundle 63, which does not; both must give length 0
// and an empty text.
INSTANTIATE_TEST_SUITE_P(Strings, LoadStringTest,
                         ::testing::Values(StringCase{"First", 1, 64, "first"},
                                           StringCase{"LastOfABundle", 15, 64, "last of the first bundle"},
                                           StringCase{"FirstOfTheNextBundle", 16, 64, "first of the second bundle"},
                                           StringCase{"CutToTheBuffer", 1, 4, "fir"},
                                           StringCase{"JustFitting", 1, 6, "first"},
                                           StringCase{"OnlyRoomForTheTerminator", 1, 1, ""},
                                           StringCase{"CodePage1252", 100, 64, "caf\xE9 \x93quoted\x94"},
                                           StringCase{"NotInCodePage1252", 101, 64, "smile ?"},
                                           StringCase{"DoubledQuotes", 102, 64, "a \"quoted\" word"},
                                           StringCase{"MissingFromItsBundle", 2, 64, ""},
                                           StringCase{"InNoBundle", 999, 64, ""}),
                         kestrel::testing::named_cases::byName<StringCase>);

TEST_F(LoaderModuleTest, LoadStringWithoutBufferLoadsNothing) {
  EXPECT_EQ(LoadStringA(module.get(), 1, nullptr, 10), 0);
  // With size 0 there is no room even for a terminator, so the old text must stay whole; size 1 in
  // the cases above does write one.
  char text[4] = "abc";
  EXPECT_EQ(LoadStringA(module.get(), 1, text, 0), 0);
  EXPECT_STREQ(text, "abc");
}

TEST_F(LoaderModuleTest, StringBundlesHoldSixteenCountedStrings) {
  std::vector<BYTE> bundle = resourceBytes(module.get(), MAKEINTRESOURCEA(1), RT_STRING);
  // Entries 0 to 15: lengths and UTF-16 text without terminators.
  size_t expected = 16 * 2 + 2 * (std::strlen("first") + std::strlen("last of the first bundle"));
  // 32 bytes of lengths and 2 * (5 + 24) of text make 90; the fourteen missing strings add only
  // their zero lengths.
  EXPECT_EQ(bundle.size(), expected);
  ASSERT_GE(bundle.size(), 4u);
  // Each length is a little-endian word: bytes 5, 0 give 5.
  EXPECT_EQ(bundle[0] | bundle[1] << 8, 0);  // string 0 is missing
  EXPECT_EQ(bundle[2] | bundle[3] << 8, 5);  // string 1, "first"
}

TEST_F(LoaderModuleTest, RcDataKeepsBytesWordsAndDwordsInOrder) {
  std::vector<BYTE> data = resourceBytes(module.get(), MAKEINTRESOURCEA(20), RT_RCDATA);
  EXPECT_EQ(data, (std::vector<BYTE>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0}));
}

TEST_F(LoaderModuleTest, NamedResourcesAreFoundByNameInAnyCaseAndIdsByNumberSign) {
  EXPECT_EQ(resourceBytes(module.get(), "named", RT_RCDATA), (std::vector<BYTE>{1, 0}));
  EXPECT_EQ(resourceBytes(module.get(), "NAMED", RT_RCDATA), (std::vector<BYTE>{1, 0}));
  // "#20" is the text form of the integer id 20, so it finds the ten bytes of the test above.
  EXPECT_EQ(resourceBytes(module.get(), "#20", RT_RCDATA).size(), 10u);
}

TEST_F(LoaderModuleTest, MissingResourcesSayWhatIsMissing) {
  // Each error code is read directly after its call, before the next lookup can replace it. The
  // first lookup fails on the id within an existing type, the second on the type itself.
  EXPECT_EQ(FindResourceA(module.get(), MAKEINTRESOURCEA(21), RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResourceA(module.get(), MAKEINTRESOURCEA(20), RT_VERSION), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCEA(20), RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(LoaderModuleTest, ResourceHandleOfAnotherModuleIsRefused) {
  Module other("template-test-module.mfx");
  HRSRC foreign = FindResourceA(other.get(), MAKEINTRESOURCEA(200), RT_RCDATA);
  // A null handle could also make both calls below fail, which would prove nothing about the
  // module check.
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(LoadResource(module.get(), foreign), nullptr);
  EXPECT_EQ(SizeofResource(module.get(), foreign), 0u);
}

TEST_F(LoaderModuleTest, BitmapsAreTheFilesWithoutTheirFileHeader) {
  BITMAPINFOHEADER indexed = bitmapHeader(module.get(), 10);
  EXPECT_EQ(indexed.biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(indexed.biWidth, kestrel::testing::bitmaps::kIndexedWidth);
  EXPECT_EQ(indexed.biHeight, kestrel::testing::bitmaps::kIndexedHeight);
  EXPECT_EQ(indexed.biBitCount, 8);
  EXPECT_EQ(indexed.biClrUsed, 4u);
  // 40 bytes of header, four colours of 4 bytes and three rows of 4 bytes: 68 in all.
  EXPECT_EQ(resourceBytes(module.get(), MAKEINTRESOURCEA(10), RT_BITMAP).size(), 40u + 4 * 4 + 3 * 4);

  BITMAPINFOHEADER trueColor = bitmapHeader(module.get(), 11);
  EXPECT_EQ(trueColor.biWidth, kestrel::testing::bitmaps::kTrueColorWidth);
  // A negative height marks rows stored top-down, and the sign must survive in the resource.
  EXPECT_EQ(trueColor.biHeight, -kestrel::testing::bitmaps::kTrueColorHeight);
  EXPECT_EQ(trueColor.biBitCount, 24);
  EXPECT_EQ(resourceBytes(module.get(), MAKEINTRESOURCEA(11), RT_BITMAP).size(), 40u + 2 * 12);
}

TEST(ProgramResourceTest, NullModuleIsTheProgram) { EXPECT_EQ(loadString(nullptr, 1), "the test program"); }

// ---- the shared plug-in template --------------------------------------

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module.get(), nullptr) << StandinLastLoaderError(); }
  Module module{"template-test-module.mfx"};
};

TEST_F(TemplateTest, SignatureIsExactlyFourBytes) {
  // Comparing whole vectors also checks the length, so padding after the four bytes would fail.
  EXPECT_EQ(resourceBytes(module.get(), MAKEINTRESOURCEA(200), RT_RCDATA), (std::vector<BYTE>{0x16, 0x25, 0x08, 0x59}));
}

TEST_F(TemplateTest, StringsNameTheGenerationAndTheObject) {
  EXPECT_EQ(loadString(module.get(), 1), "MF2");
  EXPECT_EQ(loadString(module.get(), 2), "Kestrel-Test");
}

TEST_F(TemplateTest, VersionInfoHasFixedVersionsEmptyTextsAndTheTranslation) {
  std::vector<BYTE> data = resourceBytes(module.get(), MAKEINTRESOURCEA(1), RT_VERSION);
  version_tree::Node root = version_tree::parse(data.data(), data.size());
  EXPECT_EQ(root.key, "VS_VERSION_INFO");
  // In version blocks type 0 means a binary value and 1 means text.
  EXPECT_EQ(root.type, 0);
  // Fatal, because the copy below reads a full VS_FIXEDFILEINFO from the value.
  ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed.dwStrucVersion, VS_FFI_STRUCVERSION);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);           // .0.0
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(fixed.dwFileType, 2u);  // VFT_DLL

  ASSERT_EQ(root.children.size(), 2u);
  // The key is language 0x0409 followed by code page 0x04E4, which is 1252. The outer node is
  // tested first because the lookup may give null.
  const version_tree::Node* table =
      root.child("StringFileInfo") ? root.child("StringFileInfo")->child("040904E4") : nullptr;
  ASSERT_NE(table, nullptr);
  std::vector<std::string> keys;
  for (const version_tree::Node& value : table->children) {
    keys.push_back(value.key);
    EXPECT_EQ(value.type, 1) << value.key;
    EXPECT_EQ(value.text(), "") << value.key;
  }
  // Vector equality also fixes the order of the keys and rules out extra ones.
  EXPECT_EQ(keys, (std::vector<std::string>{"CompanyName", "FileDescription", "FileVersion", "InternalName",
                                            "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"}));

  const version_tree::Node* translation =
      root.child("VarFileInfo") ? root.child("VarFileInfo")->child("Translation") : nullptr;
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->type, 0);
  // Two little-endian words, language then code page: the same pair that the string table's key
  // spells out in hex.
  EXPECT_EQ(translation->value, (std::vector<BYTE>{0x09, 0x04, 0xE4, 0x04}));  // 0x409, 1252
}

}  // namespace
