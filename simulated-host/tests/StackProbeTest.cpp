// The stack probe tells stdcall callees (which pop their arguments) from
// cdecl ones (which leave them).
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

// Each argument lands in its own decimal place, so 1, 2, 3 gives 123, while arguments passed in
// reverse would give 321.
int32_t __attribute__((stdcall)) stdcallDigits(int32_t a, int32_t b, int32_t c) { return a * 100 + b * 10 + c; }
int32_t __attribute__((cdecl)) cdeclDigits(int32_t a, int32_t b, int32_t c) { return a * 100 + b * 10 + c; }
int32_t __attribute__((stdcall)) stdcallNothing() { return 7; }
int32_t __attribute__((stdcall)) stdcallSixth(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t f) { return f; }

// `popped` counts bytes, not arguments: four for each 32-bit argument of a stdcall function, none
// for a cdecl one.
struct ProbeCase {
  const char* label;
  const void* function;
  std::vector<uint32_t> arguments;
  uint32_t result;
  int popped;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const ProbeCase& value, std::ostream* out) { *out << value.label; }

class StackProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(StackProbeTest, ReportsTheBytesTheCalleePopped) {
  const ProbeCase& probe = GetParam();
  // Starts at a value no case expects, so a probe that never writes its result fails.
  int popped = -1;
  const uint32_t result =
      callWithStackCheck(probe.function, probe.arguments.data(), int(probe.arguments.size()), &popped);
  EXPECT_EQ(result, probe.result);
  EXPECT_EQ(popped, probe.popped);
}

// Three stdcall arguments pop 12 bytes and six pop 24. Without arguments a stdcall function pops
// 0, the same as cdecl, so the count cannot tell the two apart there.
INSTANTIATE_TEST_SUITE_P(
    Conventions, StackProbeTest,
    ::testing::Values(
        ProbeCase{"Stdcall", reinterpret_cast<const void*>(stdcallDigits), {1, 2, 3}, 123, 12},
        ProbeCase{"Cdecl", reinterpret_cast<const void*>(cdeclDigits), {1, 2, 3}, 123, 0},
        ProbeCase{"StdcallWithoutArguments", reinterpret_cast<const void*>(stdcallNothing), {}, 7, 0},
        ProbeCase{"LastArgumentPushedFirst", reinterpret_cast<const void*>(stdcallSixth), {1, 2, 3, 4, 5, 6}, 6, 24}),
    [](const auto& info) { return std::string(info.param.label); });

// function() hands over the plug-in's own address, so the probe measures the export itself.
// GetInfos takes one word and pops 4 bytes.
TEST(StackProbeOnPluginTest, ThePluginsExportsPopTheirArguments) {
  std::unique_ptr<Plugin> plugin = Plugin::load(KESTREL_TEST_PLUGIN);
  int popped = -1;
  const uint32_t code = 3;
  EXPECT_EQ(callWithStackCheck(reinterpret_cast<const void*>(plugin->exports().GetInfos.function()), &code, 1, &popped),
            0x103u);
  EXPECT_EQ(popped, 4);
  // A null first argument and menu id 2010, which is 10 above the action base and so gives code 1.
  const uint32_t menuQuery[] = {0, 2010};
  EXPECT_EQ(callWithStackCheck(reinterpret_cast<const void*>(plugin->exports().GetActionCodeFromMenu.function()),
                               menuQuery, 2, &popped),
            1u);
  EXPECT_EQ(popped, 8);
}

}  // namespace
}  // namespace kestrel::simhost::testing
