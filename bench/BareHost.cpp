/*
 * Puts its own run header into an object's record, so that the parameter and event calls a routine
 * makes through that record land in the static functions here, which recover the host from it.
 */
#include "BareHost.h"

#include <cstddef>

namespace kestrel::testing {

BareHost::BareHost(simhost::Object& object, int32_t parameter)
    : object_(&object), frameHeader_(object.record()->runHeader), parameter_(parameter) {
  static_assert(offsetof(BareHost, header_) == 0, "the record's header is the host's start");
  // Copied once: a later change to the frame's id does not reach this header.
  header_.windowId = frameHeader_->windowId;
  header_.getParameter = getParameter;
  header_.generateEvent = generateEvent;
  object.record()->runHeader = &header_;
}

// Puts back the header found at construction, so hosts on the same object must end in reverse
// order.
BareHost::~BareHost() { object_->record()->runHeader = frameHeader_; }

kestrel::ActionRoutine BareHost::action(int number) const {
  return reinterpret_cast<kestrel::ActionRoutine>(object_->plugin().routine(AceKind::Action, number));
}

const BareHost& BareHost::of(kestrel::RunObject* record) {
  return *reinterpret_cast<const BareHost*>(record->runHeader);
}

int32_t KESTREL_STDCALL BareHost::getParameter(kestrel::RunObject* record, int32_t, int32_t) {
  return of(record).parameter_;
}

int32_t KESTREL_STDCALL BareHost::generateEvent(kestrel::RunObject* record, int32_t condition, int32_t) {
  const auto routine =
      reinterpret_cast<kestrel::ConditionRoutine>(of(record).object_->plugin().routine(AceKind::Condition, condition));
  routine(record, 0, 0);
  return 0;
}

}  // namespace kestrel::testing
