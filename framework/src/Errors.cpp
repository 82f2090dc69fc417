// The way from a failure to the plug-in's error reporting, and the names
// errors carry for the export or routine that failed.
#include "kestrel/Errors.h"

#include "kestrel/Guard.h"
#include "kestrel/Plugin.h"

namespace kestrel {
namespace {

// One call at a time runs on the host's thread; routines nest only through
// the events an action generates, which the RunningSite chain follows.
const CallSite* innermostSite = nullptr;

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

}  // namespace

const char* CallSite::name() const {
  if (exportName != nullptr) {
    return exportName;
  }
  // Only an error asks, so a walk of the registrations costs nothing on the
  // way that works.
  const GrowArray<AceDef*>& list = aceTables().list(kind);
  for (uint32_t i = 0; i < list.count; ++i) {
    if (routineOf(*list[i], kind) == routine) {
      return list[i]->displayText;
    }
  }
  return "";
}

RunningSite::RunningSite(const CallSite& site) noexcept : previous_(innermostSite) { innermostSite = &site; }

RunningSite::~RunningSite() { innermostSite = previous_; }

const CallSite* RunningSite::current() noexcept { return innermostSite; }

void reportStoppedException(const CallSite& site) noexcept {
  if (kPlugin.errors != nullptr) {
    kPlugin.errors->reportHandledException(site.name());
  }
}

bool reportError(ErrorCode code, const std::string& message, const char* file) {
  if (kPlugin.errors == nullptr) {
    return false;
  }
  const CallSite* site = RunningSite::current();
  return kPlugin.errors->report(code, site != nullptr ? site->name() : "", message.c_str(), textOf(file), 0);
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
