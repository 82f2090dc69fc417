// List nodes cross plug-ins: face detection appends RectNodes that the
// rectangle collection frees later. They all come from the process heap, the
// one allocator every module of the process shares, never from a module's own
// C runtime heap.
#pragma once

#include <new>

#include "kestrel/Platform.h"

namespace kestrel {

// A node with its fields value-initialised, or null when memory runs out.
template <typename Node>
Node* allocateSharedNode() {
  void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(Node));
  return memory ? new (memory) Node{} : nullptr;
}

inline void freeSharedNode(void* node) {
  if (node != nullptr) {
    HeapFree(GetProcessHeap(), 0, node);
  }
}

}  // namespace kestrel
