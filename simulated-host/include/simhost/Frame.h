// One frame of an application, run the way the host runs it: objects created
// with their records, events headed by start of frame, every loop or an
// object's condition, routines called through the plug-ins' tables, and the
// host services the routines call back into. Everything runs on the calling
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simhost/Ace.h"
#include "simhost/HostError.h"
#include "simhost/Image.h"
#include "simhost/Value.h"
#include "kestrel/host/EditObject.h"
#include "kestrel/host/RunHeader.h"
#include "kestrel/host/RunObject.h"

namespace kestrel::simhost {

class CallObserver;
class Frame;
class Plugin;
struct FrameState;

// One object instance of a frame.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  kestrel::RunObject* record() const { return record_; }
  int32_t recordSize() const { return recordSize_; }
  Plugin& plugin() const { return plugin_; }
  const std::string& name() const { return name_; }
  kestrel::EditObject& edit() { return edit_; }
  // The record RunObject::objectInfo points to: ink effect and its parameter.
  kestrel::ObjectInfo& objectInfo() { return objectInfo_; }

  // The record seen as the plug-in's payload type, which must fit in the
  // size the plug-in reported.
  template <typename T>
  T& payload() const {
    if (int32_t(sizeof(T)) > recordSize_) throwPayloadTooLarge(sizeof(T));
    return kestrel::payloadOf<T>(*record_);
  }

 private:
  friend class Frame;
  Object(Plugin& plugin, std::string name, const kestrel::EditObject& edit, int32_t recordSize);
  [[noreturn]] void throwPayloadTooLarge(size_t size) const;

  Plugin& plugin_;
  std::string name_;
  kestrel::EditObject edit_;
  kestrel::ObjectInfo objectInfo_{};
  int32_t recordSize_;
  kestrel::RunObject* record_;
};

// How the object is drawn: RunObject::objectInfo's ink effect and its
// parameter, set before CreateRunObject.
struct Ink {
  int32_t effect = 0;
  int32_t parameter = 0;
};

// What heads an event.
struct Trigger {
  enum class Kind { StartOfFrame, EveryLoop, Condition };
  Kind kind = Kind::EveryLoop;
  Object* object = nullptr;  // Condition: the object whose condition is generated
  int condition = 0;
  std::vector<Value> parameters;  // read by the condition routine

  static Trigger startOfFrame() { return {Kind::StartOfFrame, nullptr, 0, {}}; }
  static Trigger everyLoop() { return {Kind::EveryLoop, nullptr, 0, {}}; }
  static Trigger onCondition(Object& object, int condition, std::vector<Value> parameters = {}) {
    return {Kind::Condition, &object, condition, std::move(parameters)};
  }
};

struct ActionCall {
  Object* object;
  int number;
  std::vector<Value> parameters;
};

struct Event {
  Trigger trigger;
  std::vector<ActionCall> actions;
};

// One call of a host service by a routine, in call order.
struct ServiceCall {
  enum class Service { GenerateEvent, GetParameter, FirstExpressionParameter, NextExpressionParameter };
  Service service;
  std::string object;  // name of the object whose record was passed
  int32_t a;           // condition number, parameter code, or extra
  int32_t b;           // 0, or the expression parameter's kind
  int depth;           // routines running when the service was called: 1 for a routine the host called,
                       // 0 when CreateRunObject, HandleRunObject or DisplayRunObject generates an event
  int eventsRun;       // GenerateEvent: events whose condition held and whose actions ran
};

class Frame {
 public:
  // The window surface comes from the MMFS2 stand-in, `depth` bits per pixel.
  explicit Frame(int width = 640, int height = 480, int depth = 24);
  // Destroys every object, then EndFrame for each plug-in that started.
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  int width() const;
  int height() const;
  int depth() const;
  int32_t windowId() const;
  kestrel::RunHeader& runHeader();
  // What each loop clears the window to before the objects draw: 0x00BBGGRR,
  // black (as the window starts) unless set.
  COLORREF background() const;
  void setBackground(COLORREF colour);

  // CreateObject + SetEditSize on a fresh EditObject, then the record and
  // CreateRunObject. Throws HostError when the plug-in refuses or the name is
  // taken; objects created after start() enter the frame at once.
  Object& createObject(Plugin& plugin, std::string name, int x, int y, int width = 32, int height = 32);
  Object& createObject(Plugin& plugin, std::string name, int x, int y, const kestrel::EditObject& edit, Ink ink = {});
  Object* find(const std::string& name) const;
  std::vector<Object*> objects() const;  // in creation order
  // DestroyRunObject, then the record is freed; events headed by the object
  // and action calls on it go too.
  void destroyObject(Object& object);
  void destroyAll();

  // Call one routine with its parameters, as an event would. Throws HostError
  // for a number the plug-in does not register, or after the routine returns
  // when it read a parameter it was not given or one of the wrong kind.
  int32_t runAction(Object& object, int number, const std::vector<Value>& parameters = {});
  int32_t evaluateCondition(Object& object, int number, const std::vector<Value>& parameters = {});
  int32_t evaluateExpression(Object& object, int number, const std::vector<Value>& parameters = {});

  void addEvent(Event event);

  // StartApp (once per plug-in) and StartFrame for the plug-ins of the
  // objects, then the start-of-frame events.
  void start();
  // The every-loop events, HandleRunObject of every object, the window
  // cleared to the background, then DisplayRunObject of every object; objects
  // in creation order. The first loop starts the frame when start() has not.
  void runLoop();
  int loopsRun() const;

  Image windowImage() const;
  void saveWindowPng(const std::string& path) const;

  const std::vector<ServiceCall>& serviceLog() const;
  void clearServiceLog();
  // The log is kept unless turned off: it grows with every service call,
  // which a long run or a benchmark does not want.
  void keepServiceLog(bool keep);

  // Told of every routine call from now on; null to stop. The frame does not
  // own it.
  void setObserver(CallObserver* observer);

 private:
  int32_t call(Object& object, AceKind kind, int number, const std::vector<Value>& parameters);
  void runEvents(Trigger::Kind kind);

  std::unique_ptr<FrameState> state_;
};

}  // namespace kestrel::simhost
