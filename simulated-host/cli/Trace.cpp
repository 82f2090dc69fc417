/*
 * Turns the calls a running frame reports into indented lines. called() adds an empty line and
 * puts the call on a stack, read() stores values in the innermost call, and returned() takes that
 * call off and fills in its line. What came in between therefore stands below it. When the
 * outermost call returns, the waiting lines are written out. Calls have to return in the reverse
 * of the order they began, since only the stack pairs a result with its call.
 */
#include "Trace.h"

#include <algorithm>

#include "simhost/Frame.h"
#include "simhost/Plugin.h"
#include "simhost/Value.h"
#include "kestrel/CallText.h"

namespace kestrel::simhost::cli {
namespace {

// Under a heading, each level of nesting two more.
std::string indent(size_t depth) { return std::string(2 + 2 * depth, ' '); }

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
        // called() looks routines up by this same key and keeps a pointer to the entry, which a
        // std::map leaves in place.
        routines_[{plugin.get(), kind, number}] = std::move(routine);
      }
    }
  }
}

void Trace::heading(const std::string& text) {
  // What was written before the heading belongs above it.
  noteStandardError();
  flush();
  std::fprintf(to_, "%s\n", text.c_str());
  std::fflush(to_);
}

void Trace::note(const std::string& text) {
  // One level deeper than the running call: inside one outermost call the note gets 4 spaces, the
  // call 2.
  add(open_.size(), text);
  if (open_.empty()) flush();
}

void Trace::noteStandardError() {
  const std::string written = standardError_.take();
  size_t start = 0;
  while (start < written.size()) {
    // A last line without a newline ends where the text ends.
    const size_t end = std::min(written.find('\n', start), written.size());
    if (end > start) add(open_.size(), "(standard error) " + written.substr(start, end - start));
    start = end + 1;
  }
}

void Trace::flush() {
  noteStandardError();
  for (const std::string& line : lines_) std::fprintf(to_, "%s\n", line.c_str());
  lines_.clear();
  std::fflush(to_);
}

void Trace::add(size_t depth, std::string text) { lines_.push_back(indent(depth) + std::move(text)); }

void Trace::called(const Object& object, AceKind kind, int number) {
  const auto found = routines_.find({&object.plugin(), kind, number});
  const Routine* routine = found == routines_.end() ? nullptr : &found->second;
  // lines_.size() is the index of the empty line added next.
  open_.push_back(Open{&object, kind, routine, lines_.size(), {}});
  lines_.emplace_back();
}

void Trace::read(size_t position, const Value& given, int32_t delivered, bool asFloat) {
  if (open_.empty()) return;
  Open& call = open_.back();
  // 0 when the type is not known; the value then shows as a plain number.
  const int16_t type = call.routine && position < call.routine->types.size() ? call.routine->types[position] : 0;
  std::string value;
  if (const auto* text = std::get_if<std::string>(&given.variant())) {
    value = quotedValue(*text);
  } else if (const auto* reference = std::get_if<ObjectReference>(&given.variant())) {
    value = reference->object ? reference->object->name() : "no object";
  } else if (asFloat) {
    value = floatValue(delivered);
  } else {
    value = type == ParamColour ? colourValue(delivered) : std::to_string(delivered);
  }
  // Parameters may be read in any order: reading position 2 first makes three entries, with 0 and
  // 1 empty.
  if (call.values.size() <= position) call.values.resize(position + 1);
  call.values[position] = value;
}

void Trace::returned(int32_t result) {
  if (open_.empty()) return;
  // Before the call is taken off, so that its output is indented under it.
  noteStandardError();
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
  std::vector<ShownParameter> parameters(routine.types.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    // The constructor adds one title for each type, so the index fits both.
    parameters[i].title = routine.titles[i];
    if (i < call.values.size()) parameters[i].value = call.values[i];
  }
  bool namesObject = false;
  const std::string shown = callText(call.kind, routine.display, parameters, name, namesObject);
  // The name goes in front only when the display text does not hold it already.
  std::string line = namesObject ? shown : name + ": " + shown;
  if (call.kind == AceKind::Expression) return line + " = " + std::to_string(result);
  if (call.kind == AceKind::Condition)
    line += " = " + std::to_string(result) + (result != 0 ? " (holds)" : " (does not hold)");
  return line;
}

}  // namespace kestrel::simhost::cli
