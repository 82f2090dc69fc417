// The shape of a frame file: which keys, which types, which ranges.
#include <cstdint>
#include <initializer_list>

#include "FrameDescription.h"
#include "LocatedJson.h"
#include "kestrel-host/FrameFile.h"

namespace kestrel::host {
namespace {

using json = nlohmann::json;
using Pointer = json::json_pointer;

// "/events/0/actions/1" -> "events[0].actions[1]"
std::string pathText(const Pointer& pointer) {
  // The pointer's text starts with a slash, so reading begins at offset 1; the empty pointer names
  // the whole document and has no path to show.
  const std::string text = pointer.to_string();
  if (text.empty()) return "(top level)";
  std::string path;
  size_t start = 1;
  // With <= rather than <, a pointer that ends in a slash gets one more round for its last token,
  // which is the empty key.
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(start, end - start);
    // In pointer text ~1 stands for a slash and ~0 for a tilde, and ~1 has to be undone first. The
    // token ~01 means the key ~1: this pass finds no ~1 in it and the next one yields ~1, while
    // the reverse order would turn it into a slash.
    for (size_t at = 0; (at = token.find("~1", at)) != std::string::npos;) token.replace(at, 2, "/");
    for (size_t at = 0; (at = token.find("~0", at)) != std::string::npos;) token.replace(at, 2, "~");
    const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
    path += index ? "[" + token + "]" : (path.empty() ? "" : ".") + token;
    start = end + 1;
  }
  return path;
}

std::string describe(const json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "a list";
  if (value.is_null()) return "null";
  std::string text = value.dump();
  // A long value is cut to 37 characters plus three dots, so it takes up 40 at most in a message.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  // A boolean gets no prefix and reads as plain true or false; a text keeps the quotes that dump()
  // put round it.
  return (value.is_string() ? "the text " : value.is_boolean() ? "" : "the number ") + text;
}

// Walks the parsed document by JSON pointer rather than by value: each reading method takes the
// pointer of its part, so that a failure can name the path and line. The first failure throws, so
// a description is returned whole or not at all. A method reading an object calls requireKeys
// first, and the reads after it rely on the required keys being there.
class DescriptionReader {
 public:
  DescriptionReader(const std::string& file, const LocatedJson& json) : file_(file), json_(json) {}

  FrameDescription read() {
    FrameDescription description;
    description.file = file_;
    const Pointer top;
    requireKeys(top, {"window", "loops", "objects", "events"}, {"objects"});
    if (has(top, "window")) readWindow(top / "window", description);
    if (has(top, "loops")) description.loops = readLoops(top / "loops");
    const Pointer objects = top / "objects";
    // Objects are stored in file order, and their index is what later pairs each one with its
    // plug-in in PluginsOfObjects::ofObject.
    for (size_t i = 0; i < list(objects).size(); ++i) description.objects.push_back(readObject(objects / i));
    if (has(top, "events")) {
      const Pointer events = top / "events";
      for (size_t i = 0; i < list(events).size(); ++i) description.events.push_back(readEvent(events / i));
    }
    return description;
  }

 private:
  Site site(const Pointer& pointer) const { return Site{pointer, json_.lineOf(pointer)}; }
  [[noreturn]] void fail(const Pointer& pointer, const std::string& message) const {
    failAt(file_, site(pointer), message);
  }
  // A pointer to a missing key makes the JSON library throw its own exception, without file or
  // line. Callers therefore establish the key through requireKeys, has or the list's size before
  // they come here.
  const json& at(const Pointer& pointer) const { return json_.document.at(pointer); }
  bool has(const Pointer& object, const char* key) const { return at(object).contains(key); }

  // An object whose keys are all `allowed` and include all `required`.
  void requireKeys(const Pointer& pointer, std::initializer_list<const char*> allowed,
                   std::initializer_list<const char*> required) const {
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported by
    // the spelling in the file and not as absent.
    const json& value = at(pointer);
    if (!value.is_object()) fail(pointer, "expected an object, got " + describe(value));
    for (const auto& item : value.items()) {
      bool known = false;
      std::string expected;
      for (const char* key : allowed) {
        // The loop runs on after a match because it also collects the allowed keys for the
        // message.
        known = known || item.key() == key;
        expected += std::string(expected.empty() ? "" : ", ") + key;
      }
      if (!known) fail(pointer / item.key(), "unknown key \"" + item.key() + "\"; expected one of " + expected);
    }
    for (const char* key : required) {
      if (!value.contains(key)) fail(pointer, std::string("the key \"") + key + "\" is missing");
    }
  }

  // Returns a reference into the document, not a copy, so calling it in every loop condition costs
  // only the lookup.
  const json& list(const Pointer& pointer) const {
    const json& value = at(pointer);
    if (!value.is_array()) fail(pointer, "expected a list, got " + describe(value));
    return value;
  }

  // Accepts only numbers written as integers: 3.0 is a float to the JSON library and is refused.
  // The maximum must not be negative, since it is compared as unsigned below.
  int64_t integer(const Pointer& pointer, int64_t minimum, int64_t maximum) const {
    const json& value = at(pointer);
    if (!value.is_number_integer()) fail(pointer, "expected a whole number, got " + describe(value));
    // Values above the signed 64-bit range have to be caught before the conversion.
    // 18446744073709551615 would become -1 as int64_t and then pass the range that word() allows.
    const bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(maximum);
    const int64_t number = tooLarge ? maximum : value.get<int64_t>();
    if (tooLarge || number < minimum || number > maximum) {
      fail(pointer, "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                        ", got " + describe(value));
    }
    return number;
  }

  // The fallback is returned without a range check, and the cast to int relies on callers passing
  // limits that fit in an int.
  int integerOr(const Pointer& object, const char* key, int fallback, int64_t minimum, int64_t maximum) const {
    return has(object, key) ? int(integer(object / key, minimum, maximum)) : fallback;
  }

  // A 32-bit word: signed, or unsigned as colours are written.
  int32_t word(const Pointer& pointer) const { return int32_t(uint32_t(integer(pointer, INT32_MIN, UINT32_MAX))); }

  // Refuses the empty text too, which lets an empty LoopsDescription::video mean that no video was
  // named. Text parameters do not come through here and may be empty.
  std::string text(const Pointer& pointer) const {
    const json& value = at(pointer);
    if (!value.is_string() || value.get<std::string>().empty()) {
      fail(pointer, "expected a non-empty text, got " + describe(value));
    }
    return value.get<std::string>();
  }

  // Fills in the description it is given, so a key left out keeps the default already there: 640
  // by 480 at 24 bits.
  void readWindow(const Pointer& window, FrameDescription& description) const {
    requireKeys(window, {"width", "height", "depth", "background"}, {});
    if (has(window, "background")) description.background = COLORREF(word(window / "background"));
    description.width = integerOr(window, "width", description.width, 1, 16384);
    description.height = integerOr(window, "height", description.height, 1, 16384);
    description.depth = integerOr(window, "depth", description.depth, 8, 32);
    // The range check above still lets through depths such as 16, which are refused here. A
    // missing depth is 24 and passes, so the failure always points at a key that exists.
    if (description.depth != 8 && description.depth != 24 && description.depth != 32) {
      fail(window / "depth", "expected a depth of 8, 24 or 32 bits, got " + std::to_string(description.depth));
    }
  }

  LoopsDescription readLoops(const Pointer& loops) const {
    LoopsDescription description;
    description.site = site(loops);
    const json& value = at(loops);
    if (value.is_number_integer()) {
      // The minimum of 1 leaves a count of 0 free to mean that the file gave no number. The
      // maximum fits in an int.
      description.count = int(integer(loops, 1, 1000000000));
    } else if (value.is_object()) {
      requireKeys(loops, {"video"}, {"video"});
      description.video = text(loops / "video");
      // Narrows the site from the loops object to the video name, so that a video that cannot be
      // read is reported at its own line.
      description.site = site(loops / "video");
    } else {
      fail(loops, "expected a whole number of loops or {\"video\": file}, got " + describe(value));
    }
    return description;
  }

  ObjectDescription readObject(const Pointer& object) const {
    requireKeys(object, {"name", "plugin", "x", "y", "width", "height", "inkEffect", "effectParameter"},
                {"name", "plugin", "x", "y"});
    ObjectDescription description;
    description.site = site(object);
    description.name = text(object / "name");
    description.plugin = text(object / "plugin");
    description.pluginSite = site(object / "plugin");
    description.x = int(integer(object / "x", INT32_MIN, INT32_MAX));
    description.y = int(integer(object / "y", INT32_MIN, INT32_MAX));
    description.width = integerOr(object, "width", description.width, 0, INT16_MAX);
    description.height = integerOr(object, "height", description.height, 0, INT16_MAX);
    // Both ink values are 32-bit words and may be written signed or unsigned: 4294967295 and -1
    // give the same value. Without the key, the default of Ink stays.
    if (has(object, "inkEffect")) description.ink.effect = word(object / "inkEffect");
    if (has(object, "effectParameter")) description.ink.parameter = word(object / "effectParameter");
    return description;
  }

  EventDescription readEvent(const Pointer& event) const {
    requireKeys(event, {"trigger", "actions"}, {"trigger", "actions"});
    EventDescription description;
    const Pointer trigger = event / "trigger";
    const json& value = at(trigger);
    // Comparing a JSON value with a text is simply false when the value has another type, so no
    // type check is needed first.
    if (value == "start of frame") {
      description.trigger = Trigger::Kind::StartOfFrame;
    } else if (value == "always") {
      description.trigger = Trigger::Kind::EveryLoop;
    } else if (value.is_object()) {
      description.trigger = Trigger::Kind::Condition;
      description.condition = readCall(trigger, "condition");
    } else {
      fail(trigger, "expected \"start of frame\", \"always\" or {\"object\": name, \"condition\": number}, got " +
                        describe(value));
    }
    const Pointer actions = event / "actions";
    for (size_t i = 0; i < list(actions).size(); ++i) description.actions.push_back(readCall(actions / i, "action"));
    return description;
  }

  // Shared by conditions, actions and expressions, which differ only in the key that holds the
  // routine number. The other two number keys count as unknown, so an action written with
  // "condition" fails. Together with readParameter it recurses, as an expression's parameters may
  // be expressions again.
  CallDescription readCall(const Pointer& call, const char* numberKey) const {
    requireKeys(call, {"object", numberKey, "parameters"}, {"object", numberKey});
    CallDescription description;
    description.object = text(call / "object");
    description.objectSite = site(call / "object");
    description.number = int(integer(call / numberKey, 0, INT16_MAX));
    description.numberSite = site(call / numberKey);
    // Stands in when the call has no "parameters" key: a wrong parameter count is then reported at
    // the call itself.
    description.parametersSite = site(call);
    if (has(call, "parameters")) {
      const Pointer parameters = call / "parameters";
      description.parametersSite = site(parameters);
      for (size_t i = 0; i < list(parameters).size(); ++i) description.parameters.push_back(readParameter(parameters / i));
    }
    return description;
  }

  // The JSON type alone picks the kind here; whether the routine wants that kind is checked later,
  // once the plug-ins are loaded.
  ParameterDescription readParameter(const Pointer& parameter) const {
    const json& value = at(parameter);
    ParameterDescription description;
    description.site = site(parameter);
    if (value.is_number_integer()) {
      description.kind = ParameterDescription::Kind::Integer;
      // word() folds the unsigned half into the signed one, so 4294967295 is stored as -1 and the
      // value always fits in 32 bits.
      description.integer = word(parameter);
    } else if (value.is_number_float()) {
      description.kind = ParameterDescription::Kind::Float;
      description.number = value.get<double>();
    } else if (value.is_string()) {
      description.kind = ParameterDescription::Kind::Text;
      description.text = value.get<std::string>();
    } else if (value.is_object() && value.contains("expression")) {
      description.kind = ParameterDescription::Kind::Expression;
      description.call = readCall(parameter, "expression");
    } else if (value.is_object()) {
      // "parameters" is let through here only so that the next line can refuse it with a message
      // of its own.
      requireKeys(parameter, {"object", "expression", "parameters"}, {"object"});
      if (has(parameter, "parameters")) fail(parameter / "parameters", "parameters belong to expression calls only");
      description.kind = ParameterDescription::Kind::Object;
      description.text = text(parameter / "object");
    } else {
      fail(parameter,
           "expected a number, a text, {\"object\": name} or {\"object\": name, \"expression\": number, "
           "\"parameters\": [...]}, got " + describe(value));
    }
    return description;
  }

  // Both members are references, so the file name and the parsed document must outlive the reader.
  const std::string& file_;
  const LocatedJson& json_;
};

}  // namespace

void failAt(const std::string& file, const Site& site, const std::string& message) {
  throw FrameFileError(file + ":" + std::to_string(site.line) + ": " + pathText(site.pointer) + ": " + message);
}

FrameDescription readFrameDescription(const std::string& file, const std::string& text) {
  // The document lives only until this function returns. The description can outlast it because
  // its texts and pointers are copies.
  const LocatedJson json = parseLocatedJson(text, file);
  return DescriptionReader(file, json).read();
}

}  // namespace kestrel::host
