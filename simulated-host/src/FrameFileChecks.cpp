// What a frame file asks of its plug-ins: that they load, and that every
// routine it calls is registered and takes the parameters given.
#include <filesystem>
#include <map>

#include "FrameDescription.h"
#include "RoutineNumbers.h"
#include "kestrel-host/Plugin.h"

namespace kestrel::host {

// Fills ofObject with one entry per object in the description's order, with the same pointer
// repeated where objects share a plug-in file. The pointers are owned by the plugins vector beside
// it.
PluginsOfObjects loadFramePlugins(const FrameDescription& description, const std::string& pluginDirectory) {
  namespace fs = std::filesystem;
  PluginsOfObjects result;
  std::map<std::string, Plugin*> byPath;
  for (const ObjectDescription& object : description.objects) {
    const fs::path named(object.plugin);
    // Relative names are taken from the plug-in directory. Normalising makes x/../clock.dll and
    // clock.dll one key, so the file is loaded once; it works on the text alone and does not
    // resolve links.
    const std::string path = (named.is_absolute() ? named : fs::path(pluginDirectory) / named).lexically_normal().string();
    // A reference to the map's slot, which is created as null for a new path. Setting it after the
    // load is what lets the next object with this path skip loading.
    Plugin*& plugin = byPath[path];
    if (plugin == nullptr) {
      try {
        result.plugins.push_back(Plugin::load(path));
      } catch (const HostError& error) {
        // The load error is passed on with the place of the first object that names the plug-in.
        // failAt never returns, so back() below is always the plug-in just loaded.
        failAt(description.file, object.pluginSite, error.what());
      }
      plugin = result.plugins.back().get();
    }
    result.ofObject.push_back(plugin);
  }
  return result;
}

namespace {

// Checks the parts of a description that depend on the loaded plug-ins. The constructor maps
// object names to plug-ins and refuses duplicates, so each name used later means one object;
// check() then follows every call in the events, down into nested expressions.
class DescriptionChecker {
 public:
  DescriptionChecker(const FrameDescription& description, const PluginsOfObjects& plugins) : description_(description) {
    for (size_t i = 0; i < description.objects.size(); ++i) {
      const ObjectDescription& object = description.objects[i];
      // emplace leaves an existing entry alone and reports false, so the failure points at the
      // second object of that name.
      if (!objects_.emplace(object.name, plugins.ofObject[i]).second) {
        failAt(description.file, object.site, "a second object named '" + object.name + "'; names must differ");
      }
    }
  }

  void check() const {
    for (const EventDescription& event : description_.events) {
      // The other triggers leave the condition empty, with no object name to look up.
      if (event.trigger == Trigger::Kind::Condition) checkCall(event.condition, AceKind::Condition);
      for (const CallDescription& action : event.actions) checkCall(action, AceKind::Action);
    }
  }

 private:
  Plugin& pluginOf(const std::string& name, const Site& site) const {
    const auto found = objects_.find(name);
    if (found == objects_.end()) {
      std::string known;
      // Lists the names in the map's sorted order, not the file's, as 'a', 'b'.
      for (const auto& [objectName, plugin] : objects_) known += (known.empty() ? "'" : ", '") + objectName + "'";
      failAt(description_.file, site,
             "no object named '" + name + "'; the frame has " + (known.empty() ? "none" : known));
    }
    return *found->second;
  }

  void checkCall(const CallDescription& call, AceKind kind) const {
    Plugin& plugin = pluginOf(call.object, call.objectSite);
    const std::string what = std::string(aceKindName(kind)) + " " + std::to_string(call.number) + " of '" +
                             call.object + "' (" + plugin.fileName() + ")";
    // The entry is asked for only when the plug-in has a routine of that number; lacking either
    // one is reported as no such routine.
    const std::optional<AceEntry> entry =
        plugin.routine(kind, call.number) ? plugin.aceEntry(kind, call.number) : std::nullopt;
    if (!entry) failAt(description_.file, call.numberSite, noSuchRoutine(call.object, plugin, kind, call.number));
    // The counts must agree before the loop below, which uses the index of each given parameter to
    // read the entry's types.
    if (entry->types.size() != call.parameters.size()) {
      std::string types;
      for (int16_t type : entry->types) types += (types.empty() ? "" : ", ") + parameterTypeName(type);
      failAt(description_.file, call.parametersSite,
             what + " takes " + std::to_string(entry->types.size()) +
                 (entry->types.size() == 1 ? " parameter" : " parameters") +
                 (types.empty() ? "" : " (" + types + ")") + ", got " + std::to_string(call.parameters.size()));
    }
    for (size_t i = 0; i < call.parameters.size(); ++i) {
      // Parameters are numbered from 0, matching the index in the path that failAt prints.
      checkParameter(call.parameters[i], entry->types[i], "parameter " + std::to_string(i) + " of " + what);
    }
  }

  void checkParameter(const ParameterDescription& parameter, int16_t type, const std::string& what) const {
    using Kind = ParameterDescription::Kind;
    // Always throws through failAt, so the code after a call to it runs only when the kind was
    // right.
    const auto expected = [&](const char* wanted) {
      failAt(description_.file, parameter.site,
             what + " takes " + articled(parameterTypeName(type)) + "; expected " + wanted + ", got " +
                 describe(parameter));
    };
    switch (type) {
      case kParameterNumber:
      case kParameterColour:
        // Only number and colour parameters may be computed. The nested call gets the full check,
        // its own parameters included.
        if (parameter.kind == Kind::Expression) return checkCall(parameter.call, AceKind::Expression);
        if (parameter.kind != Kind::Integer && parameter.kind != Kind::Float) {
          expected("a number or {\"object\": name, \"expression\": number}");
        }
        return;
      case kParameterText:
        if (parameter.kind != Kind::Text) expected("a text");
        return;
      case kParameterObject:
        if (parameter.kind != Kind::Object) expected("{\"object\": name}");
        // Called only for its check that the object exists; the plug-in returned is not needed.
        pluginOf(parameter.text, parameter.site);
        return;
      default:
        // A registered routine can still declare a type that has no case here, and calling it from
        // a frame file is refused whatever was given.
        failAt(description_.file, parameter.site, what + " has type code " + std::to_string(type) +
                                               ", which the host cannot supply");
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
    // Looks at the first letter alone: a noun starting with a vowel gets "an", anything else "a".
    return (noun.find_first_of("aeiou") == 0 ? "an " : "a ") + noun;
  }

  // Kept by reference, and the plug-in pointers in the map are not owned, so the checker must not
  // outlive what it was given.
  const FrameDescription& description_;
  std::map<std::string, Plugin*> objects_;
};

}  // namespace

void checkFrameDescription(const FrameDescription& description, const PluginsOfObjects& plugins) { DescriptionChecker(description, plugins).check(); }

}  // namespace kestrel::host
