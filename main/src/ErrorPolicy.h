// The error policy: what happens when a plug-in reports an error. A main
// object chooses it with one of its "Upon error" actions; the most recent
// main object to choose holds it, and when it is destroyed the one that
// chose before it, else nobody: then errors go unreported, as when no main
// object has chosen.
#pragma once

#include <cstdint>

#include "kestrel/ParamReader.h"

namespace kestrel::mainobject {

// Actions 0 to 3.
void chooseSilence(RunObject& object, ParamReader& reader);
void chooseLogFile(RunObject& object, ParamReader& reader);
void chooseErrorBox(RunObject& object, ParamReader& reader);
void chooseOnErrorCondition(RunObject& object, ParamReader& reader);

// Condition 0, "On error": raised on the main object that holds the policy.
bool onError(RunObject& object, ParamReader& reader);
// Expressions 0 and 1: the error being reported, or the last one reported (0
// before any).
int32_t errorCode(RunObject& object, ParamReader& reader);
int32_t errorLine(RunObject& object, ParamReader& reader);

// The object's destruction step: a policy it holds passes to the object that
// chose before it.
void forgetPolicy(RunObject& object);

}  // namespace kestrel::mainobject
