/*
 * Turns the command line, read as pairs of flag and value, into sweep options. Flags with a number
 * are looked up in a table that holds their range and how to store them; "--only" is handled apart
 * because it takes text and may be repeated. Parsing stops at the first mistake and describes it
 * in the result's error.
 */
#include "Arguments.h"

#include <climits>
#include <cstdint>
#include <optional>

namespace kestrel::reliability {
namespace {

// A new numeric flag needs only a row in the table below. Its maximum must fit the field it is
// stored in, which is why those converted to int stop at INT_MAX.
struct NumberOption {
  const char* flag;
  uint32_t minimum, maximum;
  void (*store)(SweepOptions& options, uint32_t value);
};

const NumberOption kNumberOptions[] = {
    {"--seed", 0, UINT32_MAX, [](SweepOptions& o, uint32_t value) { o.seed = value; }},
    {"--rounds", 0, INT_MAX, [](SweepOptions& o, uint32_t value) { o.rounds = int(value); }},
    {"--case-seconds", 1, INT_MAX, [](SweepOptions& o, uint32_t value) { o.caseSeconds = int(value); }},
};

// Decimal digits only: a sign, a space or anything after the digits is as
// wrong as a value outside the range.
std::optional<uint32_t> wholeNumber(const std::string& text, uint32_t minimum, uint32_t maximum) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
    if (value > maximum) return std::nullopt;  // before it could outgrow 64 bits
  }
  // Checked only once all digits are read, since a prefix may still be too small: "0" for
  // --case-seconds fails here, while "10" passes.
  if (value < minimum) return std::nullopt;
  return uint32_t(value);
}

// Returns null for any flag that takes no number, "--only" included; the caller tells that one
// from an unknown flag.
const NumberOption* numberOption(const std::string& flag) {
  for (const NumberOption& option : kNumberOptions) {
    if (flag == option.flag) return &option;
  }
  return nullptr;
}

}  // namespace

const char kSweepUsage[] =
    "usage: kestrel-sweep [--seed S] [--rounds N] [--case-seconds T] [--only TEXT]\n"
    "  --seed S          random choices follow S, 0 to 4294967295 (default 1); the same S gives the same cases\n"
    "  --rounds N        rounds of random calls across all plug-ins (default 2)\n"
    "  --case-seconds T  a case still running after T s counts as hung (default 120)\n"
    "  --only TEXT       only the batches whose name contains TEXT, e.g. \"image actions\";\n"
    "                    given more than once, those that contain any of them\n";

SweepArguments parseSweepArguments(int argc, const char* const* argv) {
  SweepArguments result;
  // Each step takes a flag and its value, starting after the program's name.
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    const NumberOption* option = numberOption(flag);
    if (option == nullptr && flag != "--only") {
      result.error = "unknown option \"" + flag + "\"";
      return result;
    }
    // Checked before the value is read, as a flag at the end has none.
    if (i + 1 >= argc) {
      result.error = flag + " needs a value";
      return result;
    }
    // Taken as it stands, even when it looks like a flag: "--only --seed" filters by the text
    // "--seed".
    const std::string value = argv[i + 1];
    if (option == nullptr) {
      result.options.only.push_back(value);
    } else if (const std::optional<uint32_t> number = wholeNumber(value, option->minimum, option->maximum)) {
      // A number flag given twice keeps the last value, whereas "--only" collects them all.
      option->store(result.options, *number);
    } else {
      // Pairs before the wrong one are already stored, so the caller must look at the error before
      // using the options.
      result.error = flag + " takes a whole number from " + std::to_string(option->minimum) + " to " +
                     std::to_string(option->maximum) + ", not \"" + value + "\"";
      return result;
    }
  }
  return result;
}

}  // namespace kestrel::reliability
