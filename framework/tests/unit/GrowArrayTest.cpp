/*
 * Pins down how GrowArray changes its capacity on push, pop and copy. The fixture supplies a fresh
 * array to each test and releases it afterwards; arrays local to a test are released there by
 * hand. The tests record each change of capacity, so a different growth or shrink rule shows up as
 * a different sequence.
 */
#include "kestrel/GrowArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrel {
namespace {

class GrowArrayTest : public ::testing::Test {
 protected:
  void TearDown() override { array.release(); }
  GrowArray<int32_t> array;
};

TEST_F(GrowArrayTest, StartsEmptyWithRoomForThree) {
  EXPECT_EQ(array.count, 0u);
  EXPECT_EQ(array.capacity, 3u);
  EXPECT_NE(array.items, nullptr);
}

TEST_F(GrowArrayTest, GrowsToThreeTimesCountPlusOneAndKeepsContents) {
  std::vector<uint32_t> capacities;
  for (int32_t i = 0; i < 95; ++i) {
    array.push(i);
    if (capacities.empty() || capacities.back() != array.capacity) {
      capacities.push_back(array.capacity);
    }
  }
  // A full block of n grows to 3n + 1: 3, 10, 31, 94. The 95th push finds 94 full and gives 283.
  EXPECT_EQ(capacities, (std::vector<uint32_t>{3, 10, 31, 94, 283}));
  for (int32_t i = 0; i < 95; ++i) {
    EXPECT_EQ(array[uint32_t(i)], i);
  }
}

TEST_F(GrowArrayTest, PopTestsCountAgainstHalfCapacityBeforeCountFalls) {
  for (int32_t i = 0; i < 5; ++i) {
    array.push(i);
  }
  ASSERT_EQ(array.capacity, 10u);
  array.pop();  // 5 is not below 10 / 2: the block stays
  EXPECT_EQ(array.capacity, 10u);
  EXPECT_EQ(array.count, 4u);
  array.pop();  // 4 is below 5: halved, then count falls
  EXPECT_EQ(array.capacity, 5u);
  EXPECT_EQ(array.count, 3u);
  EXPECT_EQ(array[2], 2);
}

TEST_F(GrowArrayTest, EmptyingALargeStackHalvesStepByStep) {
  for (int32_t i = 0; i < 11; ++i) {
    array.push(i);
  }
  ASSERT_EQ(array.capacity, 31u);
  std::vector<uint32_t> capacities;
  while (array.count > 0) {
    array.pop();
    if (capacities.empty() || capacities.back() != array.capacity) {
      capacities.push_back(array.capacity);
    }
  }
  // From 31 the pops at counts 11, 6 and 2 halve, being below 15, 7 and 3. At count 1 the half of
  // 3 is 1, so the block stays.
  EXPECT_EQ(capacities, (std::vector<uint32_t>{15, 7, 3}));
}

TEST_F(GrowArrayTest, CopyFromTakesCountPlusOneElements) {
  GrowArray<int32_t> source;
  for (int32_t i = 0; i < 5; ++i) {
    source.push(i * 7);
  }
  array.copyFrom(source);
  // Released before the checks, so the copy must own its elements.
  source.release();
  EXPECT_EQ(array.count, 5u);
  EXPECT_EQ(array.capacity, 6u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(array[i], int32_t(i * 7));
  }

  GrowArray<int32_t> empty;
  array.copyFrom(empty);
  empty.release();
  EXPECT_EQ(array.count, 0u);
  EXPECT_EQ(array.capacity, 1u);
}

}  // namespace
}  // namespace kestrel
