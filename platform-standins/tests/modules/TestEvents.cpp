/*
 * Collects events in one function-local string, built on first use, so recording does not depend
 * on initialisation order.
 */
#include "TestEvents.h"

#include <string>

namespace {
std::string& events() {
  static std::string record;
  return record;
}
}  // namespace

void testEventRecord(const char* event) { events() += std::string(event) + ";"; }
// The pointer holds only until the next record or clear.
const char* testEvents() { return events().c_str(); }
void testEventsClear() { events().clear(); }
