// A plug-in written by hand from the export list, for the simulated host's own
// tests: it writes down what the host does to it, one line per event, and its
// routines read parameters and generate events in the ways real ones do.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "kestrel/host/Exports.h"
#include "kestrel/host/RunHeader.h"

namespace test_plugin {

struct TestRecord {
  kestrel::RunObject header;
  int32_t serial;  // 1, 2, ... in creation order since the last reset
  int32_t counter;
  int32_t limit;
  COLORREF colour;
};

void note(const std::string& line);
// "#2", the object's serial
std::string tag(kestrel::RunObject* object);
TestRecord& recordOf(kestrel::RunObject* object);
int32_t nextSerial();

constexpr uint32_t kIdentifier = 0x4B535454;  // 'KSTT'

// Menu ids are base + 10 x number.
constexpr int16_t kConditionMenuBase = 1000;
constexpr int16_t kActionMenuBase = 2000;
constexpr int16_t kExpressionMenuBase = 3000;

constexpr int kConditionCount = 3;
constexpr int kActionCount = 9;
constexpr int kExpressionCount = 4;

}  // namespace test_plugin

// An export's definition matches its entry in the export list.
#define TEST_PLUGIN_SIGNATURE(name) \
  static_assert(std::is_same_v<decltype(&name), kestrel::exports::name>, "signature of " #name)

// The journal, for the tests (plain C calls, not host exports).
KESTREL_EXPORT const char* TestPluginJournal();
KESTREL_EXPORT void TestPluginClearJournal();
// Clears the journal and starts serials at 1 again.
KESTREL_EXPORT void TestPluginReset();
