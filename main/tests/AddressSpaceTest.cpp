// "Detect faces" in a host whose address space has room for the pass but not
// for OpenCV's worker pool to start its threads (the pool would end the
// process from a thread that failed to start), and then for neither: the
// face is found on the calling thread, then nothing is appended, and the
// host lives on.
#include <gtest/gtest.h>

#include "kestrel-testing/MainObjects.h"

namespace kestrel::testing {
namespace {

ProgramRun detectUnderALimit(const ScratchFolder& scratch, int budgetMiB) {
  return runProgram(scratch, shellQuoted(MAIN_ADDRESS_SPACE_CHILD) + " " + std::to_string(budgetMiB));
}

TEST(AddressSpaceTest, DetectionFindsTheFaceWithoutThePoolAndAppendsNothingWithoutRoomForThePass) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator ends the process when an address-space limit leaves it no room";
#endif
  ScratchFolder scratch;
  const ProgramRun roomForThePass = detectUnderALimit(scratch, 24);
  EXPECT_EQ(roomForThePass.status, 0) << roomForThePass.err;
  EXPECT_EQ(roomForThePass.out, "rectangles 1\n");
  const ProgramRun roomForNothing = detectUnderALimit(scratch, 1);
  EXPECT_EQ(roomForNothing.status, 0) << roomForNothing.err;
  EXPECT_EQ(roomForNothing.out, "rectangles 0\n");
}

}  // namespace
}  // namespace kestrel::testing
