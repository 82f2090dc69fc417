#!/usr/bin/env bash
# Runs every benchmark (the tests never do) and prints each one that is
# measured against a baseline as a ratio to it, then each goal of
# bench/goals.txt with its ratio, as Markdown tables with the machine it ran
# on. The repetitions of all benchmarks run interleaved in random order, so a
# burst of load from elsewhere falls on both sides of a ratio alike. Then
# "Detect faces" and its baseline again on 4 cores (taskset), judged by
# bench/goals-4-cores.txt. Extra arguments go to the first run of the
# benchmark program, e.g. --benchmark_filter=TypicalEvent.
# Results: out/bench/ (or $KESTREL_BENCH_OUT).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$linux_build"
out="${KESTREL_BENCH_OUT:-$root/out/bench}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
mkdir -p "$out"

cd "$build/bin"  # the plug-ins are loaded by file name from here
repetitions=5
./kestrel-bench --benchmark_repetitions=$repetitions --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/kestrel-bench.json" --benchmark_out_format=json "$@"
taskset -c 0-3 ./kestrel-bench --benchmark_filter='^BM_DetectFaces' --benchmark_repetitions=$repetitions \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/kestrel-bench-4-cores.json" --benchmark_out_format=json

{
  echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
       "load average $(cut -d' ' -f1-3 /proc/loadavg); median of $repetitions interleaved repetitions, real time."
  echo
  ./kestrel-bench-report --goals "$root/bench/goals.txt" "$out/kestrel-bench.json"
  echo
  echo "On 4 cores (taskset -c 0-3):"
  echo
  ./kestrel-bench-report --goals "$root/bench/goals-4-cores.txt" "$out/kestrel-bench-4-cores.json"
} | tee "$out/report.md"
echo
echo "bench: the tables are in $out/report.md, the measurements in $out/kestrel-bench.json and kestrel-bench-4-cores.json"
