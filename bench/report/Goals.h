// The goals the benchmarks are judged by (bench/goals.txt): each goal's
// ratio or difference next to its limit and, for a goal not met, the
// measured differences that say where the time goes.
#pragma once

#include <string>

#include "Results.h"

namespace kestrel::benchreport {

// Prints the goals of the file as a Markdown table; throws
// std::runtime_error naming the line that cannot be read.
void printGoals(const std::string& goalsFile, const Results& results);

}  // namespace kestrel::benchreport
