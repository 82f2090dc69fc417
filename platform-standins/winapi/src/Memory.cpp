// One heap for the whole process: HeapAlloc and LocalAlloc hand out blocks of
// the same heap, and either free function takes a block of either, as the
// plug-ins build list nodes that another plug-in frees. The blocks are
// tracked so that a foreign or twice-freed pointer fails instead of
// corrupting memory, and so that tests can see leaks.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "winapi/standin.h"

namespace {

struct Heap {
  std::mutex lock;
  std::unordered_set<void*> blocks;
  int successesBeforeFailure = -1;
};

Heap& heap() {
  static Heap instance;
  return instance;
}

void* allocate(SIZE_T bytes, bool zeroed) {
  Heap& h = heap();
  std::lock_guard<std::mutex> lock(h.lock);
  if (h.successesBeforeFailure == 0) {
    h.successesBeforeFailure = -1;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A zero-byte request still yields a distinct block, as on Windows.
  void* block = zeroed ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (h.successesBeforeFailure > 0) --h.successesBeforeFailure;
  h.blocks.insert(block);
  return block;
}

bool release(void* block) {
  Heap& h = heap();
  std::lock_guard<std::mutex> lock(h.lock);
  if (h.blocks.erase(block) == 0) return false;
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
  Heap& h = heap();
  std::lock_guard<std::mutex> lock(h.lock);
  h.successesBeforeFailure = successfulCalls < 0 ? -1 : successfulCalls;
}

void StandinResetHeapFailure() { StandinFailHeapAllocAfter(-1); }

int StandinLiveHeapBlockCount() {
  Heap& h = heap();
  std::lock_guard<std::mutex> lock(h.lock);
  return static_cast<int>(h.blocks.size());
}
