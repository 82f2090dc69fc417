// What the test modules' entry points did, kept in a library of its own so
// the record outlives a module that FreeLibrary has unloaded.
#pragma once

#define TEST_EVENTS_API extern "C" __attribute__((visibility("default")))

TEST_EVENTS_API void testEventRecord(const char* event);
// The events since the last clear, each followed by ';'.
TEST_EVENTS_API const char* testEvents();
TEST_EVENTS_API void testEventsClear();
