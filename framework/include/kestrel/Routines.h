// Routine wrappers: the stdcall functions that go into the routine tables.
// Each calls its body with the object and its reader, behind the exception
// guard, which names the routine by its display string in what it reports. A body that throws leaves its object as the
// body left it; bodies keep their objects valid at every step for that reason.
//
//   ActionDef drawLine(action<drawLineBody>, 0, "Draw line ...", {...});
#pragma once

#include <cstdint>

#include "kestrel/Guard.h"
#include "kestrel/ParamReader.h"
#include "kestrel/host/RunObject.h"

namespace kestrel {

using ActionBody = void (*)(RunObject& object, ParamReader& reader);
using ConditionBody = bool (*)(RunObject& object, ParamReader& reader);
using ExpressionBody = int32_t (*)(RunObject& object, ParamReader& reader);

template <typename Routine>
CallSite routineSite(AceKind kind, Routine routine) {
  return CallSite::ofRoutine(kind, reinterpret_cast<const void*>(routine));
}

// A record whose reader could not be allocated at creation cannot read its
// parameters; its routines then do nothing and answer their neutral value:
// 0 from actions and expressions, 1 from conditions, which is what every
// condition answers that reads nothing.

template <ActionBody Body>
int32_t KESTREL_STDCALL action(RunObject* object, int32_t, int32_t) {
  if (object->paramReader != nullptr) {
    const CallSite site = routineSite(AceKind::Action, &action<Body>);
    guarded(site, [&] { Body(*object, *object->paramReader); });
  }
  return 0;
}

template <ConditionBody Body>
int32_t KESTREL_STDCALL condition(RunObject* object, int32_t, int32_t) {
  if (object->paramReader == nullptr) {
    return 1;
  }
  const CallSite site = routineSite(AceKind::Condition, &condition<Body>);
  return guarded(site, 0, [&] { return Body(*object, *object->paramReader) ? 1 : 0; });
}

template <ExpressionBody Body>
int32_t KESTREL_STDCALL expression(RunObject* object, int32_t) {
  if (object->paramReader == nullptr) {
    return 0;
  }
  object->paramReader->resetExpressionParameters();
  const CallSite site = routineSite(AceKind::Expression, &expression<Body>);
  return guarded(site, 0, [&] { return Body(*object, *object->paramReader); });
}

// The routine of an ACE that accepts its call and does nothing.
int32_t KESTREL_STDCALL doNothing(RunObject* object, int32_t param1, int32_t param2);

}  // namespace kestrel
