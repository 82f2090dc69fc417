// The binding file as an integrator writes it, and the binding from a module:
// everything or nothing, every problem named.
#include <gtest/gtest.h>

#include <string>

#include "kestrel/SurfaceBinding.h"

namespace kestrel {
namespace {

// Every service at 100 + its position, one a line.
std::string completeFile(const std::string& eol = "\n") {
  // Service i stands on line i + 1, so the first lines read 100, 101 and so on; tests below rely
  // on this order and on one line a service.
  std::string text;
  for (int i = 0; i < kSurfaceServiceCount; ++i) {
    text += std::string(kSurfaceServiceNames[i]) + " = " + std::to_string(100 + i) + eol;
  }
  return text;
}

TEST(SurfaceOrdinalsTest, ACompleteFileGivesEachServiceItsOrdinal) {
  // The last file mixes in a comment, an empty line, a line of spaces and a final comment without
  // a line end, none of which may count as a fault.
  const std::string files[] = {
      completeFile(),
      completeFile("\r\n"),
      "# ordinals of our host\n\n" + completeFile() + "   \n# the end",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    SurfaceOrdinals ordinals;
    EXPECT_EQ(parseSurfaceOrdinals(text, ordinals), "");
    for (int i = 0; i < kSurfaceServiceCount; ++i) {
      EXPECT_EQ(ordinals.of[i], 100 + i) << kSurfaceServiceNames[i];
    }
  }
}

TEST(SurfaceOrdinalsTest, SpacesAroundTheNameAndTheOrdinalDoNotCount) {
  std::string text = completeFile();
  // Replaces the first line up to its line end, which stays. That line is windowSurface's, so the
  // result is in of[0]; 65535 is the largest ordinal accepted.
  text.replace(0, text.find('\n'), "\twindowSurface=65535  ");
  SurfaceOrdinals ordinals;
  EXPECT_EQ(parseSurfaceOrdinals(text, ordinals), "");
  EXPECT_EQ(ordinals.of[0], 65535);
}

TEST(SurfaceOrdinalsTest, EachFaultIsNamedByItsLine) {
  const std::string complete = completeFile();
  const struct {
    const char* name;
    std::string text;
    std::string problem;
  } cases[] = {
      {"unknown service", "blot = 7\n" + complete, "line 1: \"blot\" is not a surface service"},
      {"name in another case", "WindowSurface = 7\n" + complete, "line 1: \"WindowSurface\" is not a surface service"},
      {"no equals sign", "# header\nwindowSurface 7\n", "line 2: \"windowSurface 7\" is not \"service = ordinal\""},
      {"a service twice", complete + "getDC = 500\n", "line 19: \"getDC\" is given a second ordinal"},
      {"an ordinal twice", "windowSurface = 9\nnewSurface = 9\n", "line 2: ordinal 9 is windowSurface's already"},
      {"ordinal 0", "windowSurface = 0\n", "line 1: \"0\" is not an ordinal from 1 to 65535"},
      {"ordinal 65536", "windowSurface = 65536\n", "line 1: \"65536\" is not an ordinal from 1 to 65535"},
      {"a sign", "windowSurface = +7\n", "line 1: \"+7\" is not an ordinal from 1 to 65535"},
      {"hexadecimal", "windowSurface = 0x10\n", "line 1: \"0x10\" is not an ordinal from 1 to 65535"},
      {"no ordinal", "windowSurface =\n", "line 1: \"\" is not an ordinal from 1 to 65535"},
      {"a comment after the ordinal", "windowSurface = 7 # the window\n",
       "line 1: \"7 # the window\" is not an ordinal from 1 to 65535"},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    SurfaceOrdinals ordinals;
    EXPECT_EQ(parseSurfaceOrdinals(one.text, ordinals), one.problem);
  }
}

TEST(SurfaceOrdinalsTest, ServicesLeftOutAreAllNamed) {
  std::string text = completeFile();
  // The first line, "windowSurface = 100", has 19 characters, so its line end is at 19 and the
  // second line starts at 20. The erase below takes that line together with its line end.
  const size_t second = text.find('\n') + 1;
  text.erase(second, text.find('\n', second) + 1 - second);  // constructSurface
  // Cuts from the last service's name to the end of the text.
  text.erase(text.rfind("markForRedraw"));
  SurfaceOrdinals ordinals;
  EXPECT_EQ(parseSurfaceOrdinals(text, ordinals), "no ordinal for constructSurface, markForRedraw");
  // The first 29 characters reach just past the comma after windowSurface, so the rest of the list
  // is left open.
  EXPECT_EQ(parseSurfaceOrdinals("", ordinals).substr(0, 29), "no ordinal for windowSurface,");
}

TEST(SurfaceBindingTest, AModuleWithoutTheOrdinalsBindsNothing) {
  SurfaceOrdinals ordinals;
  ASSERT_EQ(parseSurfaceOrdinals(completeFile(), ordinals), "");
  // Starts with null pointers, so the last check shows that a failed binding filled in no
  // windowSurface.
  SurfaceServices services{};
  // The test program exports nothing by ordinal.
  EXPECT_EQ(bindSurfaceServices(GetModuleHandleA(nullptr), ordinals, services),
            "MMFS2.dll exports nothing at ordinal 100 (windowSurface)");
  EXPECT_EQ(services.windowSurface, nullptr);
}

TEST(SurfaceBindingTest, NothingIsBoundWithoutTheFileOrTheLoadedLibrary) {
  const std::string folder = moduleFolder(nullptr);
  ASSERT_FALSE(folder.empty());
  // No binding file in a folder that does not exist.
  SurfaceBinding binding = bindLoadedSurfaceLibrary(folder + "no such folder/");
  EXPECT_FALSE(binding.bound);
  EXPECT_EQ(binding.problem, "there is no binding file " + folder +
                                 "no such folder/mmfs2-ordinals.txt giving the ordinals of its services");
  // This program has no surface library loaded; its folder has a binding
  // file for the stand-in.
  binding = bindLoadedSurfaceLibrary(folder);
  EXPECT_FALSE(binding.bound);
  EXPECT_EQ(binding.problem, "MMFS2.dll is not loaded in this process");
}

}  // namespace
}  // namespace kestrel
