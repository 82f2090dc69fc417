/*
 * Keeps one journal text and one serial counter for the whole plug-in; its routines append lines,
 * and the tests read and clear them through the plain C functions.
 */
#include <string>

#include "TestPlugin.h"

namespace test_plugin {
namespace {

std::string journal;
int32_t serials = 0;

}  // namespace

void note(const std::string& line) { journal += line + "\n"; }

std::string tag(kestrel::RunObject* object) { return "#" + std::to_string(recordOf(object).serial); }

TestRecord& recordOf(kestrel::RunObject* object) { return kestrel::payloadOf<TestRecord>(*object); }

int32_t nextSerial() { return ++serials; }

}  // namespace test_plugin

// The pointer is good only until the next note or clear.
const char* TestPluginJournal() { return test_plugin::journal.c_str(); }

void TestPluginClearJournal() { test_plugin::journal.clear(); }

void TestPluginReset() {
  TestPluginClearJournal();
  test_plugin::serials = 0;
}
