/*
 * Runs a frame of plug-in objects: creates and destroys them, keeps the events, and drives the
 * loops. Frame is a front over FrameState, which owns the objects, the window and the run header
 * that the records point to. Calls from the host first pass requireIdle, so they cannot cut into a
 * running routine. After plug-in code has returned, throwPendingFailure raises what went wrong
 * inside it.
 */
#include "simhost/Frame.h"

#include <algorithm>

#include "FrameState.h"
#include "RoutineNumbers.h"
#include "simhost/Plugin.h"
#include "kestrel/WrappingArithmetic.h"

namespace kestrel::simhost {

FrameState::FrameState(int width, int height, int depth)
    : width(width), height(height), depth(depth), window(nextWindowId(), width, height, depth) {
  runHeader.header.windowId = window.id();
  // The header keeps this address, so a FrameState must not move; Frame holds it behind a
  // unique_ptr.
  runHeader.state = this;
  installServices(runHeader.header);
}

// Compares record addresses, so a record of another frame gives null.
Object* FrameState::objectOf(const kestrel::RunObject* record) const {
  for (const auto& object : objects) {
    if (object->record() == record) return object.get();
  }
  return nullptr;
}

bool FrameState::owns(const Object* object) const {
  return std::any_of(objects.begin(), objects.end(), [&](const auto& owned) { return owned.get() == object; });
}

// The text in what opens the message, as in "a loop cannot run while a routine runs".
void FrameState::requireIdle(const char* what) const {
  if (running()) throw HostError(std::string(what) + " while a routine runs");
}

void FrameState::enterFrame(Plugin& plugin) {
  // A plug-in with several objects enters the frame once. The destructor walks the same list for
  // EndFrame.
  if (std::find(framePlugins.begin(), framePlugins.end(), &plugin) != framePlugins.end()) return;
  framePlugins.push_back(&plugin);
  plugin.startApp();
  // Calling an Export that is not bound throws, so this optional one is tested first.
  if (plugin.exports().StartFrame) plugin.exports().StartFrame(plugin.context(), 0, 0);
}

Frame::Frame(int width, int height, int depth) : state_(std::make_unique<FrameState>(width, height, depth)) {}

Frame::~Frame() {
  // DestroyRunObject must reach the objects before their plug-ins are told that the frame ends.
  destroyAll();
  for (Plugin* plugin : state_->framePlugins) {
    if (plugin->exports().EndFrame) plugin->exports().EndFrame(plugin->context(), 0, 0);
  }
}

int Frame::width() const { return state_->width; }
int Frame::height() const { return state_->height; }
int Frame::depth() const { return state_->depth; }
int32_t Frame::windowId() const { return state_->window.id(); }
kestrel::RunHeader& Frame::runHeader() { return state_->runHeader.header; }
COLORREF Frame::background() const { return state_->background; }
void Frame::setBackground(COLORREF colour) { state_->background = colour; }

Object& Frame::createObject(Plugin& plugin, std::string name, int x, int y, int width, int height) {
  return createObject(plugin, std::move(name), x, y, plugin.createEdit(width, height));
}

Object& Frame::createObject(Plugin& plugin, std::string name, int x, int y, const kestrel::EditObject& edit, Ink ink) {
  state_->requireIdle("an object cannot be created");
  // find returns the first match, so a second object of the same name could not be reached by it.
  if (find(name) != nullptr) throw HostError("the frame has an object named '" + name + "' already");
  const int32_t size = plugin.recordSize(edit);
  // The fields of RunObject are written below, so a smaller record would be overrun.
  if (size < int32_t(sizeof(kestrel::RunObject))) {
    throw HostError(plugin.fileName() + ": GetRunObjectDataSize reports " + std::to_string(size) +
                    " bytes, less than the " + std::to_string(sizeof(kestrel::RunObject)) + "-byte record header");
  }
  std::unique_ptr<Object> object(new Object(plugin, std::move(name), edit, size));
  object->objectInfo_.inkEffect = ink.effect;
  object->objectInfo_.effectParameter = ink.parameter;
  kestrel::RunObject* record = object->record();
  record->runHeader = &state_->runHeader.header;
  record->objectInfo = &object->objectInfo_;
  record->identifier = plugin.infos().identifier;
  // The size comes from the edit object: x = 100 and a width of 32 give a right edge of 132.
  record->displayRect =
      RECT{x, y, kestrel::wrappingSum(x, object->edit_.width), kestrel::wrappingSum(y, object->edit_.height)};
  // In a frame that has not started, the plug-in waits for start() to enter it.
  if (state_->started) state_->enterFrame(plugin);

  kestrel::CreationRecord creation{};
  creation.x = x;
  creation.y = y;
  // Listed before the call: routines the plug-in runs from inside may name it.
  state_->objects.push_back(std::move(object));
  // The local pointer is empty after the move. This reference stays good if the list grows, since
  // the list holds pointers and not the objects.
  Object& created = *state_->objects.back();
  const int32_t failed = plugin.exports().CreateRunObject(record, &created.edit_, &creation);
  if (failed != 0) {
    // Built before pop_back, which frees created along with its name.
    const std::string message = plugin.fileName() + ": CreateRunObject of '" + created.name_ + "' failed (returned " +
                                std::to_string(failed) + ")";
    state_->objects.pop_back();
    throw HostError(message);
  }
  state_->throwPendingFailure();
  return created;
}

Object* Frame::find(const std::string& name) const {
  for (const auto& object : state_->objects) {
    if (object->name() == name) return object.get();
  }
  return nullptr;
}

std::vector<Object*> Frame::objects() const {
  std::vector<Object*> result;
  for (const auto& object : state_->objects) result.push_back(object.get());
  return result;
}

void Frame::destroyObject(Object& object) {
  state_->requireIdle("an object cannot be destroyed");
  auto& objects = state_->objects;
  const auto found =
      std::find_if(objects.begin(), objects.end(), [&](const auto& owned) { return owned.get() == &object; });
  if (found == objects.end()) throw HostError("'" + object.name() + "' is not an object of this frame");
  // Events and actions hold plain pointers to objects. Events headed by this object go whole, and
  // the others lose only their actions on it; an event left without actions stays in the list.
  auto& events = state_->events;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [&](const Event& event) { return event.trigger.object == &object; }),
               events.end());
  for (Event& event : events) {
    auto& actions = event.actions;
    actions.erase(std::remove_if(actions.begin(), actions.end(),
                                 [&](const ActionCall& action) { return action.object == &object; }),
                  actions.end());
  }
  // The plug-in still needs the record here, so the call comes before erase, which frees the
  // object and leaves the caller's reference dangling.
  object.plugin().exports().DestroyRunObject(object.record(), 0);
  objects.erase(found);
}

// Goes from the front, so objects are destroyed in the order they were created.
void Frame::destroyAll() {
  while (!state_->objects.empty()) destroyObject(*state_->objects.front());
}

namespace {

void requireRegistered(Object& object, AceKind kind, int number) {
  if (object.plugin().routine(kind, number) != nullptr) return;
  throw HostError(noSuchRoutine(object.name(), object.plugin(), kind, number));
}

}  // namespace

int32_t Frame::runAction(Object& object, int number, const std::vector<Value>& parameters) {
  return call(object, AceKind::Action, number, parameters);
}

int32_t Frame::evaluateCondition(Object& object, int number, const std::vector<Value>& parameters) {
  return call(object, AceKind::Condition, number, parameters);
}

int32_t Frame::evaluateExpression(Object& object, int number, const std::vector<Value>& parameters) {
  return call(object, AceKind::Expression, number, parameters);
}

int32_t Frame::call(Object& object, AceKind kind, int number, const std::vector<Value>& parameters) {
  // callFromHost is reached only with an idle frame, an object of this frame and a routine number
  // its plug-in has.
  state_->requireIdle("a routine cannot be called from the host");
  if (!state_->owns(&object)) throw HostError("'" + object.name() + "' is not an object of this frame");
  requireRegistered(object, kind, number);
  return state_->callFromHost(object, kind, number, parameters);
}

void Frame::addEvent(Event event) {
  state_->requireIdle("an event cannot be added");
  // Every check comes before the event is stored, so a refused event leaves the frame unchanged.
  // The reference looks into event, which is moved only on the last line.
  const Trigger& trigger = event.trigger;
  // The other trigger kinds name no object, so they have nothing to check here.
  if (trigger.kind == Trigger::Kind::Condition) {
    if (trigger.object == nullptr || !state_->owns(trigger.object)) {
      throw HostError("an event is headed by a condition of an object that is not in this frame");
    }
    requireRegistered(*trigger.object, AceKind::Condition, trigger.condition);
  }
  for (const ActionCall& action : event.actions) {
    if (action.object == nullptr || !state_->owns(action.object)) {
      throw HostError("an event calls an action of an object that is not in this frame");
    }
    requireRegistered(*action.object, AceKind::Action, action.number);
  }
  state_->events.push_back(std::move(event));
}

void Frame::start() {
  state_->requireIdle("the frame cannot start");
  if (state_->started) throw HostError("the frame has started already");
  // Set before the events run: if one of them throws, the next runLoop goes on without repeating
  // the start events.
  state_->started = true;
  for (const auto& object : state_->objects) state_->enterFrame(object->plugin());
  runEvents(Trigger::Kind::StartOfFrame);
}

// One loop runs the events, then lets each object handle itself, then redraws the window. Events
// headed by a condition are not run from here.
void Frame::runLoop() {
  state_->requireIdle("a loop cannot run");
  if (!state_->started) start();
  runEvents(Trigger::Kind::EveryLoop);
  // Either may generate events; what those record is thrown here.
  for (Object* object : objects()) {
    object->plugin().exports().HandleRunObject(object->record());
    state_->throwPendingFailure();
  }
  // Cleared after the handling and before the first display, so each loop draws on a plain
  // background.
  state_->window.fill(state_->background);
  // Objects display in creation order, so a later one paints over an earlier one.
  for (Object* object : objects()) {
    object->plugin().exports().DisplayRunObject(object->record());
    state_->throwPendingFailure();
  }
  // A loop that throws is not counted.
  ++state_->loops;
}

void Frame::runEvents(Trigger::Kind kind) {
  // Events run in the order they were added, and a failure in one keeps the later ones from
  // running.
  for (size_t i = 0; i < state_->events.size(); ++i) {
    if (state_->events[i].trigger.kind != kind) continue;
    state_->runActions(state_->events[i]);
    state_->throwPendingFailure();
  }
}

int Frame::loopsRun() const { return state_->loops; }

Image Frame::windowImage() const { return state_->window.read(); }

void Frame::saveWindowPng(const std::string& path) const { savePng(windowImage(), path); }

const std::vector<ServiceCall>& Frame::serviceLog() const { return state_->serviceLog; }

void Frame::clearServiceLog() { state_->serviceLog.clear(); }

void Frame::keepServiceLog(bool keep) {
  state_->keepServiceLog = keep;
  // Turning the log off also drops what it holds.
  if (!keep) state_->serviceLog.clear();
}

// The frame does not own the observer, which must live as long as it is set.
void Frame::setObserver(CallObserver* observer) { state_->observer = observer; }

}  // namespace kestrel::simhost
