/*
 * Checks loading and unloading of modules: reference counting, the entry point's attach and detach
 * calls, export lookup, error codes and texts, and module paths. The test modules write to a
 * shared event log, which the fixture clears before each test, so the log shows exactly which
 * entry points ran and in what order. Tests free what they load, because a module left loaded
 * would not attach again in the next test.
 */
#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <string>

#include "TestEvents.h"

namespace {

constexpr const char* kModule = "loader-test-module.mfx";

class LoaderTest : public ::testing::Test {
 protected:
  // The log is shared by the whole program, so events from an earlier test would otherwise appear
  // in the comparisons.
  void SetUp() override { testEventsClear(); }
};

TEST_F(LoaderTest, AttachesOnFirstLoadAndDetachesOnLastFree) {
  HMODULE first = LoadLibraryA(kModule);
  ASSERT_NE(first, nullptr) << StandinLastLoaderError();
  // A second load raises the module's reference count and returns the same handle, without another
  // attach. Two calls to FreeLibrary are then needed to unload it.
  HMODULE second = LoadLibraryA(kModule);
  EXPECT_EQ(second, first);
  // The entry point read the module's own string through its instance.
  EXPECT_STREQ(testEvents(), "attach(first);");

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_STREQ(testEvents(), "attach(first);");
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_STREQ(testEvents(), "attach(first);detach(first);");

  // The count has reached zero, so the handle is dead: freeing it again fails, and so does looking
  // up an export that was there before.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetProcAddress(first, "loaderTestAnswer"), nullptr);
}

TEST_F(LoaderTest, GetProcAddressFindsExportsByName) {
  HMODULE module = LoadLibraryA(kModule);
  ASSERT_NE(module, nullptr) << StandinLastLoaderError();
  // GetProcAddress returns a generic function pointer, which must be cast to the export's real
  // signature before the call.
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "loaderTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  EXPECT_EQ(GetProcAddress(module, "noSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // The error text has to name the missing export, so that a failed lookup can be understood from
  // the message alone.
  EXPECT_NE(std::string(StandinLastLoaderError()).find("noSuchExport"), std::string::npos);
  FreeLibrary(module);
}

// The dependent module links the loader test module but is not it: neither
// that module's entry point, nor its exports, nor its resources are the
// dependent's.
TEST_F(LoaderTest, ModuleOwnsOnlyItsOwnExportsEntryPointAndResources) {
  HMODULE module = LoadLibraryA("dependent-test-module.mfx");
  ASSERT_NE(module, nullptr) << StandinLastLoaderError();
  // The linked module came in along with this one, yet its entry point must not have been reported
  // as this module's attach.
  EXPECT_STREQ(testEvents(), "");

  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "dependentAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 43);
  // A lookup that also searched linked modules would find this export, so the result has to be
  // limited to the module asked.
  EXPECT_EQ(GetProcAddress(module, "loaderTestAnswer"), nullptr);

  // Filled beforehand, so the empty string checked below proves that a failed LoadStringA still
  // writes a terminator.
  char text[16] = "unchanged";
  EXPECT_EQ(LoadStringA(module, 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(10), RT_BITMAP), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));

  EXPECT_TRUE(FreeLibrary(module));
  // Unloading must not run the linked module's detach either.
  EXPECT_STREQ(testEvents(), "");
}

// Windows answers a refused attach with a detach, then unloads.
TEST_F(LoaderTest, RefusedAttachIsFollowedByDetachAndFails) {
  EXPECT_EQ(LoadLibraryA("refusing-test-module.mfx"), nullptr);
  EXPECT_STREQ(testEvents(), "refusing attach;refusing detach;");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // Copied into a string, so both checks look at the same text.
  std::string error = StandinLastLoaderError();
  EXPECT_NE(error.find("refusing-test-module.mfx"), std::string::npos) << error;
  EXPECT_NE(error.find("DllMain"), std::string::npos) << error;
}

TEST_F(LoaderTest, MissingFileFailsWithTheLoadersReason) {
  EXPECT_EQ(LoadLibraryA("no-such-module.mfx"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  std::string error = StandinLastLoaderError();
  EXPECT_NE(error.find("no-such-module.mfx"), std::string::npos) << error;
  // This part is the system's own reason, passed on in the message next to the file name.
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  // Null means the program itself for GetModuleFileNameA, but here a null or empty name has to
  // fail.
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST_F(LoaderTest, ModuleFileNameIsTheFullPathCutToTheBuffer) {
  HMODULE module = LoadLibraryA(kModule);
  ASSERT_NE(module, nullptr) << StandinLastLoaderError();
  char path[4096];
  DWORD length = GetModuleFileNameA(module, path, sizeof path);
  ASSERT_GT(length, 0u);
  // The returned length does not count the terminator.
  EXPECT_EQ(length, std::string(path).size());
  EXPECT_EQ(path[0], '/');
  EXPECT_NE(std::string(path).rfind("/loader-test-module.mfx"), std::string::npos) << path;

  char small[5];
  // A path that does not fit gives the buffer size, 5, as the result, though just 4 characters and
  // the terminator are stored. A caller has to compare the result with the size to notice the cut.
  EXPECT_EQ(GetModuleFileNameA(module, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Reading the buffer as a C string relies on the cut path being terminated.
  EXPECT_EQ(std::string(small), std::string(path, 4));

  // Null is the program, which lives in the same folder.
  char program[4096];
  ASSERT_GT(GetModuleFileNameA(nullptr, program, sizeof program), 0u);
  EXPECT_NE(std::string(program).rfind("/standin-tests"), std::string::npos) << program;
  FreeLibrary(module);

  // The module was freed just above, so its handle no longer has a path.
  EXPECT_EQ(GetModuleFileNameA(module, path, sizeof path), 0u);
}

}  // namespace
