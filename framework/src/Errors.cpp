// The way from a failure to the plug-in's error reporting, and the names
// errors carry for the export or routine that failed.
#include "kestrel/Errors.h"

#include "kestrel/CallText.h"
#include "kestrel/Guard.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

const void* routineOf(const AceDef& ace, AceKind kind) {
  switch (kind) {
    case AceKind::Condition:
      return reinterpret_cast<const void*>(ace.conditionRoutine);
    case AceKind::Action:
      return reinterpret_cast<const void*>(ace.actionRoutine);
    case AceKind::Expression:
      break;
  }
  return reinterpret_cast<const void*>(ace.expressionRoutine);
}

// How a message names an object of each kind.
const char* kindNoun(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Camera:
      return "a Kestrel camera";
    case ObjectKind::Image:
      return "a Kestrel image";
    case ObjectKind::PointCollection:
      return "a Kestrel collection of points";
    case ObjectKind::RectangleCollection:
      return "a Kestrel collection of rectangles";
    case ObjectKind::Main:
      return "a Kestrel main object";
    case ObjectKind::Unknown:
      break;
  }
  return "an object of another extension";
}

// How a call names an object it was given: by the name the editor gives the
// first object of its kind.
const char* kindName(const RunObject* object) {
  if (object == nullptr) {
    return "no object";
  }
  switch (objectKind(object)) {
    case ObjectKind::Camera:
      return "Kestrel-Camera";
    case ObjectKind::Image:
      return "Kestrel-Image";
    case ObjectKind::PointCollection:
      return "Kestrel-Collection of 2D points";
    case ObjectKind::RectangleCollection:
      return "Kestrel-Collection of 2D rectangles";
    case ObjectKind::Main:
      return "Kestrel-Main";
    case ObjectKind::Unknown:
      break;
  }
  return "an object of another extension";
}

std::string shownValue(const ParametersRead& read, int position, int16_t type) {
  if (read.isText(position)) {
    return quotedValue(read.text(position));
  }
  const int32_t word = read.word(position);
  switch (type) {
    case ParamObject:
      return kindName(reinterpret_cast<const RunObject*>(word));
    case ParamColour:
      return colourValue(word);
    default:
      return std::to_string(word);
  }
}

}  // namespace

const AceDef* CallSite::ace() const {
  if (exportName != nullptr) {
    return nullptr;
  }
  // Only an error asks, so a walk of the registrations costs nothing on the
  // way that works.
  const GrowArray<AceDef*>& list = aceTables().list(kind);
  for (uint32_t i = 0; i < list.count; ++i) {
    if (routineOf(*list[i], kind) == routine) {
      return list[i];
    }
  }
  return nullptr;
}

const char* CallSite::name() const {
  if (exportName != nullptr) {
    return exportName;
  }
  const AceDef* registration = ace();
  return registration != nullptr ? registration->displayText : "";
}

std::string RunningSite::callText() const {
  const AceDef* registration = site_.ace();
  if (registration == nullptr) {
    return site_.name();
  }
  std::vector<ShownParameter> parameters(registration->parameterCount());
  for (uint32_t i = 0; i < parameters.size(); ++i) {
    parameters[i].title = registration->titles[i];
    if (int(i) < read_.count()) {
      parameters[i].value = shownValue(read_, int(i), registration->types[i]);
    }
  }
  bool namesObject = false;
  return kestrel::callText(site_.kind, registration->displayText, parameters, kPlugin.name, namesObject);
}

void reportStoppedException(const RunningSite& running) noexcept {
  if (kPlugin.errors == nullptr) {
    return;
  }
  try {
    kPlugin.errors->reportHandledException(running.callText().c_str());
  } catch (...) {
    // No memory for the call's text: the display string names it.
    kPlugin.errors->reportHandledException(running.site().name());
  }
}

bool reportError(ErrorCode code, const std::string& message, const char* file) {
  if (kPlugin.errors == nullptr) {
    return false;
  }
  const RunningSite* running = RunningSite::current();
  const std::string function = running != nullptr ? running->callText() : std::string();
  return kPlugin.errors->report(code, function.c_str(), message.c_str(), textOf(file), 0);
}

bool expectObject(const RunObject* object, ObjectKind kind) {
  const ObjectKind given = objectKind(object);
  if (given == kind) {
    return true;
  }
  const std::string what =
      object != nullptr ? std::string("the object given is ") + kindNoun(given) : std::string("no object is given");
  reportError(kErrorWrongObject, what + ", where " + kindNoun(kind) + " is expected");
  return false;
}

}  // namespace kestrel
