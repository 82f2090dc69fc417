// The services a routine calls back into through its record's RunHeader.
// Each finds its frame from the record; none lets an exception cross back
// into the plug-in.
#include <exception>

#include "FrameState.h"

namespace kestrel::simhost {
namespace {

template <typename Body>
int32_t serve(kestrel::RunObject* record, Body body) {
  // Without a record there is no frame to report to.
  if (record == nullptr || record->runHeader == nullptr) return 0;
  FrameState& frame = FrameState::of(record);
  try {
    return body(frame);
  } catch (const std::exception& error) {
    frame.fail(error.what());
  } catch (...) {
    frame.fail("a host service failed");
  }
  return 0;
}

int32_t KESTREL_STDCALL generateEvent(kestrel::RunObject* record, int32_t condition, int32_t b) {
  return serve(record, [&](FrameState& frame) { return frame.generateEvent(record, condition, b); });
}

int32_t KESTREL_STDCALL getParameter(kestrel::RunObject* record, int32_t code, int32_t b) {
  return serve(record, [&](FrameState& frame) {
    frame.log(ServiceCall::Service::GetParameter, record, code, b);
    return frame.nextParameter(record, code);
  });
}

int32_t KESTREL_STDCALL firstExpressionParameter(kestrel::RunObject* record, int32_t extra, int32_t kind) {
  return serve(record, [&](FrameState& frame) {
    frame.log(ServiceCall::Service::FirstExpressionParameter, record, extra, kind);
    return frame.expressionParameter(record, true, extra, kind);
  });
}

int32_t KESTREL_STDCALL nextExpressionParameter(kestrel::RunObject* record, int32_t extra, int32_t kind) {
  return serve(record, [&](FrameState& frame) {
    frame.log(ServiceCall::Service::NextExpressionParameter, record, extra, kind);
    return frame.expressionParameter(record, false, extra, kind);
  });
}

}  // namespace

FrameState& FrameState::of(kestrel::RunObject* record) {
  return *reinterpret_cast<HostRunHeader*>(record->runHeader)->state;
}

void installServices(kestrel::RunHeader& header) {
  header.generateEvent = generateEvent;
  header.getParameter = getParameter;
  header.firstExpressionParameter = firstExpressionParameter;
  header.nextExpressionParameter = nextExpressionParameter;
}

}  // namespace kestrel::simhost
