// What a frame file asks of its plug-ins: that they load, and that every
// routine it calls is registered and takes the parameters given.
#include <filesystem>
#include <map>

#include "FrameDescription.h"
#include "simhost/AceNames.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost {

PluginsOfObjects loadFramePlugins(const FrameDescription& description, const std::string& pluginDirectory,
                                  FrameFileReport& report) {
  namespace fs = std::filesystem;
  PluginsOfObjects result;
  std::map<std::string, Plugin*> byPath;
  // Remembers paths that did not load, so a second object naming the same file causes neither
  // another attempt nor another fault.
  std::map<std::string, bool> failed;
  for (const ObjectDescription& object : description.objects) {
    // Pushed before anything can skip the object, which keeps ofObject in step with
    // description.objects.
    result.ofObject.push_back(nullptr);
    if (!object.complete) continue;
    const fs::path named(object.plugin);
    // An absolute path is used as it is, any other is taken from the plug-in directory.
    // Normalising makes "sub/../edit.dll" and "edit.dll" one entry, so the file is loaded once.
    const std::string path =
        (named.is_absolute() ? named : fs::path(pluginDirectory) / named).lexically_normal().string();
    // A reference into the map: a new path starts as null, and assigning below fills the entry for
    // later objects.
    Plugin*& plugin = byPath[path];
    if (plugin == nullptr && !failed[path]) {
      try {
        result.plugins.push_back(Plugin::load(path));
        // The pointer stays good when the vector grows, since growth moves the owners and not the
        // plug-ins.
        plugin = result.plugins.back().get();
      } catch (const HostError& error) {
        // Told at the first object that names the file; later ones are left with null.
        report.fault(object.pluginSite, error.what());
        failed[path] = true;
      }
    }
    result.ofObject.back() = plugin;
  }
  return result;
}

namespace {

// Checks calls against the loaded plug-ins. The constructor indexes the objects by name; check()
// then follows the calls down through nested expressions and writes resolved numbers into them.
class DescriptionChecker {
 public:
  DescriptionChecker(const FrameDescription& description, const PluginsOfObjects& plugins, FrameFileReport& report)
      : report_(report) {
    for (size_t i = 0; i < description.objects.size(); ++i) {
      const ObjectDescription& object = description.objects[i];
      // emplace() keeps the first object of a name, so calls are checked against that one's
      // plug-in after the fault.
      if (!objects_.emplace(object.name, plugins.ofObject[i]).second) {
        report_.fault(object.site, "a second object named '" + object.name + "'; names must differ");
      }
    }
  }

  void check(FrameDescription& description) {
    for (EventDescription& event : description.events) {
      if (event.trigger == Trigger::Kind::Condition) checkCall(event.condition, AceKind::Condition);
      for (CallDescription& action : event.actions) checkCall(action, AceKind::Action);
    }
  }

 private:
  // The object's plug-in; null when the object is not there (a fault) or
  // was not loaded (a fault told already).
  Plugin* pluginOf(const std::string& name, const Site& site) const {
    const auto found = objects_.find(name);
    // May be null for an object whose plug-in is not loaded; the reason is already in the report,
    // so callers stop without a fault.
    if (found != objects_.end()) return found->second;
    std::string known;
    for (const auto& [objectName, plugin] : objects_) known += (known.empty() ? "'" : ", '") + objectName + "'";
    report_.fault(site, "no object named '" + name + "'; the frame has " + (known.empty() ? "none" : known));
    return nullptr;
  }

  const std::vector<AceName>& namesOf(Plugin& plugin, AceKind kind) {
    // Names are fetched once per plug-in and kind, then kept. References to map entries survive
    // later insertions, so the returned one stays valid while the checker lives.
    auto found = names_.find({&plugin, kind});
    if (found == names_.end()) found = names_.emplace(std::pair{&plugin, kind}, aceNames(plugin, kind)).first;
    return found->second;
  }

  // "; its actions are\n    0  ...\n  (kestrel-host editor P shows ...)"
  std::string listOf(Plugin& plugin, AceKind kind) {
    const std::vector<AceName>& names = namesOf(plugin, kind);
    const std::string plural = std::string(aceKindName(kind)) + "s";
    if (names.empty()) return "; it has no " + plural;
    return "; its " + plural + " are\n" + aceList(names, "    ") + "  `kestrel-host editor " +
           std::filesystem::path(plugin.fileName()).filename().string() + "` shows each with its parameters";
  }

  // The call's number, from its name when it has one; false after a fault.
  bool resolve(CallDescription& call, Plugin& plugin, AceKind kind) {
    const std::string who = "'" + call.object + "' (" + plugin.fileName() + ")";
    // The reader refuses empty texts, so an empty name means the file gave a number.
    if (call.name.empty()) {
      if (plugin.routine(kind, call.number) != nullptr) return true;
      report_.fault(call.numberSite, who + " registers no " + aceKindName(kind) + " " + std::to_string(call.number) +
                                         listOf(plugin, kind));
      return false;
    }
    // One match settles the call. None and several are both faults: a name shared by 3 and 7 is
    // told as "3, 7", and the author has to pick.
    const std::vector<int> numbers = numbersNamed(namesOf(plugin, kind), call.name);
    if (numbers.size() == 1) {
      call.number = numbers.front();
      return true;
    }
    if (numbers.empty()) {
      report_.fault(call.numberSite, who + " has no " + aceKindName(kind) + " named \"" + call.name +
                                         "\" by display string or menu text" + listOf(plugin, kind));
    } else {
      std::string which;
      for (int number : numbers) which += (which.empty() ? "" : ", ") + std::to_string(number);
      report_.fault(call.numberSite, who + ": \"" + call.name + "\" names " + aceKindName(kind) + "s " + which +
                                         "; give the number instead" + listOf(plugin, kind));
    }
    return false;
  }

  void checkCall(CallDescription& call, AceKind kind) {
    // Set for a condition that could not be read; its faults are already told.
    if (!call.complete) return;
    Plugin* plugin = pluginOf(call.object, call.objectSite);
    // The order matters: resolve() needs the plug-in, and everything below needs the number it may
    // have filled in.
    if (plugin == nullptr || !resolve(call, *plugin, kind)) return;
    const std::string what = std::string(aceKindName(kind)) + " " + std::to_string(call.number) + " of '" +
                             call.object + "' (" + plugin->fileName() + ")";
    // A routine can be registered and still have no entry here, and without one its parameters
    // cannot be checked.
    const std::optional<AceEntry> entry = plugin->aceEntry(kind, call.number);
    if (!entry) {
      report_.fault(call.numberSite, what + " has no info entry, so the host cannot tell its parameters");
      return;
    }
    // Ends the check on a mismatch, because the loop below uses one index for both lists.
    if (entry->types.size() != call.parameters.size()) {
      std::string types;
      for (int16_t type : entry->types) types += (types.empty() ? "" : ", ") + parameterTypeName(type);
      report_.fault(call.parametersSite, what + " takes " + std::to_string(entry->types.size()) +
                                             (entry->types.size() == 1 ? " parameter" : " parameters") +
                                             (types.empty() ? "" : " (" + types + ")") + ", got " +
                                             std::to_string(call.parameters.size()));
      return;
    }
    for (size_t i = 0; i < call.parameters.size(); ++i) {
      checkParameter(call.parameters[i], entry->types[i], "parameter " + std::to_string(i) + " of " + what);
    }
  }

  // Compares one parameter with the type code the plug-in gives for its place, and goes back into
  // checkCall for an expression.
  void checkParameter(ParameterDescription& parameter, int16_t type, const std::string& what) {
    using Kind = ParameterDescription::Kind;
    const auto expected = [&](const char* wanted) {
      report_.fault(parameter.site, what + " takes " + articled(parameterTypeName(type)) + "; expected " + wanted +
                                        ", got " + describe(parameter));
    };
    switch (type) {
      case ParamExpression:
      case ParamColour:
        // The nested call gets the full check, including turning its name into a number.
        if (parameter.kind == Kind::Expression) return checkCall(parameter.call, AceKind::Expression);
        // Whole numbers and fractions are both accepted for these two types.
        if (parameter.kind != Kind::Integer && parameter.kind != Kind::Float) {
          expected("a number or {\"object\": name, \"expression\": number}");
        }
        return;
      case ParamString:
        if (parameter.kind != Kind::Text) expected("a text");
        return;
      case ParamObject:
        // Returns before the lookup, since the text of another kind of parameter is no object
        // name.
        if (parameter.kind != Kind::Object) return expected("{\"object\": name}");
        // Called for the fault it reports when no such object exists; the plug-in itself is not
        // needed.
        pluginOf(parameter.text, parameter.site);
        return;
      default:
        report_.fault(parameter.site,
                      what + " has type code " + std::to_string(type) + ", which the host cannot supply");
    }
  }

  static std::string describe(const ParameterDescription& parameter) {
    switch (parameter.kind) {
      case ParameterDescription::Kind::Integer:
        return "the number " + std::to_string(parameter.integer);
      case ParameterDescription::Kind::Float:
        return "a number with a fraction";
      case ParameterDescription::Kind::Text:
        return "the text \"" + parameter.text + "\"";
      case ParameterDescription::Kind::Object:
        return "the object '" + parameter.text + "'";
      case ParameterDescription::Kind::Expression:
        break;
    }
    return "an expression call";
  }

  static std::string articled(const std::string& noun) {
    // The search gives 0 only when the first letter is a lowercase vowel: "object" gets "an",
    // while "colour" finds its first vowel at 1 and gets "a".
    return (noun.find_first_of("aeiou") == 0 ? "an " : "a ") + noun;
  }

  FrameFileReport& report_;
  std::map<std::string, Plugin*> objects_;
  std::map<std::pair<Plugin*, AceKind>, std::vector<AceName>> names_;
};

}  // namespace

void checkFrameDescription(FrameDescription& description, const PluginsOfObjects& plugins, FrameFileReport& report) {
  // The constructor reads the objects and check() changes the calls, so passing the same
  // description to both does not conflict.
  DescriptionChecker(description, plugins, report).check(description);
}

}  // namespace kestrel::simhost
