// The host's run-time record. Every RunObject points to it (RunObject::runHeader);
// the plug-ins use only its first field and four service routines at fixed
// offsets. The rest of the record is the host's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/Platform.h"

namespace kestrel {

struct RunObject;

// Every service is called as service(object, a, b) and returns a 32-bit value.
// They run synchronously on the host's thread.
using RunService = int32_t(KESTREL_STDCALL*)(RunObject* object, int32_t a, int32_t b);

// How a routine asks for its next parameter: an integer (integers and
// colours: the value itself), a float (the IEEE single-precision bits of the
// value) or an address (a text's, or an object's RunObject). The host numbers
// them one way in getParameter and another in the expression services.
enum class ParameterRead { Integer, Float, Address };

// `a` of getParameter.
constexpr int32_t parameterCode(ParameterRead read) {
  return read == ParameterRead::Integer ? 0 : read == ParameterRead::Float ? 2 : -1;
}

// `b` of firstExpressionParameter and nextExpressionParameter.
constexpr int32_t expressionParameterKind(ParameterRead read) {
  return read == ParameterRead::Integer ? 0 : read == ParameterRead::Float ? 2 : 1;
}

constexpr ParameterRead kParameterReads[] = {ParameterRead::Integer, ParameterRead::Float, ParameterRead::Address};

struct RunHeader {
  // Identifier of the frame window; handed to the window-surface and
  // mark-for-redraw services. Written by the host.
  int32_t windowId;  // e.g. 1
  uint8_t hostReserved0[0x360 - 4];

  // 0x360, event generation: a = condition number, b = 0. The host runs the
  // events headed by that condition of `object` before it returns, so an
  // action that loops over elements sees every event handled in turn.
  RunService generateEvent;
  uint8_t hostReserved1[0x36C - 0x364];

  // 0x36C, first parameter of the running expression: a = extra, b = its
  // expressionParameterKind. Called at most once per evaluation, before any
  // nextExpressionParameter.
  RunService firstExpressionParameter;

  // 0x370, each following parameter of the running expression; same a, b.
  RunService nextExpressionParameter;
  uint8_t hostReserved2[0x3A0 - 0x374];

  // 0x3A0, next parameter of the running action or condition: a = its
  // parameterCode, b = 0. Returns the integer, the float's bits, the address of
  // the text (owned by the host, valid during the routine) or the chosen
  // object's RunObject. The host keeps the position; each call moves it on.
  RunService getParameter;
};

static_assert(offsetof(RunHeader, windowId) == 0, "window identifier is the first field");
static_assert(offsetof(RunHeader, generateEvent) == 0x360, "event generation service");
static_assert(offsetof(RunHeader, firstExpressionParameter) == 0x36C, "first expression parameter service");
static_assert(offsetof(RunHeader, nextExpressionParameter) == 0x370, "next expression parameter service");
static_assert(offsetof(RunHeader, getParameter) == 0x3A0, "parameter service");
static_assert(sizeof(RunHeader) == 0x3A4, "services end at 0x3A4");

}  // namespace kestrel
