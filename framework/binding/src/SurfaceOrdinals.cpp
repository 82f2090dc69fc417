// The binding file's text: every line checked, every problem named by its
// line, since the integrator who wrote the file reads the message.
#include <algorithm>
#include <string>
#include <string_view>

#include "kestrel/SurfaceBinding.h"

namespace kestrel {
namespace {

// The result is a view into the same text. '\r' counts as blank because the file is read in binary
// mode, which leaves Windows line endings in place.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

int serviceIndex(std::string_view name) {
  for (int i = 0; i < kSurfaceServiceCount; ++i) {
    if (name == kSurfaceServiceNames[i]) {
      return i;
    }
  }
  return -1;
}

// 1 to 65535 in decimal digits, else 0.
uint16_t ordinalOf(std::string_view digits) {
  constexpr uint32_t kLargest = 0xFFFF;
  // Five digits are at most 99999, so the sum below cannot overflow. Leading zeros count too:
  // "00012" is 12, "000012" is refused.
  if (digits.empty() || digits.size() > 5) {
    return 0;
  }
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return 0;
    }
    value = value * 10 + uint32_t(c - '0');
  }
  return value <= kLargest ? uint16_t(value) : 0;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "" or the problem of one "name = ordinal" line.
std::string readEntry(std::string_view line, SurfaceOrdinals& ordinals) {
  // The line splits at its first '='; a second one stays in the value, which ordinalOf then
  // refuses.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return quoted(line) + " is not \"service = ordinal\"";
  }
  const std::string_view name = trimmed(line.substr(0, equals));
  const std::string_view value = trimmed(line.substr(equals + 1));
  const int index = serviceIndex(name);
  if (index < 0) {
    return quoted(name) + " is not a surface service";
  }
  // 0 marks a service with no ordinal yet, which works because ordinalOf returns 0 only for a
  // refusal.
  if (ordinals.of[index] != 0) {
    return quoted(name) + " is given a second ordinal";
  }
  const uint16_t ordinal = ordinalOf(value);
  if (ordinal == 0) {
    return quoted(value) + " is not an ordinal from 1 to 65535";
  }
  // The search covers the whole table; entries still unset are 0 and cannot match, since `ordinal`
  // is at least 1 here.
  const uint16_t* begin = ordinals.of;
  const uint16_t* end = begin + kSurfaceServiceCount;
  if (const uint16_t* taken = std::find(begin, end, ordinal); taken != end) {
    return "ordinal " + std::string(value) + " is " + kSurfaceServiceNames[taken - begin] + "'s already";
  }
  // Stored only after every check, so a refused line leaves the table as it was.
  ordinals.of[index] = ordinal;
  return "";
}

}  // namespace

std::string parseSurfaceOrdinals(std::string_view text, SurfaceOrdinals& ordinals) {
  // Entries left from an earlier call would be taken for second ordinals.
  ordinals = SurfaceOrdinals{};
  size_t lineNumber = 0;
  while (!text.empty()) {
    // Without a further '\n', find gives npos and min turns it into the text's length, so a last
    // line needs no line break. For "a=1", end is 3 and the removal below is held to 3, not 4,
    // which leaves the text empty and ends the loop.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // Blank lines and '#' lines are counted too, so the number matches what an editor shows.
    ++lineNumber;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (std::string problem = readEntry(line, ordinals); !problem.empty()) {
      return "line " + std::to_string(lineNumber) + ": " + problem;
    }
  }
  // Missing services are gathered into one message, in table order, while a bad line ends the
  // reading at once.
  std::string missing;
  for (int i = 0; i < kSurfaceServiceCount; ++i) {
    if (ordinals.of[i] == 0) {
      missing += (missing.empty() ? "" : ", ") + std::string(kSurfaceServiceNames[i]);
    }
  }
  return missing.empty() ? "" : "no ordinal for " + missing;
}

}  // namespace kestrel
