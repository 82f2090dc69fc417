// The measurements of Google Benchmark's JSON output (--benchmark_out), one
// per benchmark: the median of its repetitions when there are several, else
// its first run, with the baselines its label names ("vs A; vs B").
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestrel::benchreport {

struct Result {
  std::string name;
  double seconds = 0;  // real time per iteration
  double elements = 0;
  std::vector<std::string> baselines;
};

struct Results {
  std::vector<std::string> order;  // as first measured
  std::map<std::string, Result> byName;

  const Result* find(const std::string& name) const;
};

// Throws std::runtime_error naming the file that cannot be read.
Results readResults(const std::vector<std::string>& paths);

// "1.23 ms", "45.6 ns"
std::string timeText(double seconds);
// The time, and per element for a benchmark that counts elements.
std::string timeWithElements(const Result& result);
// How much longer `result` takes than `baseline` ("+1.2 ms", "-3.0 ns each"):
// per element when both count the same elements.
double differenceSeconds(const Result& result, const Result& baseline);
std::string differenceText(const Result& result, const Result& baseline);

}  // namespace kestrel::benchreport
