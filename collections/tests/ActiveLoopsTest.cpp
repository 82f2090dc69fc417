// The running loops a clear must end: a loop is known from its start until
// it is left, by its end or by an exception, and nested loops unwind in turn.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "CollectionList.h"

namespace kestrel::testing {
namespace {

TEST(ActiveLoops, AClearEndsTheRunningLoopsOverItsListAndNoOthers) {
  int first = 0, second = 0;
  ActiveLoop outer(&first);
  {
    ActiveLoop inner(&second);
    markLoopsCleared(&first);
    EXPECT_TRUE(outer.cleared());
    EXPECT_FALSE(inner.cleared());
  }
  ActiveLoop again(&second);  // the inner loop is gone, this one is new
  EXPECT_FALSE(again.cleared());
  ActiveLoop sameList(&first);
  markLoopsCleared(&second);
  EXPECT_TRUE(again.cleared());
  EXPECT_FALSE(sameList.cleared());
}

// A loop left by an exception is not reached by a later clear: its memory is
// gone (the sanitizers and valgrind see any read of it).
TEST(ActiveLoops, ALoopLeftByAnExceptionIsNoLongerRunning) {
  int list = 0;
  ActiveLoop outer(&list);
  EXPECT_THROW(
      {
        const auto loop = std::make_unique<ActiveLoop>(&list);
        throw std::runtime_error("an event that never returns");
      },
      std::runtime_error);
  markLoopsCleared(&list);
  EXPECT_TRUE(outer.cleared());
}

}  // namespace
}  // namespace kestrel::testing
