// What a frame tells about each routine it calls while the routine runs:
// the call, each parameter as the routine reads it, and the result. Calls
// nest: the expression calls a routine reads and the events it generates run
// between its `called` and its `returned`. Everything is told on the frame's
// thread, while the plug-in waits; an observer must not call into the frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "simhost/Ace.h"

namespace kestrel::simhost {

class Object;
class Value;

class CallObserver {
 public:
  virtual ~CallObserver() = default;

  // Routine `number` of `object`'s plug-in is about to run.
  virtual void called(const Object& object, AceKind kind, int number) = 0;
  // The innermost running routine read parameter `position`: `given` as the
  // frame describes it, `delivered` the 32-bit word handed over (an
  // expression call's result), `asFloat` when the routine asked for a float's
  // bits.
  virtual void read(size_t position, const Value& given, int32_t delivered, bool asFloat) = 0;
  // The innermost running routine returned `result`.
  virtual void returned(int32_t result) = 0;
};

}  // namespace kestrel::simhost
