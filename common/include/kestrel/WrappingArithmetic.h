// Positions and sizes from the host take any 32-bit value, and the host's own
// arithmetic on them wraps around. Sums and differences of them wrap the same
// way here instead of overflowing, which C++ leaves undefined for signed
// integers.
#pragma once

#include <cstdint>

namespace kestrel {

constexpr int32_t wrappingSum(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t wrappingDifference(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

}  // namespace kestrel
