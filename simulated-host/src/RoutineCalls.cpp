// Calling routines through the plug-ins' tables, running events, and the
// failures a run records.
#include "FrameState.h"
#include "RoutineNumbers.h"
#include "simhost/CallTimes.h"
#include "simhost/Plugin.h"
#include "kestrel/host/Exports.h"

namespace kestrel::simhost {
namespace {

// Deeper than this, an event generates itself without end.
constexpr size_t kMaxRunningRoutines = 200;

// The routine itself, timed while a CallTimes records.
int32_t callRoutine(void* routine, Object& object, AceKind kind, int number) {
  // Lives until the function returns, so its scope spans the whole routine.
  const CallTimes::Call timed(&object.plugin().fileName(), kind, number);
  kestrel::RunObject* record = object.record();
  switch (kind) {
    case AceKind::Condition:
      return reinterpret_cast<kestrel::ConditionRoutine>(routine)(record, 0, 0);
    case AceKind::Action:
      return reinterpret_cast<kestrel::ActionRoutine>(routine)(record, 0, 0);
    case AceKind::Expression:
      break;
  }
  // Expression routines take one argument fewer than the other two kinds.
  return reinterpret_cast<kestrel::ExpressionRoutine>(routine)(record, 0);
}

}  // namespace

// Runs one routine with its entry on the stack, where the parameter services find it. Every
// refusal records a failure and returns 0, which a caller can't tell from a routine's own 0
// without looking at pendingFailure.
int32_t FrameState::call(Object& object, AceKind kind, int number, const std::vector<Value>& parameters) {
  if (!pendingFailure.empty()) return 0;
  // Checked before anything is read from the object, which may be gone; that is why the message
  // gives no name.
  if (!owns(&object)) {
    fail(std::string("a call of ") + aceKindName(kind) + " " + std::to_string(number) +
         " names an object that is not in this frame (destroyed, or of another frame)");
    return 0;
  }
  void* routine = object.plugin().routine(kind, number);
  if (routine == nullptr) {
    fail(noSuchRoutine(object.name(), object.plugin(), kind, number));
    return 0;
  }
  if (routines.size() >= kMaxRunningRoutines) {
    fail("routines nest " + std::to_string(kMaxRunningRoutines) + " deep at " + aceKindName(kind) + " " +
         std::to_string(number) + " of '" + object.name() + "': an event that generates itself?");
    return 0;
  }
  // Only a pointer to the parameters is kept, so the caller's vector has to outlive the call.
  routines.push_back(RunningRoutine{&object, kind, number, &parameters});
  if (observer != nullptr) observer->called(object, kind, number);
  const int32_t result = callRoutine(routine, object, kind, number);
  if (observer != nullptr) observer->returned(result);
  routines.pop_back();
  return result;
}

int32_t FrameState::callFromHost(Object& object, AceKind kind, int number, const std::vector<Value>& parameters) {
  const int32_t result = call(object, kind, number, parameters);
  throwPendingFailure();
  return result;
}

void FrameState::runActions(const Event& event) {
  for (const ActionCall& action : event.actions) {
    // Once a failure is recorded, each remaining action returns at once from call().
    call(*action.object, AceKind::Action, action.number, action.parameters);
  }
}

int32_t FrameState::generateEvent(kestrel::RunObject* record, int32_t condition, int32_t b) {
  // Kept as an index, because nested calls append to the log and may move its entries.
  const size_t entry = serviceLog.size();
  log(ServiceCall::Service::GenerateEvent, record, condition, b);
  // With the log turned off nothing was appended, and `entry` would point past the end.
  const bool logged = serviceLog.size() > entry;
  Object* object = objectOf(record);
  if (object == nullptr) {
    fail("generateEvent was passed a record of no object of this frame");
    return 0;
  }
  int ran = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const Trigger& trigger = events[i].trigger;
    if (trigger.kind != Trigger::Kind::Condition || trigger.object != object || trigger.condition != condition) {
      continue;
    }
    // Each matching event tests the condition with its own parameters, and its actions finish
    // before the next event is tested. If three events match and two conditions return nonzero,
    // `ran` ends at 2.
    if (call(*object, AceKind::Condition, condition, trigger.parameters) != 0) {
      ++ran;
      runActions(events[i]);
    }
  }
  // Filled in last, as the count is known only after the events have run.
  if (logged) serviceLog[entry].eventsRun = ran;
  return 0;
}

void FrameState::log(ServiceCall::Service service, const kestrel::RunObject* record, int32_t a, int32_t b) {
  if (!keepServiceLog) return;
  const Object* object = objectOf(record);
  // The stack size records how deeply nested the calling routine was; a record of no known object
  // is logged with an empty name.
  serviceLog.push_back(ServiceCall{service, object ? object->name() : std::string(), a, b, int(routines.size()), 0});
}

void FrameState::fail(const std::string& message) {
  if (pendingFailure.empty()) pendingFailure = message;
}

void FrameState::throwPendingFailure() {
  if (pendingFailure.empty()) return;
  std::string message;
  // Emptied before the throw, so the frame can call routines again once the host has caught the
  // error.
  message.swap(pendingFailure);
  throw HostError(message);
}

}  // namespace kestrel::simhost
