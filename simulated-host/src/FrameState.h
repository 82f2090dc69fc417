// The inside of a Frame: its run header with the host services, its objects
// and events, and the stack of running routines whose parameters the services
// hand out.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "WindowSurface.h"
#include "simhost/Ace.h"
#include "simhost/CallObserver.h"
#include "simhost/Frame.h"

namespace kestrel::simhost {

struct FrameState;

// The host's run header: the plug-ins see the RunHeader at its start; the
// services find their frame behind it.
struct HostRunHeader {
  kestrel::RunHeader header;
  FrameState* state;
};
static_assert(offsetof(HostRunHeader, header) == 0, "RunObject::runHeader points at the RunHeader");

// Installs the host's services in `header`.
void installServices(kestrel::RunHeader& header);

// One running routine and the position of its next parameter.
struct RunningRoutine {
  Object* object;
  AceKind kind;
  int number;
  const std::vector<Value>* parameters;
  size_t next = 0;
  bool expressionStarted = false;

  // "action 3 of 'A' (kestrel-x.mfx)"
  std::string describe() const;
};

struct FrameState {
  FrameState(int width, int height, int depth);

  // The frame of a record handed to a service.
  static FrameState& of(kestrel::RunObject* record);

  Object* objectOf(const kestrel::RunObject* record) const;
  bool owns(const Object* object) const;
  bool running() const { return !routines.empty(); }
  void requireIdle(const char* what) const;

  // A plug-in's routine with its parameters; failures are recorded, not
  // thrown, since the caller may be a routine of a plug-in.
  int32_t call(Object& object, AceKind kind, int number, const std::vector<Value>& parameters);
  // The same from the host's own loop: throws what the call recorded.
  int32_t callFromHost(Object& object, AceKind kind, int number, const std::vector<Value>& parameters);
  void runActions(const Event& event);
  void enterFrame(Plugin& plugin);

  // The first failure wins; routines are no longer called after it.
  void fail(const std::string& message);
  void throwPendingFailure();

  // Bodies of the services.
  int32_t nextParameter(kestrel::RunObject* record, int32_t code);
  int32_t expressionParameter(kestrel::RunObject* record, bool first, int32_t extra, int32_t kind);
  int32_t generateEvent(kestrel::RunObject* record, int32_t condition, int32_t b);

  // The reader's next parameter.
  int32_t readNext(RunningRoutine& reader, kestrel::ParameterRead as);
  // Value `value`, parameter `position` of `reader`, as the routine asked.
  int32_t deliver(const Value& value, kestrel::ParameterRead as, const RunningRoutine& reader, size_t position);
  void log(ServiceCall::Service service, const kestrel::RunObject* record, int32_t a, int32_t b);

  HostRunHeader runHeader{};
  int width;
  int height;
  int depth;
  COLORREF background = 0;
  WindowSurface window;
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<Event> events;
  std::vector<Plugin*> framePlugins;  // StartFrame called, EndFrame owed
  bool started = false;
  int loops = 0;
  bool keepServiceLog = true;
  std::vector<ServiceCall> serviceLog;
  std::vector<RunningRoutine> routines;
  std::string pendingFailure;
  CallObserver* observer = nullptr;
};

}  // namespace kestrel::simhost
