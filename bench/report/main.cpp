// Reads the JSON that Google Benchmark programs write (--benchmark_out) and
// prints, as a Markdown table, every benchmark labelled "vs NAME" next to the
// benchmark NAME it is measured against: both times (the median of the
// repetitions when there are several) and their ratio, and the time per
// element for those that count elements. Then every benchmark without a
// pair, so nothing measured goes unreported. Names are shown without the
// "/iterations:N" a fixed iteration count adds.
//
//   kestrel-bench-report RESULTS.json...
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

struct Result {
  std::string name;
  double seconds = 0;  // real time per iteration
  double elements = 0;
  std::vector<std::string> baselines;
};

double secondsOf(const json& run) {
  const std::string unit = run.value("time_unit", "ns");
  const double scale = unit == "s" ? 1 : unit == "ms" ? 1e-3 : unit == "us" ? 1e-6 : 1e-9;
  return run.at("real_time").get<double>() * scale;
}

// "clear/iterations:20" -> "clear": labels name benchmarks as registered.
std::string withoutIterations(std::string name) {
  const size_t at = name.find("/iterations:");
  if (at == std::string::npos) return name;
  const size_t end = name.find('/', at + 1);
  return name.erase(at, end == std::string::npos ? std::string::npos : end - at);
}

// "vs A; vs B" -> {A, B}
std::vector<std::string> baselinesOf(const std::string& label) {
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = label.find("vs ", at)) != std::string::npos) {
    at += 3;
    const size_t end = label.find(';', at);
    names.push_back(label.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return names;
}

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestrel-bench-report RESULTS.json...\n");
    return 2;
  }
  std::vector<std::string> order;
  std::map<std::string, Result> results;
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i]);
    json document;
    try {
      file >> document;
    } catch (const json::exception& error) {
      std::fprintf(stderr, "kestrel-bench-report: %s: %s\n", argv[i], error.what());
      return 1;
    }
    for (const json& run : document.at("benchmarks")) {
      const bool aggregate = run.value("run_type", "iteration") == "aggregate";
      if (aggregate && run.value("aggregate_name", "") != "median") continue;
      const std::string name = withoutIterations(run.value("run_name", run.value("name", "")));
      // A median wins over single runs; otherwise the first run of a name counts.
      if (results.count(name) && !aggregate) continue;
      if (!results.count(name)) order.push_back(name);
      Result& result = results[name];
      result.name = name;
      result.seconds = secondsOf(run);
      result.elements = run.value("elements", 0.0);
      const std::vector<std::string> baselines = baselinesOf(run.value("label", ""));
      if (!baselines.empty()) result.baselines = baselines;
    }
  }

  std::set<std::string> reported;
  std::printf("| benchmark | time | baseline | baseline's time | ratio |\n|---|---|---|---|---|\n");
  for (const std::string& name : order) {
    const Result& result = results[name];
    for (const std::string& baseline : result.baselines) {
      const auto found = results.find(baseline);
      if (found == results.end()) {
        std::printf("| %s | %s | %s | (not run) | |\n", name.c_str(), timeWithElements(result).c_str(),
                    baseline.c_str());
        continue;
      }
      std::printf("| %s | %s | %s | %s | %.2f |\n", name.c_str(), timeWithElements(result).c_str(),
                  baseline.c_str(), timeWithElements(found->second).c_str(),
                  result.seconds / found->second.seconds);
      reported.insert(baseline);
    }
    if (!result.baselines.empty()) reported.insert(name);
  }
  bool header = false;
  for (const std::string& name : order) {
    if (reported.count(name)) continue;
    if (!header) std::printf("\n| benchmark without a pair | time |\n|---|---|\n");
    header = true;
    std::printf("| %s | %s |\n", name.c_str(), timeWithElements(results[name]).c_str());
  }
  return 0;
}
