#include "Trace.h"

#include <cstring>

#include "kestrel-host/Frame.h"
#include "kestrel-host/Plugin.h"
#include "kestrel-host/Value.h"

namespace kestrel::simhost::cli {
namespace {

// Under a heading, each level of nesting two more.
std::string indent(size_t depth) { return std::string(2 + 2 * depth, ' '); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string floatText(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

// Colours as the host writes them, 0x00BBGGRR.
std::string colourText(int32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(colour));
  return text;
}

}  // namespace

Trace::Trace(LoadedFrame& loaded, std::FILE* to) : to_(to) {
  for (const auto& plugin : loaded.plugins) {
    for (AceKind kind : kAllAceKinds) {
      for (int number = 0; number < plugin->routineCount(kind); ++number) {
        Routine routine;
        routine.display = plugin->displayString(kind, number);
        if (const std::optional<AceEntry> entry = plugin->aceEntry(kind, number)) {
          routine.types = entry->types;
          for (size_t i = 0; i < entry->types.size(); ++i) {
            routine.titles.push_back(plugin->parameterTitle(kind, number, int(i)));
          }
        }
        routines_[{plugin.get(), kind, number}] = std::move(routine);
      }
    }
  }
}

void Trace::heading(const std::string& text) {
  flush();
  std::fprintf(to_, "%s\n", text.c_str());
  std::fflush(to_);
}

void Trace::note(const std::string& text) {
  add(open_.size(), text);
  if (open_.empty()) flush();
}

void Trace::flush() {
  for (const std::string& line : lines_) std::fprintf(to_, "%s\n", line.c_str());
  lines_.clear();
  std::fflush(to_);
}

void Trace::add(size_t depth, std::string text) { lines_.push_back(indent(depth) + std::move(text)); }

void Trace::called(const Object& object, AceKind kind, int number) {
  const auto found = routines_.find({&object.plugin(), kind, number});
  const Routine* routine = found == routines_.end() ? nullptr : &found->second;
  open_.push_back(Open{&object, kind, routine, lines_.size(), {}});
  lines_.emplace_back();
}

void Trace::read(size_t position, const Value& given, int32_t delivered, bool asFloat) {
  if (open_.empty()) return;
  Open& call = open_.back();
  const int16_t type = call.routine && position < call.routine->types.size() ? call.routine->types[position] : 0;
  std::string value;
  if (const auto* text = std::get_if<std::string>(&given.variant())) {
    value = quoted(*text);
  } else if (const auto* reference = std::get_if<ObjectReference>(&given.variant())) {
    value = reference->object ? reference->object->name() : "no object";
  } else if (asFloat) {
    value = floatText(delivered);
  } else {
    value = type == ParamColour ? colourText(delivered) : std::to_string(delivered);
  }
  if (call.values.size() <= position) call.values.resize(position + 1);
  call.values[position] = value;
}

void Trace::returned(int32_t result) {
  if (open_.empty()) return;
  const Open call = open_.back();
  open_.pop_back();
  lines_[call.line] = indent(open_.size()) + text(call, result);
  if (open_.empty()) flush();
}

// "Picture: Draw rectangle (222, 222) at 155, 105; Stroke color: 0x00FF00,
// Thickness: 4", "Faces : On looping through rectangles = 1 (holds)",
// "Faces: Get X of current looped rectangle( = 155".
std::string Trace::text(const Open& call, int32_t result) const {
  const std::string& name = call.object->name();
  if (call.routine == nullptr) return name + ": " + aceKindName(call.kind) + " (no display string)";
  const Routine& routine = *call.routine;
  const auto valueOf = [&](size_t position) {
    return position < call.values.size() && !call.values[position].empty() ? call.values[position]
                                                                           : std::string("<not read>");
  };
  std::string shown;
  std::vector<bool> inDisplay(routine.types.size(), false);
  bool namesObject = false;
  for (size_t i = 0; i < routine.display.size(); ++i) {
    const char next = i + 1 < routine.display.size() ? routine.display[i + 1] : '\0';
    if (routine.display[i] == '%' && next >= '0' && next <= '9' && size_t(next - '0') < routine.types.size()) {
      // A display string that quotes its text, "Load image from \"%0\"", gets it unquoted.
      std::string value = valueOf(size_t(next - '0'));
      const bool quotedThere =
          i > 0 && routine.display[i - 1] == '"' && i + 2 < routine.display.size() && routine.display[i + 2] == '"';
      if (quotedThere && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      shown += value;
      inDisplay[size_t(next - '0')] = true;
      ++i;
    } else if (routine.display[i] == '%' && next == 'o') {
      shown += name;
      namesObject = true;
      ++i;
    } else {
      shown += routine.display[i];
    }
  }
  std::string line = namesObject ? shown : name + ": " + shown;
  if (call.kind == AceKind::Expression) {
    std::string parameters;
    for (size_t i = 0; i < routine.types.size(); ++i) parameters += (i ? ", " : " ") + valueOf(i);
    return line + (parameters.empty() ? "" : parameters + " )") + " = " + std::to_string(result);
  }
  std::string rest;
  for (size_t i = 0; i < routine.types.size(); ++i) {
    if (inDisplay[i]) continue;
    rest += (rest.empty() ? "; " : ", ") + routine.titles[i] + ": " + valueOf(i);
  }
  line += rest;
  if (call.kind == AceKind::Condition)
    line += " = " + std::to_string(result) + (result != 0 ? " (holds)" : " (does not hold)");
  return line;
}

}  // namespace kestrel::simhost::cli
