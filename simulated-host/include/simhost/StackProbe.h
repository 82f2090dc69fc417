// Calls a function through raw stack words and measures how many bytes it
// removed from the stack on return: 4 x count for stdcall, 0 for cdecl.
#pragma once

#include <cstdint>

extern "C" uint32_t kestrel_host_call_with_stack_check(const void* function, const uint32_t* arguments, int count,
                                                       int* bytesPopped);

namespace kestrel::simhost {

// Pushes `arguments` right to left (so arguments[0] is the first parameter),
// calls `function`, restores the stack and returns EAX. `bytesPopped` (may be
// null) receives the bytes the callee popped.
inline uint32_t callWithStackCheck(const void* function, const uint32_t* arguments, int count, int* bytesPopped) {
  return kestrel_host_call_with_stack_check(function, arguments, count, bytesPopped);
}

}  // namespace kestrel::simhost
