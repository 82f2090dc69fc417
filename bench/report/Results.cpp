/*
 * Loads Google Benchmark JSON into one Result per name and turns times and differences into text.
 * All files go into the same map, so a name repeated in a later file is treated like a further run
 * of it. The map serves lookups, while `order` keeps the sequence in which names were first met.
 */
#include "Results.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kestrel::benchreport {
namespace {

using json = nlohmann::json;

// A run without a unit counts as nanoseconds.
double secondsOf(const json& run) {
  const std::string unit = run.value("time_unit", "ns");
  const double scale = unit == "s" ? 1 : unit == "ms" ? 1e-3 : unit == "us" ? 1e-6 : 1e-9;
  return run.at("real_time").get<double>() * scale;
}

// "clear/iterations:20" -> "clear": labels name benchmarks as registered.
std::string withoutIterations(std::string name) {
  const size_t at = name.find("/iterations:");
  if (at == std::string::npos) return name;
  // Starts after the slash just found, so that only this part goes:
  // "clear/iterations:20/repeats:3" becomes "clear/repeats:3".
  const size_t end = name.find('/', at + 1);
  return name.erase(at, end == std::string::npos ? std::string::npos : end - at);
}

// "vs A; vs B" -> {A, B}
std::vector<std::string> baselinesOf(const std::string& label) {
  std::vector<std::string> names;
  size_t at = 0;
  // In "vs A; vs B" the first name runs from 3 to the semicolon at 4; the search goes on at 5 and
  // finds the next "vs " at 6.
  while ((at = label.find("vs ", at)) != std::string::npos) {
    at += 3;
    const size_t end = label.find(';', at);
    names.push_back(label.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return names;
}

// Zero elements means none were counted; such results are compared by their whole times.
bool perElement(const Result& result, const Result& baseline) {
  return result.elements > 0 && result.elements == baseline.elements;
}

}  // namespace

// The pointer leads into the map, so it must not outlive the Results.
const Result* Results::find(const std::string& name) const {
  const auto found = byName.find(name);
  return found == byName.end() ? nullptr : &found->second;
}

Results readResults(const std::vector<std::string>& paths) {
  Results results;
  for (const std::string& path : paths) {
    std::ifstream file(path);
    json document;
    try {
      file >> document;
    } catch (const json::exception& error) {
      // A file that could not be opened ends here too, as the parser rejects empty input.
      throw std::runtime_error(path + ": " + error.what());
    }
    for (const json& run : document.at("benchmarks")) {
      const bool aggregate = run.value("run_type", "iteration") == "aggregate";
      if (aggregate && run.value("aggregate_name", "") != "median") continue;
      // The run name lacks the "_median" suffix of an aggregate's own name, so the median lands on
      // the same key as its single runs.
      const std::string name = withoutIterations(run.value("run_name", run.value("name", "")));
      // A median wins over single runs; otherwise the first run of a name counts.
      if (results.byName.count(name) && !aggregate) continue;
      // Has to come before operator[] below, which creates the entry and would make the name look
      // known.
      if (!results.byName.count(name)) results.order.push_back(name);
      Result& result = results.byName[name];
      result.name = name;
      result.seconds = secondsOf(run);
      result.elements = run.value("elements", 0.0);
      const std::vector<std::string> baselines = baselinesOf(run.value("label", ""));
      // An entry without baselines in its label leaves those of an earlier run in place.
      if (!baselines.empty()) result.baselines = baselines;
    }
  }
  return results;
}

// Expects no negative time: one would fall through to the last branch whatever its size, hence the
// std::abs in differenceText.
std::string timeText(double seconds) {
  char text[32];
  if (seconds >= 1) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.2f µs", seconds * 1e6);
  } else if (seconds >= 1e-9) {
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  } else {
    std::snprintf(text, sizeof text, "%.3f ns", seconds * 1e9);
  }
  return text;
}

std::string timeWithElements(const Result& result) {
  if (result.elements <= 0) return timeText(result.seconds);
  return timeText(result.seconds) + " (" + timeText(result.seconds / result.elements) + " each)";
}

// With 1000 elements each, 5 µs against 3 µs gives 2 ns; with unequal counts it gives the full 2
// µs.
double differenceSeconds(const Result& result, const Result& baseline) {
  return (result.seconds - baseline.seconds) / (perElement(result, baseline) ? result.elements : 1);
}

std::string differenceText(const Result& result, const Result& baseline) {
  const double seconds = differenceSeconds(result, baseline);
  return (seconds < 0 ? "-" : "+") + timeText(std::abs(seconds)) + (perElement(result, baseline) ? " each" : "");
}

}  // namespace kestrel::benchreport
