/*
 * Checks the process heap behind HeapAlloc, HeapFree, LocalAlloc and LocalFree, and the hook that
 * makes an allocation fail on demand. The fixture notes the number of live blocks before a test
 * and compares it afterwards, so each test has to free what it allocates. The tests cover failure
 * counting, zeroed memory, freeing across the two families, pointers that are not blocks, and use
 * from several threads.
 */
#include <gtest/gtest.h>
#include <winapi/standin.h>
#include <winapi/windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives both allocation functions one signature, so a test can loop over them.
struct Allocator {
  const char* name;
  std::function<void*(SIZE_T)> allocate;
};

const Allocator kAllocators[] = {
    {"HeapAlloc", [](SIZE_T n) { return HeapAlloc(GetProcessHeap(), 0, n); }},
    {"LocalAlloc", [](SIZE_T n) { return LocalAlloc(LMEM_FIXED, n); }},
};

class HeapTest : public ::testing::Test {
 protected:
  // Tests compare against this count rather than zero, since blocks from elsewhere in the process
  // may already be live.
  void SetUp() override { liveBefore = StandinLiveHeapBlockCount(); }
  void TearDown() override {
    // The hook's state outlives a test. If an assertion ends one early, a failure still pending
    // would hit an allocation in a later test.
    StandinResetHeapFailure();
    EXPECT_EQ(StandinLiveHeapBlockCount(), liveBefore) << "blocks leaked";
  }
  int liveBefore = 0;
};

// The failure hook counts HeapAlloc and LocalAlloc together and fails once.
TEST_F(HeapTest, FailureHookFailsTheCallAfterTheGivenSuccesses) {
  // Runs all four pairs, including each function with itself, because a separate counter per
  // function would pass some of them and fail the mixed ones.
  for (const Allocator& first : kAllocators)
    for (const Allocator& second : kAllocators) {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      // Two calls succeed and the third fails. The hook is armed again in each pass, since it is
      // used up by that one failure.
      StandinFailHeapAllocAfter(2);
      void* a = first.allocate(8);
      void* b = second.allocate(8);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(second.allocate(8), nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
      void* c = first.allocate(8);
      EXPECT_NE(c, nullptr) << "only one call fails";
      EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, a));
      EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, b));
      EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, c));
    }
}

TEST_F(HeapTest, ResetCancelsAPendingFailure) {
  // Zero successes are allowed, so without the reset the very next allocation would fail.
  StandinFailHeapAllocAfter(0);
  StandinResetHeapFailure();
  void* block = HeapAlloc(GetProcessHeap(), 0, 4);
  EXPECT_NE(block, nullptr);
  HeapFree(GetProcessHeap(), 0, block);
}

TEST_F(HeapTest, ZeroingFlagsGiveZeroedBlocks) {
  // The first round may get fresh memory that happens to be zero already. The second can get the
  // blocks filled with 0xAB below, which shows whether the flags really clear them.
  for (int round = 0; round < 2; ++round) {
    auto* heap = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 256));
    // LPTR combines LMEM_FIXED with LMEM_ZEROINIT.
    auto* local = static_cast<unsigned char*>(LocalAlloc(LPTR, 256));
    ASSERT_NE(heap, nullptr);
    ASSERT_NE(local, nullptr);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(heap[i], 0) << i;
      ASSERT_EQ(local[i], 0) << i;
    }
    // Dirty them so the next round would see reused memory that was not zeroed.
    std::fill(heap, heap + 256, 0xAB);
    std::fill(local, local + 256, 0xAB);
    HeapFree(GetProcessHeap(), 0, heap);
    LocalFree(local);
  }
}

// One heap: a block of either kind is freed by either function, once.
TEST_F(HeapTest, BlocksAreSharedBetweenBothFamiliesAndFreedOnce) {
  void* local = LocalAlloc(LMEM_FIXED, 16);
  void* heap = HeapAlloc(GetProcessHeap(), 0, 16);
  EXPECT_EQ(StandinLiveHeapBlockCount(), liveBefore + 2);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, local));
  // LocalFree reports success with null and failure by returning the handle, the other way round
  // from what a pointer result suggests.
  EXPECT_EQ(LocalFree(heap), nullptr);
  EXPECT_EQ(StandinLiveHeapBlockCount(), liveBefore);

  // Frees the same two pointers again; each function has to report the failure in its own way and
  // leave the live count alone.
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, local));
  EXPECT_EQ(LocalFree(heap), heap) << "a second free fails by returning the handle";
  // The address of a local variable is valid memory that the heap never handed out.
  int notABlock = 0;
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, &notABlock));
  // Freeing null counts as success in both families.
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, nullptr));
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

// A pointer into a block, or just past it, is not a block: freeing it fails
// and the block stays.
TEST_F(HeapTest, PointersInsideABlockAreNotBlocks) {
  auto* block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, 64));
  ASSERT_NE(block, nullptr);
  // 8 and 16 are offsets at which a block could well be aligned, and 64 is the first byte past the
  // end, so neither alignment nor a range check would be enough to tell a block.
  for (int offset : {1, 4, 8, 16, 64}) {
    EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, block + offset)) << offset;
    EXPECT_EQ(LocalFree(block + offset), block + offset) << offset;
  }
  EXPECT_EQ(StandinLiveHeapBlockCount(), liveBefore + 1);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
}

// Blocks come and go from several threads at once; each is freed once.
TEST_F(HeapTest, ThreadsAllocateAndFreeSideBySide) {
  std::vector<std::thread> threads;
  // Shared by all the threads, so it has to be atomic; it is compared once, after they have
  // finished.
  std::atomic<int> refused{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&refused] {
      std::vector<void*> blocks;
      // Sizes run from 12 to 51 bytes, so the threads mix blocks of different sizes.
      for (int round = 0; round < 2000; ++round) blocks.push_back(HeapAlloc(GetProcessHeap(), 0, 12 + round % 40));
      for (void* block : blocks) {
        if (!HeapFree(GetProcessHeap(), 0, block)) ++refused;
        if (HeapFree(GetProcessHeap(), 0, block)) ++refused;
      }
    });
  // Joining comes before the check and before TearDown counts the live blocks, as both need all
  // threads to be done.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(refused.load(), 0);
}

TEST_F(HeapTest, ForeignHeapsAndMovableBlocksAreRefused) {
  // Its address serves as a heap handle that is not the process heap.
  int otherHeap = 0;
  EXPECT_EQ(HeapAlloc(&otherHeap, 0, 8), nullptr);
  EXPECT_EQ(LocalAlloc(0x0002 /* LMEM_MOVEABLE */, 8), nullptr);
  void* empty = HeapAlloc(GetProcessHeap(), 0, 0);
  EXPECT_NE(empty, nullptr) << "a zero-byte block is still a block";
  HeapFree(GetProcessHeap(), 0, empty);
}

}  // namespace
