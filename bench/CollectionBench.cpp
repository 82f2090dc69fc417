// The point collection with 10^3 to 10^6 points: "Add point", "Loop through
// all points" and "Clear", each next to the same work on a list of nodes from
// malloc, one per point, as the collection keeps them (its nodes come from
// the process heap, here the Win32 stand-in's, which tracks every block).
//
// Each plug-in routine is measured twice: through the simulated host, as an
// event would call it (the host's share, its parameter list, routine lookup,
// parameter services and event dispatch, is in that time), and through a
// bare host that only hands out parameters and asks a generated condition
// (BareHost.h): the plug-in's own share. A std::vector of points, its memory
// touched before the clock runs, shows what hand-written C++ would keep them
// in. The report gives the time per point. A benchmark labelled "vs NAME" is
// reported as a ratio to NAME (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cv-legacy/cv-legacy.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BareHost.h"
#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

// The collection's node, in a list of plain malloc blocks.
struct Node {
  int32_t x, y;
  Node* next;
};

struct List {
  Node* head = nullptr;
  Node* tail = nullptr;
  Node* current = nullptr;

  void add(int32_t x, int32_t y) {
    Node* node = static_cast<Node*>(std::malloc(sizeof(Node)));
    *node = Node{x, y, nullptr};
    (tail ? tail->next : head) = node;
    tail = node;
  }
  void clear() {
    for (Node* node = head; node != nullptr;) {
      Node* next = node->next;
      std::free(node);
      node = next;
    }
    head = tail = nullptr;
  }
};

int pointsOf(const benchmark::State& state) { return int(state.range(0)); }

void perPoint(benchmark::State& state) {
  state.counters["elements"] = pointsOf(state);
  state.SetItemsProcessed(int64_t(state.iterations()) * pointsOf(state));
}

// "vs NAME/points:N; ..." for the baselines of a benchmark run with N points.
std::string versus(const benchmark::State& state, std::initializer_list<const char*> baselines) {
  std::string label;
  for (const char* baseline : baselines) {
    if (!label.empty()) label += "; ";
    label += std::string("vs ") + baseline + "/points:" + std::to_string(pointsOf(state));
  }
  return label;
}

void pointCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("points")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

// A frame with a collection, and a second one the copying loop fills.
struct Collections {
  simhost::Frame frame;
  simhost::Object& points = frame.createObject(*plugins().points, "Points", 0, 0);
  simhost::Object& copies = frame.createObject(*plugins().points, "Copies", 0, 0);
  const std::vector<simhost::Value> point = {7, 9};

  Collections() { frame.keepServiceLog(false); }
  void fill(int count) {
    for (int i = 0; i < count; ++i) frame.runAction(points, collection::kAdd, point);
  }
};

// ---- Add point ----------------------------------------------------------

void addPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  for (auto _ : state) {
    collections.fill(pointsOf(state));
    state.PauseTiming();
    collections.frame.runAction(collections.points, collection::kClear);
    state.ResumeTiming();
  }
  perPoint(state);
  state.SetLabel(versus(state, {"addPointsToAListByHand", "addPointsToAVectorByHand"}));
}
BENCHMARK(addPointsThroughThePlugin)->Apply(pointCounts);

void addPointsThroughABareHost(benchmark::State& state) {
  Collections collections;
  const BareHost host(collections.points);
  const kestrel::ActionRoutine add = host.action(collection::kAdd), clear = host.action(collection::kClear);
  for (auto _ : state) {
    for (int i = 0; i < pointsOf(state); ++i) add(host.record(), 0, 0);
    state.PauseTiming();
    clear(host.record(), 0, 0);
    state.ResumeTiming();
  }
  perPoint(state);
  state.SetLabel(versus(state, {"addPointsToAListByHand"}));
}
BENCHMARK(addPointsThroughABareHost)->Apply(pointCounts);

void addPointsToAListByHand(benchmark::State& state) {
  List points;
  for (auto _ : state) {
    for (int i = 0; i < pointsOf(state); ++i) points.add(7, 9);
    state.PauseTiming();
    points.clear();
    state.ResumeTiming();
  }
  perPoint(state);
}
BENCHMARK(addPointsToAListByHand)->Apply(pointCounts);

// Its memory reserved and touched once: growing into fresh pages would
// count the kernel's page faults, which vary five-fold between processes.
void addPointsToAVectorByHand(benchmark::State& state) {
  std::vector<CvPoint> points(size_t(pointsOf(state)));
  points.clear();
  for (auto _ : state) {
    for (int i = 0; i < pointsOf(state); ++i) points.push_back(cvPoint(7, 9));
    benchmark::DoNotOptimize(points.data());
    points.clear();
  }
  perPoint(state);
}
BENCHMARK(addPointsToAVectorByHand)->Apply(pointCounts);

// ---- Loop through all points -------------------------------------------

// An event under "On looping through points" with no actions: per point the
// collection generates the condition, the host finds the event and calls the
// condition, which holds.
void loopThroughPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  collections.fill(pointsOf(state));
  collections.frame.addEvent({simhost::Trigger::onCondition(collections.points, collection::kOnLooping), {}});
  for (auto _ : state) collections.frame.runAction(collections.points, collection::kLoop);
  perPoint(state);
  state.SetLabel(versus(state, {"loopThroughAListByHand"}));
}
BENCHMARK(loopThroughPointsThroughThePlugin)->Apply(pointCounts);

void loopThroughPointsThroughABareHost(benchmark::State& state) {
  Collections collections;
  collections.fill(pointsOf(state));
  const BareHost host(collections.points);
  const kestrel::ActionRoutine loop = host.action(collection::kLoop);
  for (auto _ : state) loop(host.record(), 0, 0);
  perPoint(state);
  state.SetLabel(versus(state, {"loopThroughAListByHand"}));
}
BENCHMARK(loopThroughPointsThroughABareHost)->Apply(pointCounts);

// The same by hand: each node made current in turn and a handler called
// through a pointer, as the host calls the condition, which holds.
bool __attribute__((noinline)) onLooping(const List& list) { return list.current != nullptr; }

void loopThroughAListByHand(benchmark::State& state) {
  List points;
  for (int i = 0; i < pointsOf(state); ++i) points.add(7, 9);
  bool (*volatile handler)(const List&) = onLooping;
  for (auto _ : state) {
    for (points.current = points.head; points.current != nullptr; points.current = points.current->next)
      benchmark::DoNotOptimize(handler(points));
  }
  points.clear();
  perPoint(state);
}
BENCHMARK(loopThroughAListByHand)->Apply(pointCounts);

// The loop as an author uses it: the event under "On looping" adds the current
// point's X and Y, read through the collection's expressions, to a second
// collection.
void copyPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  collections.fill(pointsOf(state));
  simhost::Object& points = collections.points;
  collections.frame.addEvent(
      {simhost::Trigger::onCondition(points, collection::kOnLooping),
       {{&collections.copies,
         collection::kAdd,
         {simhost::Value::call(points, collection::kCurrentX), simhost::Value::call(points, collection::kCurrentY)}}}});
  for (auto _ : state) {
    collections.frame.runAction(points, collection::kLoop);
    state.PauseTiming();
    collections.frame.runAction(collections.copies, collection::kClear);
    state.ResumeTiming();
  }
  perPoint(state);
  state.SetLabel(versus(state, {"copyAListByHand"}));
}
BENCHMARK(copyPointsThroughThePlugin)->Apply(pointCounts);

void copyAListByHand(benchmark::State& state) {
  List points, copies;
  for (int i = 0; i < pointsOf(state); ++i) points.add(7, 9);
  for (auto _ : state) {
    for (const Node* node = points.head; node != nullptr; node = node->next) copies.add(node->x, node->y);
    state.PauseTiming();
    copies.clear();
    state.ResumeTiming();
  }
  points.clear();
  perPoint(state);
}
BENCHMARK(copyAListByHand)->Apply(pointCounts);

// ---- Clear ----------------------------------------------------------------

void clearPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  for (auto _ : state) {
    state.PauseTiming();
    collections.fill(pointsOf(state));
    state.ResumeTiming();
    collections.frame.runAction(collections.points, collection::kClear);
  }
  perPoint(state);
  state.SetLabel(versus(state, {"clearAListByHand"}));
}
BENCHMARK(clearPointsThroughThePlugin)->Apply(pointCounts);

void clearPointsThroughABareHost(benchmark::State& state) {
  Collections collections;
  const BareHost host(collections.points);
  const kestrel::ActionRoutine add = host.action(collection::kAdd), clear = host.action(collection::kClear);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < pointsOf(state); ++i) add(host.record(), 0, 0);
    state.ResumeTiming();
    clear(host.record(), 0, 0);
  }
  perPoint(state);
  state.SetLabel(versus(state, {"clearAListByHand"}));
}
BENCHMARK(clearPointsThroughABareHost)->Apply(pointCounts);

void clearAListByHand(benchmark::State& state) {
  List points;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < pointsOf(state); ++i) points.add(7, 9);
    state.ResumeTiming();
    points.clear();
  }
  perPoint(state);
}
BENCHMARK(clearAListByHand)->Apply(pointCounts);

}  // namespace
}  // namespace kestrel::testing
