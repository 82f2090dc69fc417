// The framework's growable array of plain values. Its growth and shrink rules
// are observable (capacities 3, 10, 31, 94, ...) and it never frees its block
// by itself: the owner calls release(), so records with static storage can
// decide when their blocks go; OwnedGrowArray is the owner for a scope.
//
// Blocks come from the process heap. When one cannot be had, push and
// copyFrom report it and leave the array exactly as it was (a failed resize
// keeps the old block), so a caller can give up cleanly; a new array whose
// first block failed holds none and tries again at its first push.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kestrel/Platform.h"

namespace kestrel {

template <typename T>
struct GrowArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved with memcpy");

  T* items;
  uint32_t count;
  uint32_t capacity;

  static constexpr uint32_t kInitialCapacity = 3;

  // A new array already holds a block of three elements.
  GrowArray() : items(allocate(kInitialCapacity)), count(0), capacity(items ? kInitialCapacity : 0) {}
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;

  // False when the block could not grow; the array is then unchanged.
  [[nodiscard]] bool push(const T& value) {
    if (count >= capacity) {
      const uint64_t grown = items ? 3 * uint64_t(count) + 1 : kInitialCapacity;
      if (!resize(grown)) {
        return false;
      }
    }
    items[count++] = value;
    return true;
  }

  // Shrinks before the element goes, so a stack that empties gives memory back
  // only once it is well below half full. A shrink that fails keeps the
  // larger block, which holds the elements just as well.
  void pop() {
    if (count < capacity / 2) {
      resize(capacity / 2);
    }
    --count;
  }

  T& top() { return items[count - 1]; }
  T& operator[](uint32_t index) { return items[index]; }
  const T& operator[](uint32_t index) const { return items[index]; }

  // Replaces the contents by a copy of `source`, one spare element included.
  // False when the new block could not be had; the array is then unchanged.
  [[nodiscard]] bool copyFrom(const GrowArray& source) {
    T* copy = allocate(uint64_t(source.count) + 1);
    if (copy == nullptr) {
      return false;
    }
    if (source.count != 0) {
      std::memcpy(copy, source.items, sizeof(T) * source.count);
    }
    release();
    items = copy;
    count = source.count;
    capacity = source.count + 1;
    return true;
  }

  void release() {
    if (items != nullptr) {
      HeapFree(GetProcessHeap(), 0, items);
    }
    items = nullptr;
  }

 private:
  static T* allocate(uint64_t elements) {
    if (elements > UINT32_MAX || elements > SIZE_MAX / sizeof(T)) {
      return nullptr;
    }
    return static_cast<T*>(HeapAlloc(GetProcessHeap(), 0, size_t(elements) * sizeof(T)));
  }

  // The new block first, then the copy: when memory runs out the old block
  // and its elements stay.
  bool resize(uint64_t elements) {
    T* block = allocate(elements);
    if (block == nullptr) {
      return false;
    }
    if (count != 0) {
      std::memcpy(block, items, sizeof(T) * count);
    }
    release();
    items = block;
    capacity = uint32_t(elements);
    return true;
  }
};

// A GrowArray whose block goes when the scope ends, on every way out.
template <typename T>
struct OwnedGrowArray : GrowArray<T> {
  OwnedGrowArray() = default;
  ~OwnedGrowArray() { this->release(); }
};

}  // namespace kestrel
