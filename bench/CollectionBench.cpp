// The point collection with a million points: "Add point" a million times,
// "Loop through all points" over them, and "Clear", each next to the same work
// on a std::vector of points, which is what hand-written C++ would keep them
// in; adding and clearing also next to a list of nodes from malloc, one per
// point, as the collection keeps them (its nodes come from the process heap,
// here the Win32 stand-in's, which tracks every block). Every plug-in call goes through the simulated host as an event would
// make it, so the host's share (parameters, event dispatch) is in the plug-in
// side's time; the report shows the time per point. A benchmark labelled
// "vs NAME" is reported as a ratio to NAME (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cvlegacy/cvlegacy.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "kestrel-testing/PluginTests.h"

namespace kestrel::testing {
namespace {

constexpr int kPoints = 1000000;

// The collection's node, in a list of plain malloc blocks.
struct Node {
  int32_t x, y;
  Node* next;
};

struct List {
  Node* head = nullptr;
  Node* tail = nullptr;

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

void perPoint(benchmark::State& state) {
  state.counters["elements"] = kPoints;
  state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}

// A frame with a collection, and a second one the copying loop fills.
struct Collections {
  host::Frame frame;
  host::Object& points = frame.createObject(*plugins().points, "Points", 0, 0);
  host::Object& copies = frame.createObject(*plugins().points, "Copies", 0, 0);

  Collections() { frame.keepServiceLog(false); }
  void fill() {
    const std::vector<host::Value> parameters = {7, 9};
    for (int i = 0; i < kPoints; ++i) frame.runAction(points, collection::kAdd, parameters);
  }
};

void addPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  const std::vector<host::Value> parameters = {7, 9};
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) collections.frame.runAction(collections.points, collection::kAdd, parameters);
    state.PauseTiming();
    collections.frame.runAction(collections.points, collection::kClear);
    state.ResumeTiming();
  }
  perPoint(state);
  state.SetLabel("vs addPointsByHand; vs addPointsToAListByHand");
}
BENCHMARK(addPointsThroughThePlugin)->Unit(benchmark::kMillisecond);

void addPointsByHand(benchmark::State& state) {
  std::vector<CvPoint> points;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) points.push_back(cvPoint(7, 9));
    state.PauseTiming();
    std::vector<CvPoint>().swap(points);
    state.ResumeTiming();
  }
  perPoint(state);
}
BENCHMARK(addPointsByHand)->Unit(benchmark::kMillisecond);

void addPointsToAListByHand(benchmark::State& state) {
  List points;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) points.add(7, 9);
    state.PauseTiming();
    points.clear();
    state.ResumeTiming();
  }
  perPoint(state);
}
BENCHMARK(addPointsToAListByHand)->Unit(benchmark::kMillisecond);

// An event under "On looping through points" with no actions: per point the
// collection generates the condition, the host finds the event and calls the
// condition, which holds.
void loopThroughPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  collections.fill();
  collections.frame.addEvent({host::Trigger::onCondition(collections.points, collection::kOnLooping), {}});
  for (auto _ : state) collections.frame.runAction(collections.points, collection::kLoop);
  perPoint(state);
  state.SetLabel("vs loopThroughPointsByHand");
}
BENCHMARK(loopThroughPointsThroughThePlugin)->Unit(benchmark::kMillisecond);

// The same by hand: a handler called per point, which holds.
void loopThroughPointsByHand(benchmark::State& state) {
  const std::vector<CvPoint> points(kPoints, cvPoint(7, 9));
  int held = 0;
  const std::function<bool(const CvPoint&)> onLooping = [&](const CvPoint&) { return ++held > 0; };
  for (auto _ : state) {
    for (const CvPoint& point : points) benchmark::DoNotOptimize(onLooping(point));
  }
  perPoint(state);
}
BENCHMARK(loopThroughPointsByHand)->Unit(benchmark::kMillisecond);

// The loop as an author uses it: the event under "On looping" adds the current
// point's X and Y, read through the collection's expressions, to a second
// collection.
void copyPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  collections.fill();
  host::Object& points = collections.points;
  collections.frame.addEvent(
      {host::Trigger::onCondition(points, collection::kOnLooping),
       {{&collections.copies,
         collection::kAdd,
         {host::Value::call(points, collection::kCurrentX), host::Value::call(points, collection::kCurrentY)}}}});
  for (auto _ : state) {
    collections.frame.runAction(points, collection::kLoop);
    state.PauseTiming();
    collections.frame.runAction(collections.copies, collection::kClear);
    state.ResumeTiming();
  }
  perPoint(state);
  state.SetLabel("vs copyPointsByHand");
}
BENCHMARK(copyPointsThroughThePlugin)->Unit(benchmark::kMillisecond);

void copyPointsByHand(benchmark::State& state) {
  const std::vector<CvPoint> points(kPoints, cvPoint(7, 9));
  std::vector<CvPoint> copies;
  for (auto _ : state) {
    for (const CvPoint& point : points) copies.push_back(cvPoint(point.x, point.y));
    state.PauseTiming();
    std::vector<CvPoint>().swap(copies);
    state.ResumeTiming();
  }
  perPoint(state);
}
BENCHMARK(copyPointsByHand)->Unit(benchmark::kMillisecond);

void clearPointsThroughThePlugin(benchmark::State& state) {
  Collections collections;
  for (auto _ : state) {
    state.PauseTiming();
    collections.fill();
    state.ResumeTiming();
    collections.frame.runAction(collections.points, collection::kClear);
  }
  perPoint(state);
  state.SetLabel("vs clearPointsByHand; vs clearAListByHand");
}
BENCHMARK(clearPointsThroughThePlugin)->Unit(benchmark::kMillisecond);

// Emptied and its memory given back, as the plug-in gives back its nodes.
void clearPointsByHand(benchmark::State& state) {
  std::vector<CvPoint> points;
  for (auto _ : state) {
    state.PauseTiming();
    points.assign(kPoints, cvPoint(7, 9));
    state.ResumeTiming();
    std::vector<CvPoint>().swap(points);
  }
  perPoint(state);
}
// Giving a vector's memory back takes microseconds, refilling it
// milliseconds: a count of its own keeps the untimed refills few.
BENCHMARK(clearPointsByHand)->Iterations(20)->Unit(benchmark::kMillisecond);

void clearAListByHand(benchmark::State& state) {
  List points;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kPoints; ++i) points.add(7, 9);
    state.ResumeTiming();
    points.clear();
  }
  perPoint(state);
}
BENCHMARK(clearAListByHand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel::testing
