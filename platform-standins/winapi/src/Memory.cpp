// One heap for the whole process: HeapAlloc and LocalAlloc hand out blocks of
// the same heap, and either free function takes a block of either, as the
// plug-ins build list nodes that another plug-in frees. The blocks are
// tracked so that a foreign or twice-freed pointer fails instead of
// corrupting memory, and so that tests can see leaks.
//
// Tracking is one bit per 8 bytes of the 32-bit address space, set while a
// block starts there: a pointer is checked without reading the memory it
// points to (which may be freed or not ours), and allocating or freeing takes
// no lock, only one atomic change of the word that holds the bit. The bits come in leaves of 16 KB, each for 1 MB of
// addresses, made the first time a block lands in that megabyte and kept for the process.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "EntryPoint.h"
#include "winapi/standin.h"

namespace {

static_assert(sizeof(void*) == 4, "the block map covers a 32-bit address space");

class BlockMap {
 public:
  // Marks `block` live; false when its leaf cannot be made.
  inline bool insert(const void* block) {
    Word* word = wordOf(block, true);
    if (!word) return false;
    word->fetch_or(bitOf(block), std::memory_order_relaxed);
    return true;
  }

  // Unmarks `block`; false when it was not live.
  bool erase(const void* block) {
    Word* word = wordOf(block, false);
    if (!word) return false;
    const uint32_t bit = bitOf(block);
    return (word->fetch_and(~bit, std::memory_order_relaxed) & bit) != 0;
  }

  // The live blocks, counted from the bits: only leak checks ask, so the
  // count costs nothing while blocks come and go.
  int count() const {
    int live = 0;
    for (const std::atomic<Word*>& slot : leaves_) {
      const Word* leaf = slot.load(std::memory_order_acquire);
      if (!leaf) continue;
      for (size_t i = 0; i < kLeafWords; ++i) live += __builtin_popcount(leaf[i].load(std::memory_order_relaxed));
    }
    return live;
  }

  // Every block starts on a multiple of this; malloc aligns to it at least.
  static constexpr uintptr_t kGranule = 8;

 private:
  using Word = std::atomic<uint32_t>;
  static constexpr int kLeafShift = 20;  // a leaf covers 1 MB
  static constexpr size_t kLeafWords = (size_t{1} << kLeafShift) / kGranule / 32;

  static uint32_t bitOf(const void* block) {
    return uint32_t{1} << (reinterpret_cast<uintptr_t>(block) / kGranule % 32);
  }

  Word* wordOf(const void* block, bool make) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    if (address % kGranule != 0) return nullptr;
    std::atomic<Word*>& slot = leaves_[address >> kLeafShift];
    Word* leaf = slot.load(std::memory_order_acquire);
    if (!leaf && make) leaf = makeLeaf(slot);
    if (!leaf) return nullptr;
    return &leaf[(address & ((uintptr_t{1} << kLeafShift) - 1)) / kGranule / 32];
  }

  // Of two threads making the same leaf, one's is kept.
  static Word* makeLeaf(std::atomic<Word*>& slot) {
    Word* made = new (std::nothrow) Word[kLeafWords]();
    if (!made) return nullptr;
    Word* expected = nullptr;
    if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
    delete[] made;
    return expected;
  }

  std::atomic<Word*> leaves_[size_t{1} << (32 - kLeafShift)] = {};
};

struct Heap {
  BlockMap blocks;
  // Calls left before the injected failure, -1 when none is armed. Armed or
  // not, it changes under `failureLock`; the allocation path reads it alone
  // and takes the lock only while a failure is armed.
  std::atomic<int> successesBeforeFailure{-1};
  std::mutex failureLock;
};

// Constant-initialised: ready before any constructor of the process runs.
Heap processHeapState;

Heap& heap() { return processHeapState; }

// A zero-byte request still yields a distinct block, as on Windows.
void* newBlock(SIZE_T bytes, bool zeroed) {
  void* block = zeroed ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (block && !heap().blocks.insert(block)) {
    std::free(block);
    block = nullptr;
  }
  return block;
}

// The armed failure, under its lock.
void* allocateWhileAFailureIsArmed(SIZE_T bytes, bool zeroed) {
  Heap& h = heap();
  std::lock_guard<std::mutex> lock(h.failureLock);
  const int left = h.successesBeforeFailure.load(std::memory_order_relaxed);
  if (left == 0) {
    h.successesBeforeFailure.store(-1, std::memory_order_relaxed);
    return nullptr;
  }
  void* block = newBlock(bytes, zeroed);
  if (block && left > 0) h.successesBeforeFailure.store(left - 1, std::memory_order_relaxed);
  return block;
}

inline void* allocate(SIZE_T bytes, bool zeroed) {
  void* block = heap().successesBeforeFailure.load(std::memory_order_relaxed) < 0
                    ? newBlock(bytes, zeroed)
                    : allocateWhileAFailureIsArmed(bytes, zeroed);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

inline bool release(void* block) {
  if (!heap().blocks.erase(block)) return false;
  std::free(block);
  return true;
}

int processHeapTag;
HANDLE processHeap() { return &processHeapTag; }

}  // namespace

HANDLE WINAPI GetProcessHeap() { return processHeap(); }

LPVOID WINAPI HeapAlloc(HANDLE heapHandle, DWORD flags, SIZE_T bytes) {
  if (heapHandle != processHeap()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}

// Freeing null succeeds and does nothing, as Windows documents.
BOOL WINAPI HeapFree(HANDLE heapHandle, DWORD, LPVOID memory) {
  if (heapHandle != processHeap()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!memory || release(memory)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Only fixed blocks: movable ones would need LocalLock, which nothing uses.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  if ((flags & ~static_cast<UINT>(LMEM_ZEROINIT)) != LMEM_FIXED) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return allocate(bytes, (flags & LMEM_ZEROINIT) != 0);
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
  if (!memory || release(memory)) return nullptr;
  SetLastError(ERROR_INVALID_HANDLE);
  return memory;
}

void StandinFailHeapAllocAfter(int successfulCalls) {
  standin::entry([&] {
    Heap& h = heap();
    std::lock_guard<std::mutex> lock(h.failureLock);
    h.successesBeforeFailure.store(successfulCalls < 0 ? -1 : successfulCalls, std::memory_order_relaxed);
  });
}

void StandinResetHeapFailure() { StandinFailHeapAllocAfter(-1); }

int StandinLiveHeapBlockCount() { return heap().blocks.count(); }
