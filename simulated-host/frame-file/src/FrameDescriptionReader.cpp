// The shape of a frame file: which keys, which types, which ranges.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "FrameDescription.h"
#include "LocatedJson.h"
#include "Substitutions.h"
#include "simhost/FrameFile.h"

namespace kestrel::simhost {
namespace {

using json = nlohmann::json;
using Pointer = json::json_pointer;

// Turns a faulty value into words for a message. Strings keep the quotes that dump() gives them,
// and booleans get no prefix, so true reads as plain "true". A dump over 40 characters is cut to
// its first 37 plus three dots, 40 in all.
std::string describe(const json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "a list";
  if (value.is_null()) return "null";
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return (value.is_string() ? "the text " : value.is_boolean() ? "" : "the number ") + text;
}

// Thrown past the part of the document that holds a fault, once the fault
// is in the report; the reader goes on with the next part.
struct Skip {};

// Walks the document by JSON pointer rather than by value, so whatever is being read can be given
// its path and line in the report. A fault is recorded first and then thrown as Skip, and the
// nearest skipping() decides how much is left out.
class DescriptionReader {
 public:
  DescriptionReader(const LocatedJson& json, FrameFileReport& report) : json_(json), report_(report) {}

  // The four sections run under separate skipping() calls, so a fault in "window" does not hide
  // those in "objects" or "events".
  FrameDescription read() {
    FrameDescription description;
    const Pointer top;
    try {
      requireKeys(top, {"window", "loops", "objects", "events"}, {"objects"});
    } catch (const Skip&) {
      // Skip arrives here both for a top level that is no object and for a missing "objects" key.
      // In the second case the other sections can still be read and their faults told.
      if (!at(top).is_object()) return description;
    }
    skipping([&] {
      if (has(top, "window")) readWindow(top / "window", description);
    });
    skipping([&] {
      if (has(top, "loops")) description.loops = readLoops(top / "loops");
    });
    skipping([&] {
      // The missing key is already in the report from requireKeys, so this leaves without a second
      // fault.
      if (!has(top, "objects")) return;
      const Pointer objects = top / "objects";
      // list() throws on a value that is no array, which ends the whole section through the outer
      // skipping().
      for (size_t i = 0; i < list(objects).size(); ++i) {
        // The inner skipping() drops one unreadable object and goes on with the next. Positions in
        // description.objects can therefore differ from those in the file; the Site keeps the
        // file's own.
        skipping([&] { description.objects.push_back(readObject(objects / i)); });
      }
    });
    skipping([&] {
      if (!has(top, "events")) return;
      const Pointer events = top / "events";
      // No inner skipping() is needed, because readEvent catches the Skip of its own parts and
      // returns what it could read.
      for (size_t i = 0; i < list(events).size(); ++i) description.events.push_back(readEvent(events / i));
    });
    return description;
  }

 private:
  // Runs `part`; a fault in it leaves the rest of it out.
  template <typename Part>
  static bool skipping(Part part) {
    // What the part stored before its fault stays stored; callers that must know use the returned
    // flag. Exceptions other than Skip pass through.
    try {
      part();
      return true;
    } catch (const Skip&) {
      return false;
    }
  }

  Site site(const Pointer& pointer) const { return Site{pointer, json_.lineOf(pointer)}; }
  // Must run beneath some skipping() or the catch in read(), since nothing further out handles
  // Skip.
  [[noreturn]] void fail(const Pointer& pointer, const std::string& message) const {
    report_.fault(site(pointer), message);
    throw Skip{};
  }
  // Throws the JSON library's own exception, not Skip, when the pointer leads nowhere, so optional
  // keys are tested with has() first.
  const json& at(const Pointer& pointer) const { return json_.document.at(pointer); }
  // contains() is false for a value that is no object, so this can be asked of any existing value.
  bool has(const Pointer& object, const char* key) const { return at(object).contains(key); }

  // An object whose keys are all `allowed` (an unknown one is a fault of its
  // own) and include all `required` (the object is skipped without them).
  void requireKeys(const Pointer& pointer, std::initializer_list<const char*> allowed,
                   std::initializer_list<const char*> required) const {
    const json& value = at(pointer);
    if (!value.is_object()) fail(pointer, "expected an object, got " + describe(value));
    for (const auto& item : value.items()) {
      bool known = false;
      std::string expected;
      for (const char* key : allowed) {
        // The loop runs on after a match because it also builds the list of allowed keys for the
        // message.
        known = known || item.key() == key;
        expected += std::string(expected.empty() ? "" : ", ") + key;
      }
      if (!known) {
        // Recorded without a throw: an unknown key does not keep the known ones from being read,
        // and it does not make an object or call incomplete.
        report_.fault(site(pointer / item.key()), "unknown key \"" + item.key() + "\"; expected one of " + expected);
      }
    }
    bool missing = false;
    for (const char* key : required) {
      if (value.contains(key)) continue;
      report_.fault(site(pointer), std::string("the key \"") + key + "\" is missing");
      missing = true;
    }
    // Thrown after the loop, so that two missing keys give two faults.
    if (missing) throw Skip{};
  }

  const json& list(const Pointer& pointer) const {
    const json& value = at(pointer);
    if (!value.is_array()) fail(pointer, "expected a list, got " + describe(value));
    return value;
  }

  // A number written with a fraction, such as 1.0, is stored as floating point and refused here
  // even though its value is whole.
  int64_t integer(const Pointer& pointer, int64_t minimum, int64_t maximum) const {
    const json& value = at(pointer);
    if (!value.is_number_integer()) fail(pointer, "expected a whole number, got " + describe(value));
    // Numbers above the range of int64_t are held unsigned and must be compared before conversion:
    // 18446744073709551615 would become -1 and could pass as a small number. The cast of maximum
    // relies on it not being negative.
    const bool tooLarge = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(maximum);
    const int64_t number = tooLarge ? maximum : value.get<int64_t>();
    if (tooLarge || number < minimum || number > maximum) {
      fail(pointer, "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                        ", got " + describe(value));
    }
    return number;
  }

  // The fallback is returned without a range check. The cast to int loses nothing as long as the
  // caller's limits fit an int.
  int integerOr(const Pointer& object, const char* key, int fallback, int64_t minimum, int64_t maximum) const {
    return has(object, key) ? int(integer(object / key, minimum, maximum)) : fallback;
  }

  // A 32-bit word: signed, or unsigned as colours are written.
  int32_t word(const Pointer& pointer) const { return int32_t(uint32_t(integer(pointer, INT32_MIN, UINT32_MAX))); }

  // The type is tested before get<std::string>(), which would throw a library exception on any
  // other type.
  std::string text(const Pointer& pointer) const {
    const json& value = at(pointer);
    if (!value.is_string() || value.get<std::string>().empty()) {
      fail(pointer, "expected a non-empty text, got " + describe(value));
    }
    return value.get<std::string>();
  }

  // These are warnings, not faults: the text is kept and loading goes on.
  void warnOfSubstitutions(const Pointer& pointer, const std::string& text, const char* outcome) const {
    for (const std::string& unknown : unknownSubstitutions(text)) {
      report_.warning(site(pointer), "\"" + unknown + "\" is no substitution the host knows (it knows " +
                                         kKnownSubstitutions + "); " + outcome);
    }
  }

  void readWindow(const Pointer& window, FrameDescription& description) const {
    requireKeys(window, {"width", "height", "depth", "background"}, {});
    // Each setting has its own skipping(), so a faulty one keeps its default while the others are
    // still read.
    skipping([&] {
      // A colour given as 4294967295 passes through word() as -1 and turns back into the same 32
      // bits here.
      if (has(window, "background")) description.background = COLORREF(word(window / "background"));
    });
    skipping([&] { description.width = integerOr(window, "width", description.width, 1, 16384); });
    skipping([&] { description.height = integerOr(window, "height", description.height, 1, 16384); });
    skipping([&] {
      // The range check comes first, then the choice of three: 16 passes the first and fails the
      // second. The refused depth stays in the description, but its fault makes loadFrameFile
      // throw before a frame is built.
      description.depth = integerOr(window, "depth", description.depth, 8, 32);
      if (description.depth != 8 && description.depth != 24 && description.depth != 32) {
        fail(window / "depth", "expected a depth of 8, 24 or 32 bits, got " + std::to_string(description.depth));
      }
    });
  }

  LoopsDescription readLoops(const Pointer& loops) const {
    LoopsDescription description;
    description.site = site(loops);
    const json& value = at(loops);
    if (value.is_number_integer()) {
      // Zero is refused, which keeps a count of 0 free to mean that the file gives no number.
      description.count = int(integer(loops, 1, 1000000000));
    } else if (value.is_object()) {
      requireKeys(loops, {"video"}, {"video"});
      description.video = text(loops / "video");
      // Moves the site from "loops" to the file name, where loadFrameFile reports a video whose
      // frames it cannot count.
      description.site = site(loops / "video");
      warnOfSubstitutions(loops / "video", description.video, "the file name is used as written");
    } else {
      fail(loops, "expected a whole number of loops or {\"video\": file}, got " + describe(value));
    }
    return description;
  }

  // An object whose name is readable stays in the description even when
  // another of its values is faulty, so the events that name it are not
  // told they name nothing.
  ObjectDescription readObject(const Pointer& object) const {
    ObjectDescription description;
    description.site = site(object);
    // Collects whether every part was read. The missing keys are reported here, so the steps below
    // pass over them silently.
    bool complete = skipping([&] {
      requireKeys(object, {"name", "plugin", "x", "y", "width", "height", "inkEffect", "effectParameter"},
                  {"name", "plugin", "x", "y"});
    });
    // The skipping() above swallowed the Skip for a value that is no object, so the test is
    // repeated to leave the object out.
    if (!at(object).is_object()) throw Skip{};
    if (!has(object, "name")) throw Skip{};
    // Outside any skipping() of this method: without a usable name the object is dropped as a
    // whole.
    description.name = text(object / "name");
    // With &= the right side runs even when complete is already false; && would stop at the first
    // fault and leave later ones untold.
    complete &= skipping([&] {
      if (!has(object, "plugin")) return;
      description.plugin = text(object / "plugin");
      description.pluginSite = site(object / "plugin");
    });
    // The fallback 0 stands in for a missing "x", which requireKeys has already reported and which
    // has made the object incomplete.
    complete &= skipping([&] { description.x = integerOr(object, "x", 0, INT32_MIN, INT32_MAX); });
    complete &= skipping([&] { description.y = integerOr(object, "y", 0, INT32_MIN, INT32_MAX); });
    complete &= skipping([&] { description.width = integerOr(object, "width", description.width, 0, INT16_MAX); });
    complete &= skipping([&] { description.height = integerOr(object, "height", description.height, 0, INT16_MAX); });
    complete &= skipping([&] {
      if (has(object, "inkEffect")) description.ink.effect = word(object / "inkEffect");
    });
    complete &= skipping([&] {
      if (has(object, "effectParameter")) description.ink.parameter = word(object / "effectParameter");
    });
    description.complete = complete;
    return description;
  }

  // Every part of the event is read; the faulty ones are left out of it.
  EventDescription readEvent(const Pointer& event) const {
    EventDescription description;
    // Wrapped on its own so that an event without a trigger still has its actions read, and the
    // other way round.
    skipping([&] { requireKeys(event, {"trigger", "actions"}, {"trigger", "actions"}); });
    if (!at(event).is_object()) return description;
    if (has(event, "trigger")) {
      const Pointer trigger = event / "trigger";
      const json& value = at(trigger);
      // Comparing with a text is simply false for a value of another type, so no type test is
      // needed before it.
      if (value == "start of frame") {
        description.trigger = Trigger::Kind::StartOfFrame;
      } else if (value == "always") {
        description.trigger = Trigger::Kind::EveryLoop;
      } else if (value.is_object()) {
        description.trigger = Trigger::Kind::Condition;
        // When readCall throws, the assignment does not happen and the condition stays empty.
        // Marking it incomplete makes the checker pass over it instead of reporting an object with
        // no name.
        if (!skipping([&] { description.condition = readCall(trigger, "condition"); })) {
          description.condition.complete = false;
        }
      } else {
        // Keeps the throw of fail() inside this branch, so the actions below are read as well.
        skipping([&] {
          fail(trigger, "expected \"start of frame\", \"always\" or {\"object\": name, \"condition\": number}, got " +
                            describe(value));
        });
      }
    }
    skipping([&] {
      if (!has(event, "actions")) return;
      const Pointer actions = event / "actions";
      for (size_t i = 0; i < list(actions).size(); ++i) {
        skipping([&] { description.actions.push_back(readCall(actions / i, "action")); });
      }
    });
    return description;
  }

  // A number, or the name an author knows the routine by.
  void readRoutine(const Pointer& pointer, const char* kind, CallDescription& description) const {
    const json& value = at(pointer);
    // Set before any check, since the checker reports unknown numbers and unresolved names at this
    // place.
    description.numberSite = site(pointer);
    if (value.is_string()) {
      // number stays 0 until the checker finds the routine by this name; a name that is not empty
      // tells it to do so.
      description.name = text(pointer);
      return;
    }
    if (!value.is_number_integer()) {
      fail(pointer, std::string("expected the ") + kind + "'s number, or its display string or menu text, got " +
                        describe(value));
    }
    description.number = int(integer(pointer, 0, INT16_MAX));
  }

  // Every part of the call is read, so each of its faults is told; a call
  // with any is skipped as a whole.
  CallDescription readCall(const Pointer& call, const char* numberKey) const {
    CallDescription description;
    // Stands until a "parameters" key is found, so a wrong parameter count can be reported at the
    // call itself when the list is absent.
    description.parametersSite = site(call);
    bool complete = skipping([&] { requireKeys(call, {"object", numberKey, "parameters"}, {"object", numberKey}); });
    if (!at(call).is_object()) throw Skip{};
    complete &= skipping([&] {
      if (!has(call, "object")) return;
      description.object = text(call / "object");
      description.objectSite = site(call / "object");
    });
    complete &= skipping([&] {
      if (has(call, numberKey)) readRoutine(call / numberKey, numberKey, description);
    });
    // Kept apart from complete because a faulty parameter is caught by the inner skipping(), and
    // the outer one then still returns true.
    bool parametersComplete = true;
    complete &= skipping([&] {
      if (!has(call, "parameters")) return;
      const Pointer parameters = call / "parameters";
      description.parametersSite = site(parameters);
      for (size_t i = 0; i < list(parameters).size(); ++i) {
        if (!skipping([&] { description.parameters.push_back(readParameter(parameters / i)); })) {
          parametersComplete = false;
        }
      }
    });
    // Adds no fault of its own, as whatever made the call incomplete is already in the report.
    if (!complete || !parametersComplete) throw Skip{};
    return description;
  }

  ParameterDescription readParameter(const Pointer& parameter) const {
    const json& value = at(parameter);
    ParameterDescription description;
    description.site = site(parameter);
    if (value.is_number_integer()) {
      description.kind = ParameterDescription::Kind::Integer;
      // Goes through word(), so 4294967295 is stored as -1, the same 32 bits.
      description.integer = word(parameter);
    } else if (value.is_number_float()) {
      description.kind = ParameterDescription::Kind::Float;
      description.number = value.get<double>();
    } else if (value.is_string()) {
      description.kind = ParameterDescription::Kind::Text;
      // Read without text(), because an empty text is a valid parameter.
      description.text = value.get<std::string>();
      warnOfSubstitutions(parameter, description.text, "the text reaches the plug-in as written");
    } else if (value.is_object() && value.contains("expression")) {
      description.kind = ParameterDescription::Kind::Expression;
      // Recursion: the parameters of an expression call are read by this method again and may be
      // expression calls themselves.
      description.call = readCall(parameter, "expression");
    } else if (value.is_object()) {
      requireKeys(parameter, {"object", "expression", "parameters"}, {"object"});
      // "parameters" is among the allowed keys above so that it gets this message rather than the
      // one for unknown keys.
      if (has(parameter, "parameters")) fail(parameter / "parameters", "parameters belong to expression calls only");
      description.kind = ParameterDescription::Kind::Object;
      description.text = text(parameter / "object");
    } else {
      fail(parameter,
           "expected a number, a text, {\"object\": name} or {\"object\": name, \"expression\": number, "
           "\"parameters\": [...]}, got " +
               describe(value));
    }
    return description;
  }

  // Both are references: the parsed document and the report must outlive the reader.
  const LocatedJson& json_;
  FrameFileReport& report_;
};

// "/events/0/actions/1" -> "events[0].actions[1]"
std::string pathText(const Pointer& pointer) {
  const std::string text = pointer.to_string();
  if (text.empty()) return "(top level)";
  std::string path;
  // Skips the leading slash. Each later step starts just past the next one.
  size_t start = 1;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(start, end - start);
    // "~1" must be undone before "~0". A key "~1" is escaped as "~01"; undoing "~0" first would
    // leave "~1", which would then wrongly become a slash.
    for (size_t at = 0; (at = token.find("~1", at)) != std::string::npos;) token.replace(at, 2, "/");
    for (size_t at = 0; (at = token.find("~0", at)) != std::string::npos;) token.replace(at, 2, "~");
    // A token made of digits alone is written as an index.
    const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
    path += index ? "[" + token + "]" : (path.empty() ? "" : ".") + token;
    start = end + 1;
  }
  return path;
}

}  // namespace

FrameFileReport::Entry FrameFileReport::entry(const Site& site, const std::string& message) const {
  return Entry{site.line, file_ + ":" + std::to_string(site.line) + ": " + pathText(site.pointer) + ": " + message};
}

void FrameFileReport::fault(const Site& site, const std::string& message) { faults_.push_back(entry(site, message)); }

void FrameFileReport::warning(const Site& site, const std::string& message) {
  warnings_.push_back(entry(site, message));
}

std::vector<std::string> FrameFileReport::ordered(std::vector<Entry> entries) {
  // Stable, so faults on one line stay in the order they were found.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });
  std::vector<std::string> texts;
  // The entries were passed by value, so moving their texts out leaves the report's own lists
  // intact.
  for (Entry& entry : entries) texts.push_back(std::move(entry.text));
  return texts;
}

void FrameFileReport::throwFaults() const {
  if (faults_.empty()) return;
  std::string message;
  for (const std::string& text : ordered(faults_)) message += (message.empty() ? "" : "\n") + text;
  throw FrameFileError(message);
}

std::vector<std::string> FrameFileReport::warnings() const { return ordered(warnings_); }

FrameDescription readFrameDescription(const std::string& text, FrameFileReport& report) {
  // The document lives for this call alone; the description keeps its own copies of texts and
  // pointers.
  const LocatedJson json = parseLocatedJson(text, report.file());
  return DescriptionReader(json, report).read();
}

}  // namespace kestrel::simhost
