// A host that does no more than a routine needs of it, for the plug-in's own
// share of a call: every parameter the routine reads is the same integer,
// and an event it generates is its condition asked once, with no actions
// under it. Routines are called straight through the plug-in's table. While
// a BareHost lives, its object's record points to it instead of its frame.
#pragma once

#include "kestrel-testing/PluginTests.h"
#include "kestrel/host/Exports.h"
#include "kestrel/host/RunHeader.h"

namespace kestrel::testing {

class BareHost {
 public:
  explicit BareHost(simhost::Object& object, int32_t parameter = 7);
  ~BareHost();
  BareHost(const BareHost&) = delete;
  BareHost& operator=(const BareHost&) = delete;

  kestrel::ActionRoutine action(int number) const;
  kestrel::RunObject* record() const { return object_->record(); }

 private:
  static int32_t KESTREL_STDCALL getParameter(kestrel::RunObject* record, int32_t code, int32_t);
  static int32_t KESTREL_STDCALL generateEvent(kestrel::RunObject* record, int32_t condition, int32_t);
  static const BareHost& of(kestrel::RunObject* record);

  // First, so that the record's header pointer finds the host behind it.
  kestrel::RunHeader header_{};
  simhost::Object* object_;
  kestrel::RunHeader* frameHeader_;
  int32_t parameter_;
};

}  // namespace kestrel::testing
