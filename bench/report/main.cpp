// Prints, as Markdown tables, what Google Benchmark programs measured (their
// --benchmark_out JSON): every benchmark labelled "vs NAME" next to the
// benchmark NAME it is measured against, with both times (the median of the
// repetitions when there are several), their ratio and their difference (per
// element for those that count elements); then every benchmark without a
// pair, so nothing measured goes unreported; then, with --goals, the goals
// the numbers are judged by. Names are shown without the "/iterations:N" a
// fixed iteration count adds.
//
//   kestrel-bench-report [--goals GOALS.txt] RESULTS.json...
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Goals.h"
#include "Results.h"

using namespace kestrel::benchreport;

namespace {

void printPairs(const Results& results) {
  std::set<std::string> reported;
  std::printf("| benchmark | time | baseline | baseline's time | ratio | difference |\n|---|---|---|---|---|---|\n");
  for (const std::string& name : results.order) {
    const Result& result = results.byName.at(name);
    for (const std::string& baseline : result.baselines) {
      const Result* found = results.find(baseline);
      if (!found) {
        std::printf("| %s | %s | %s | (not run) | | |\n", name.c_str(), timeWithElements(result).c_str(),
                    baseline.c_str());
        continue;
      }
      std::printf("| %s | %s | %s | %s | %.2f | %s |\n", name.c_str(), timeWithElements(result).c_str(),
                  baseline.c_str(), timeWithElements(*found).c_str(), result.seconds / found->seconds,
                  differenceText(result, *found).c_str());
      reported.insert(baseline);
    }
    if (!result.baselines.empty()) reported.insert(name);
  }
  bool header = false;
  for (const std::string& name : results.order) {
    if (reported.count(name)) continue;
    if (!header) std::printf("\n| benchmark without a pair | time |\n|---|---|\n");
    header = true;
    std::printf("| %s | %s |\n", name.c_str(), timeWithElements(results.byName.at(name)).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string goals;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--goals" && i + 1 < argc)
      goals = argv[++i];
    else
      paths.push_back(argument);
  }
  if (paths.empty()) {
    std::fprintf(stderr, "usage: kestrel-bench-report [--goals GOALS.txt] RESULTS.json...\n");
    return 2;
  }
  try {
    const Results results = readResults(paths);
    printPairs(results);
    if (!goals.empty()) {
      std::printf("\n");
      printGoals(goals, results);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrel-bench-report: %s\n", error.what());
    return 1;
  }
  return 0;
}
