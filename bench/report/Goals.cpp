/*
 * Reads a goals file, judges the measured results by it and prints one Markdown row per goal. Each
 * line that is neither blank nor a # comment becomes a Goal, whose benchmark names are only looked
 * up once the rows are printed. The whole file is parsed before the first row, so a malformed line
 * throws instead of giving a partial list. A name without a result is shown as not run and is no
 * error.
 */
#include "Goals.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace kestrel::benchreport {
namespace {

// "label = A - B" or "label = A"
struct Term {
  std::string label;
  std::string measured;
  std::string subtracted;  // empty: the time of `measured` alone
};

// goalOf fills this by position, so the order of the members has to match its initializer.
struct Goal {
  std::string what;
  std::string benchmark;
  std::string baseline;
  bool difference = false;  // a limit on the difference, else on the ratio
  double limit = 0;         // the ratio, or seconds
  std::vector<Term> explanation;
};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// N separators give N + 1 trimmed parts, empty ones included: "a||b" by "|" gives "a", "" and "b".
// goalOf relies on this when it counts the fields.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size())
    parts.push_back(trimmed(text.substr(at, next - at)));
  parts.push_back(trimmed(text.substr(at)));
  return parts;
}

// "+30 ns", "+1.5 ms": seconds; the unit is required.
double secondsOfDifference(const std::string& text, const std::string& where) {
  // Skips the sign; strtod then stops at the unit, so "+30 ns" gives 30 and leaves " ns".
  char* end = nullptr;
  const double value = std::strtod(text.c_str() + 1, &end);
  const std::string unit = trimmed(end);
  const double scale = unit == "s"                    ? 1
                       : unit == "ms"                 ? 1e-3
                       : unit == "us" || unit == "µs" ? 1e-6
                       : unit == "ns"                 ? 1e-9
                                                      : 0;
  // Zero marks an unknown or missing unit, so a bare "+30" ends here.
  if (scale == 0) throw std::runtime_error(where + ": a difference needs a unit (s, ms, us, ns): " + text);
  return value * scale;
}

Goal goalOf(const std::string& line, const std::string& where) {
  const std::vector<std::string> fields = split(line, "|");
  if (fields.size() != 5) throw std::runtime_error(where + ": five fields apart by \"|\" expected");
  // A leading plus alone makes the limit a difference: "+30 ns" is one, "1.5" is a ratio.
  Goal goal{fields[0], fields[1], fields[2], fields[3].rfind('+', 0) == 0, 0, {}};
  goal.limit = goal.difference ? secondsOfDifference(fields[3], where) : std::strtod(fields[3].c_str(), nullptr);
  // Also catches text without a number, which strtod reads as 0.
  if (goal.limit <= 0) throw std::runtime_error(where + ": the limit is not a positive number: " + fields[3]);
  // Splitting an empty field would give one empty term, which the check for " = " would reject.
  if (fields[4].empty()) return goal;
  for (const std::string& term : split(fields[4], "; ")) {
    // The last " = " counts, so a label may contain one itself.
    const size_t equals = term.rfind(" = ");
    if (equals == std::string::npos) throw std::runtime_error(where + ": \"label = A - B\" expected: " + term);
    // The spaces belong to the separator, so a hyphen inside a benchmark name does not split it.
    const std::vector<std::string> operands = split(term.substr(equals + 3), " - ");
    if (operands.size() > 2) throw std::runtime_error(where + ": one difference at most: " + term);
    goal.explanation.push_back({term.substr(0, equals), operands[0], operands.size() == 2 ? operands[1] : ""});
  }
  return goal;
}

std::vector<Goal> readGoals(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  std::vector<Goal> goals;
  std::string line;
  // Skipped lines are counted too, so the number in an error is the line's place in the file.
  for (int number = 1; std::getline(file, line); ++number) {
    if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
    goals.push_back(goalOf(line, path + ":" + std::to_string(number)));
  }
  return goals;
}

std::string explained(const Term& term, const Results& results) {
  const Result* measured = results.find(term.measured);
  const Result* subtracted = term.subtracted.empty() ? nullptr : results.find(term.subtracted);
  // A null `subtracted` is fine when the term names none; it means not run only when a name was
  // given.
  if (!measured || (!term.subtracted.empty() && !subtracted)) return term.label + " (not run)";
  return term.label + " " + (subtracted ? differenceText(*measured, *subtracted) : timeWithElements(*measured));
}

}  // namespace

void printGoals(const std::string& goalsFile, const Results& results) {
  std::printf("| goal | measured | at most | met | where the time goes |\n|---|---|---|---|---|\n");
  for (const Goal& goal : readGoals(goalsFile)) {
    const Result* measured = results.find(goal.benchmark);
    const Result* baseline = results.find(goal.baseline);
    if (!measured || !baseline) {
      std::printf("| %s | (not run) | | | |\n", goal.what.c_str());
      continue;
    }
    const double ratio = measured->seconds / baseline->seconds;
    // The ratio compares whole times, the difference is per element when both count the same
    // number. With the limit "+30 ns", 125 ns against 100 ns is met: 2.5e-8 <= 3e-8.
    const bool met = goal.difference ? differenceSeconds(*measured, *baseline) <= goal.limit : ratio <= goal.limit;
    char value[64];
    if (goal.difference)
      std::snprintf(value, sizeof value, "%s", differenceText(*measured, *baseline).c_str());
    else
      std::snprintf(value, sizeof value, "%.2f", ratio);
    char ratioLimit[16];
    std::snprintf(ratioLimit, sizeof ratioLimit, "%g", goal.limit);
    const std::string limit = goal.difference ? "+" + timeText(goal.limit) : ratioLimit;
    std::string where;
    // Only a missed goal is explained; its terms are joined by "; ".
    if (!met)
      for (const Term& term : goal.explanation) where += (where.empty() ? "" : "; ") + explained(term, results);
    std::printf("| %s | %s (%s against %s) | %s | %s | %s |\n", goal.what.c_str(), value,
                timeWithElements(*measured).c_str(), timeWithElements(*baseline).c_str(), limit.c_str(),
                met ? "yes" : "no", where.c_str());
  }
}

}  // namespace kestrel::benchreport
