/*
 * Checks when a GrowArray takes a larger or smaller block, what a copy takes, what a failed
 * allocation leaves behind and who frees the block. The fixture's array is a plain GrowArray that
 * TearDown releases by hand; the arrays made inside the tests are OwnedGrowArray and free
 * themselves. After failHeapAllocAfter(0) the next block asked for fails and the one after it
 * comes again.
 */
#include "kestrel/GrowArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

class GrowArrayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Lifted here so that a failure still pending when a test stops early cannot hit the first
    // block of the next test's array.
    standin::resetHeapFailure();
    array.release();
  }
  void pushAll(GrowArray<int32_t>& target, int32_t count, int32_t factor = 1) {
    for (int32_t i = 0; i < count; ++i) {
      // A failed ASSERT leaves this helper only; the calling test goes on.
      ASSERT_TRUE(target.push(i * factor));
    }
  }
  std::vector<int32_t> contents(const GrowArray<int32_t>& source) const {
    return std::vector<int32_t>(source.items, source.items + source.count);
  }
  GrowArray<int32_t> array;
};

TEST_F(GrowArrayTest, StartsEmptyWithRoomForThree) {
  EXPECT_EQ(array.count, 0u);
  EXPECT_EQ(array.capacity, 3u);
  EXPECT_NE(array.items, nullptr);
}

// A push onto a full array makes room for 3 * count + 1: 3 gives 10, 10 gives 31, 31 gives 94 and
// 94 gives 283. The 95th push is the first to need the last of these.
TEST_F(GrowArrayTest, GrowsToThreeTimesCountPlusOneAndKeepsContents) {
  std::vector<uint32_t> capacities;
  for (int32_t i = 0; i < 95; ++i) {
    ASSERT_TRUE(array.push(i));
    if (capacities.empty() || capacities.back() != array.capacity) {
      capacities.push_back(array.capacity);
    }
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{3, 10, 31, 94, 283}));
  for (int32_t i = 0; i < 95; ++i) {
    EXPECT_EQ(array[uint32_t(i)], i);
  }
}

TEST_F(GrowArrayTest, PopTestsCountAgainstHalfCapacityBeforeCountFalls) {
  pushAll(array, 5);
  ASSERT_EQ(array.capacity, 10u);
  array.pop();  // 5 is not below 10 / 2: the block stays
  EXPECT_EQ(array.capacity, 10u);
  EXPECT_EQ(array.count, 4u);
  array.pop();  // 4 is below 5: halved, then count falls
  EXPECT_EQ(array.capacity, 5u);
  EXPECT_EQ(array.count, 3u);
  EXPECT_EQ(array[2], 2);
}

// With 11 elements the first pop finds 11 below 31 / 2 = 15 and halves at once. The next halving
// waits until 6 is below 7, the last until 2 is below 3. At a count of 1 the test is 1 below 1, so
// the capacity stays 3.
TEST_F(GrowArrayTest, EmptyingALargeStackHalvesStepByStep) {
  pushAll(array, 11);
  ASSERT_EQ(array.capacity, 31u);
  std::vector<uint32_t> capacities;
  while (array.count > 0) {
    array.pop();
    if (capacities.empty() || capacities.back() != array.capacity) {
      capacities.push_back(array.capacity);
    }
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{15, 7, 3}));
}

// The copy's block is sized by the source's count, not its capacity: five elements give 6,
// although the source itself has grown to 10. An empty source gives 1.
TEST_F(GrowArrayTest, CopyFromTakesCountPlusOneElements) {
  OwnedGrowArray<int32_t> source;
  pushAll(source, 5, 7);
  ASSERT_TRUE(array.copyFrom(source));
  EXPECT_EQ(array.count, 5u);
  EXPECT_EQ(array.capacity, 6u);
  EXPECT_EQ(contents(array), (std::vector<int32_t>{0, 7, 14, 21, 28}));

  OwnedGrowArray<int32_t> empty;
  ASSERT_TRUE(array.copyFrom(empty));
  EXPECT_EQ(array.count, 0u);
  EXPECT_EQ(array.capacity, 1u);
}

// Memory runs out at the next block the array asks for: every operation that
// needs one says so and leaves the array, block and elements, as it was.
TEST_F(GrowArrayTest, ABlockThatCannotBeHadLeavesTheArrayAsItWas) {
  KESTREL_NEEDS_WIN32_STANDIN();
  pushAll(array, 3);
  const int32_t* block = array.items;
  standin::failHeapAllocAfter(0);
  EXPECT_FALSE(array.push(3));  // would grow from 3 to 10
  EXPECT_EQ(array.items, block);
  EXPECT_EQ(array.capacity, 3u);
  EXPECT_EQ(contents(array), (std::vector<int32_t>{0, 1, 2}));
  ASSERT_TRUE(array.push(3));  // the next block comes
  EXPECT_EQ(array.capacity, 10u);
  EXPECT_EQ(contents(array), (std::vector<int32_t>{0, 1, 2, 3}));

  // The source gets its block before the failure is set, so the one that fails is the block
  // copyFrom asks for.
  OwnedGrowArray<int32_t> source;
  pushAll(source, 2, 5);
  block = array.items;
  standin::failHeapAllocAfter(0);
  EXPECT_FALSE(array.copyFrom(source));
  EXPECT_EQ(array.items, block);
  EXPECT_EQ(array.capacity, 10u);
  EXPECT_EQ(contents(array), (std::vector<int32_t>{0, 1, 2, 3}));

  // 4 is below 10 / 2, so this pop would shrink: failing, it keeps the
  // larger block.
  standin::failHeapAllocAfter(0);
  array.pop();
  EXPECT_EQ(array.items, block);
  EXPECT_EQ(array.capacity, 10u);
  // The element is gone all the same: a pop that cannot shrink still lowers the count.
  EXPECT_EQ(contents(array), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(GrowArrayTest, WithoutAFirstBlockItHoldsNoneUntilItsFirstPush) {
  KESTREL_NEEDS_WIN32_STANDIN();
  // The fixture's array already holds its block, which is part of this count.
  const int heapBefore = standin::liveHeapBlocks();
  standin::failHeapAllocAfter(0);
  OwnedGrowArray<int32_t> late;
  EXPECT_EQ(late.items, nullptr);
  EXPECT_EQ(late.count, 0u);
  EXPECT_EQ(late.capacity, 0u);
  EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
  ASSERT_TRUE(late.push(4));
  EXPECT_EQ(late.capacity, 3u);  // as a new array's
  // Four elements in all, one more than the first block holds, so the usual growth to 10 follows.
  pushAll(late, 3);
  EXPECT_EQ(late.capacity, 10u);
  EXPECT_EQ(contents(late), (std::vector<int32_t>{4, 0, 1, 2}));
}

TEST_F(GrowArrayTest, AnOwnedArrayGivesItsBlockBackWhenItsScopeEnds) {
  KESTREL_NEEDS_WIN32_STANDIN();
  const int heapBefore = standin::liveHeapBlocks();
  {
    OwnedGrowArray<int32_t> owned;
    pushAll(owned, 20);
    // Twenty pushes went through capacities 3, 10 and 31; a single live block shows that each
    // outgrown one was freed.
    EXPECT_EQ(standin::liveHeapBlocks(), heapBefore + 1);
  }
  EXPECT_EQ(standin::liveHeapBlocks(), heapBefore);
}

}  // namespace
}  // namespace kestrel::testing
