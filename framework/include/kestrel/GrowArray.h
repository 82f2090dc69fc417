// The framework's growable array of plain values. Its growth and shrink rules
// are observable (capacities 3, 10, 31, 94, ...) and it never frees its block
// by itself: the owner calls release(), so records with static storage can
// decide when their blocks go.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace kestrel {

template <typename T>
struct GrowArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved with memcpy");

  T* items;
  uint32_t count;
  uint32_t capacity;

  static constexpr uint32_t kInitialCapacity = 3;

  // A new array already holds a block of three elements.
  GrowArray() : items(allocate(kInitialCapacity)), count(0), capacity(kInitialCapacity) {}
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;

  void push(const T& value) {
    if (count >= capacity) {
      resize(3 * count + 1);
    }
    items[count++] = value;
  }

  // Shrinks before the element goes, so a stack that empties gives memory back
  // only once it is well below half full.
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
  void copyFrom(const GrowArray& source) {
    release();
    count = source.count;
    capacity = source.count + 1;
    items = allocate(capacity);
    std::memcpy(items, source.items, sizeof(T) * source.count);
  }

  void release() {
    std::free(items);
    items = nullptr;
  }

 private:
  static T* allocate(uint32_t elements) { return static_cast<T*>(std::malloc(sizeof(T) * elements)); }

  void resize(uint32_t elements) {
    items = static_cast<T*>(std::realloc(items, sizeof(T) * elements));
    capacity = elements;
  }
};

}  // namespace kestrel
