// Both collections end to end through the simulated host: their actions and
// expressions, and loops whose events read the current element, extend the
// list, loop again or clear it. Every step checks the list's invariants.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "simhost/Frame.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel-testing/StandinExtensions.h"
#include "kestrel/collections/NodeList.h"
#include "kestrel/collections/PointCollection.h"
#include "kestrel/collections/RectangleCollection.h"

namespace kestrel::testing {
namespace {

using simhost::ActionCall;
using simhost::Event;
using simhost::Frame;
using simhost::Object;
using simhost::ServiceCall;
using simhost::Trigger;
using simhost::Value;

// An element as its fields: x, y (and width, height).
using Element = std::vector<int32_t>;

// The numbers both collections register; the current element's fields
// follow the count among the expressions.
using collection::kAdd;
using collection::kClear;
using collection::kCount;
using collection::kLoop;
using collection::kOnLooping;

}  // namespace

// Outside the anonymous namespace, so that ctest names each test by its
// collection: Collection.LoopRunsTheEventsOncePerElementWithItAsCurrent<kestrel::testing::Points>.
struct Points {
  static constexpr const char* kFile = "kestrel-points.mfx";
  using Node = PointNode;
  // Also the number of current-field expressions, which follow the count: for points kCount + 1 is
  // x and kCount + 2 is y.
  static constexpr int kFields = 2;
  static Element fields(const Node& node) { return {node.x, node.y}; }
  static Node node(const Element& e) { return {e[0], e[1], nullptr}; }
  // Duplicates are kept, extremes stored as given.
  static std::vector<Element> samples() { return {{1, 2}, {1, 2}, {-3, INT_MIN}, {INT_MAX, 0}}; }
};

// Must offer the same members as Points, since the typed tests take either as their traits. The
// tests pick samples by index up to 3, so both need at least four, the first two equal.
struct Rectangles {
  static constexpr const char* kFile = "kestrel-rectangles.mfx";
  using Node = RectNode;
  static constexpr int kFields = 4;
  static Element fields(const Node& node) { return {node.x, node.y, node.width, node.height}; }
  static Node node(const Element& e) { return {e[0], e[1], e[2], e[3], nullptr}; }
  // Empty and negative sizes are stored unchanged.
  static std::vector<Element> samples() {
    return {{1, 2, -5, 0}, {1, 2, -5, 0}, {7, 8, 9, 10}, {INT_MIN, -1, 0, INT_MAX}};
  }
};

namespace {

// Checks a list without relying on it: head, tail and count must agree on emptiness, then one walk
// finds the length, the last node and whether current is among the nodes. A current node is
// accepted only if `looping` is set.
template <typename Node>
::testing::AssertionResult listInvariants(const ListPayload<Node>& list, bool looping) {
  if ((list.head == nullptr) != (list.tail == nullptr) || (list.head == nullptr) != (list.count == 0)) {
    return ::testing::AssertionFailure() << "head, tail and count " << list.count << " disagree on emptiness";
  }
  int32_t walked = 0;
  const Node* last = nullptr;
  // A null current counts as found, so the last check fails only for a pointer to something
  // outside the list.
  bool currentFound = list.current == nullptr;
  // Stops after count + 1 nodes, so a ring cannot keep the test running. With a count of 2 and a
  // ring, walked reaches 3, and the comparison below reports it.
  for (const Node* node = list.head; node != nullptr && walked <= list.count; node = node->next) {
    ++walked;
    last = node;
    currentFound = currentFound || node == list.current;
  }
  // Must come before the check of the tail: only if the two numbers are equal did the walk end at
  // a null successor, which makes `last` truly the last node.
  if (walked != list.count) {
    return ::testing::AssertionFailure() << "count " << list.count << " but " << walked << "+ nodes from head";
  }
  if (last != list.tail) return ::testing::AssertionFailure() << "tail is not the last node";
  if (!looping && list.current != nullptr) return ::testing::AssertionFailure() << "current set outside a loop";
  if (!currentFound) return ::testing::AssertionFailure() << "current is no node of the list";
  return ::testing::AssertionSuccess();
}

// Sits between the collections' loops and the host's event generation: checks
// the looped list at every visit, records the current element, and lets the
// host run the visit's events only when `forward(depth)` says so (depth 1 is
// the outermost loop).
class LoopWatch {
 public:
  using Visit = std::function<void(RunObject* object)>;
  using Forward = std::function<bool(int depth)>;

  // Keeps the host's own event service and puts its own function in the run header. header_ must
  // stay declared before host_, whose initialiser reads it.
  LoopWatch(Frame& frame, Visit visit, Forward forward)
      : header_(frame.runHeader()),
        host_(header_.generateEvent),
        visit_(std::move(visit)),
        forward_(std::move(forward)) {
    // The service is a plain function pointer that cannot carry an object, so the static function
    // finds its watch through this variable. Only one watch may therefore be alive at a time.
    active_ = this;
    header_.generateEvent = &LoopWatch::generateEvent;
  }
  // Gives the host its function back, so the watch must go before the frame whose header it refers
  // to. As a local of a test it does, the frame being a member of the fixture.
  ~LoopWatch() {
    header_.generateEvent = host_;
    active_ = nullptr;
  }
  // A copy would reset the service and active_ while the original is still in use. watchLoops can
  // return a watch by value all the same, as the result is constructed in place.
  LoopWatch(const LoopWatch&) = delete;
  LoopWatch& operator=(const LoopWatch&) = delete;

 private:
  // Called once per visited node, and again from within itself when the host's events start
  // another loop. The visit is recorded before the host runs the events, which may change the
  // current element or clear the list. A visit that is not forwarded runs no events and reports 0.
  static int32_t KESTREL_STDCALL generateEvent(RunObject* object, int32_t condition, int32_t b) {
    LoopWatch& watch = *active_;
    // Raised only for the length of this call: a visit of the outermost loop sees 1, and a visit
    // of a loop started by its events sees 2.
    ++watch.depth_;
    watch.visit_(object);
    const int32_t result = watch.forward_(watch.depth_) ? watch.host_(object, condition, b) : 0;
    --watch.depth_;
    return result;
  }

  static inline LoopWatch* active_ = nullptr;
  RunHeader& header_;
  RunService host_;
  Visit visit_;
  Forward forward_;
  int depth_ = 0;
};

template <typename Traits>
class Collection : public ::testing::Test {
 protected:
  using Node = typename Traits::Node;

  static ListPayload<Node>& list(Object& object) { return object.payload<CollectionRecord<Node>>().list; }

  static std::vector<Element> elements(Object& object) {
    std::vector<Element> result;
    const ListPayload<Node>& l = list(object);
    // Reads at most count + 1 nodes, so a list longer than its count shows as one element too many
    // and a ring cannot hang the test.
    for (const Node* node = l.head; node != nullptr && int32_t(result.size()) <= l.count; node = node->next) {
      result.push_back(Traits::fields(*node));
    }
    return result;
  }

  static std::vector<Value> values(const Element& element) {
    return std::vector<Value>(element.begin(), element.end());
  }

  // The current element of `object`, read by its expressions when an action
  // reads its parameters.
  static std::vector<Value> currentOf(Object& object) {
    std::vector<Value> result;
    // Starts at 1 because kCount itself is the number of elements and not a field.
    for (int field = 1; field <= Traits::kFields; ++field) result.push_back(Value::call(object, kCount + field));
    return result;
  }

  // x: the count of `object` when the action runs; the other fields 0.
  static std::vector<Value> countAndZeros(Object& object) {
    std::vector<Value> result(Traits::kFields, Value(0));
    result[0] = Value::call(object, kCount);
    return result;
  }

  static Element zeros() { return Element(Traits::kFields, 0); }

  void expectInvariants() {
    // Looks at every object of the frame, since the events of a loop may have changed `seen` and
    // `after` too. No loop may be running at this point, as a current node counts as a failure.
    for (Object* object : frame.objects()) EXPECT_TRUE(listInvariants(list(*object), false)) << object->name();
  }

  void add(Object& object, const Element& element) {
    frame.runAction(object, kAdd, values(element));
    expectInvariants();
  }
  void addAll(Object& object, const std::vector<Element>& all) {
    for (const Element& element : all) add(object, element);
  }
  void clear(Object& object) {
    frame.runAction(object, kClear);
    expectInvariants();
  }
  void loop(Object& object) {
    frame.runAction(object, kLoop);
    expectInvariants();
  }
  int32_t count(Object& object) { return frame.evaluateExpression(object, kCount); }
  Element current(Object& object) {
    Element result;
    for (int field = 1; field <= Traits::kFields; ++field) {
      result.push_back(frame.evaluateExpression(object, kCount + field));
    }
    return result;
  }

  void onLooping(Object& object, std::vector<ActionCall> actions) {
    frame.addEvent(Event{Trigger::onCondition(object, kOnLooping), std::move(actions)});
  }

  // Records every visit of a loop over `a` and checks the list there.
  LoopWatch watchLoops(LoopWatch::Forward forward) {
    return LoopWatch(
        frame,
        [this](RunObject* object) {
          // A loop over any object other than `a` fails here, so the tests must loop over `a`
          // alone while a watch is alive.
          EXPECT_EQ(object, a.record());
          const ListPayload<Node>& l = list(a);
          EXPECT_TRUE(listInvariants(l, true));
          EXPECT_NE(l.current, nullptr);
          if (l.current != nullptr) visited.push_back(Traits::fields(*l.current));
        },
        std::move(forward));
  }

  int generatedEvents() const {
    int n = 0;
    // Adds each comparison as 1 or 0.
    for (const ServiceCall& call : frame.serviceLog()) n += call.service == ServiceCall::Service::GenerateEvent;
    return n;
  }

  // The order of these members matters. The plug-in comes first and so goes last, as the frame's
  // objects need its code until they are destroyed. The heap is counted before any object exists,
  // which makes it the level to return to once all are gone.
  std::unique_ptr<simhost::Plugin> plugin = loadPlugin(Traits::kFile);
  const int heapAtStart = standin::liveHeapBlocks();
  Frame frame;
  Object& a = frame.createObject(*plugin, "A", 0, 0);
  Object& seen = frame.createObject(*plugin, "seen", 0, 0);    // what the events saw as current
  Object& after = frame.createObject(*plugin, "after", 0, 0);  // the same, later in the event
  std::vector<Element> visited;                                // current at each visit
  const std::vector<Element> samples = Traits::samples();
};

using CollectionTypes = ::testing::Types<Points, Rectangles>;
TYPED_TEST_SUITE(Collection, CollectionTypes);

TYPED_TEST(Collection, KeepsElementsInOrderWithDuplicatesAndClears) {
  for (size_t i = 0; i < this->samples.size(); ++i) {
    this->add(this->a, this->samples[i]);
    EXPECT_EQ(this->count(this->a), int32_t(i + 1));
    // The first i + 1 samples must be there in order. As samples 0 and 1 are equal, the second
    // round shows that a duplicate is kept.
    EXPECT_EQ(this->elements(this->a), std::vector<Element>(this->samples.begin(), this->samples.begin() + i + 1));
  }
  this->clear(this->a);
  EXPECT_EQ(this->count(this->a), 0);
  EXPECT_TRUE(this->elements(this->a).empty());
  // Clearing an empty list must do no harm, and the list must take elements afterwards.
  this->clear(this->a);
  this->add(this->a, this->samples[2]);
  EXPECT_EQ(this->elements(this->a), std::vector<Element>{this->samples[2]});
}

TYPED_TEST(Collection, HasNoCurrentElementOutsideALoop) {
  // No sample consists of zeros alone, so zeros in every field can only mean that there is no
  // current element.
  EXPECT_EQ(this->current(this->a), this->zeros());
  this->addAll(this->a, this->samples);
  EXPECT_EQ(this->current(this->a), this->zeros());
  this->loop(this->a);
  EXPECT_EQ(this->current(this->a), this->zeros());
}

TYPED_TEST(Collection, LoopRunsTheEventsOncePerElementWithItAsCurrent) {
  // An empty list must not raise a single event.
  this->loop(this->a);
  EXPECT_EQ(this->generatedEvents(), 0);

  this->addAll(this->a, this->samples);
  this->onLooping(this->a, {ActionCall{&this->seen, kAdd, this->currentOf(this->a)}});
  auto watch = this->watchLoops([](int) { return true; });
  // Leaves only the calls of the coming loop in the log.
  this->frame.clearServiceLog();
  this->loop(this->a);
  EXPECT_EQ(this->visited, this->samples);
  EXPECT_EQ(this->elements(this->seen), this->samples);
  EXPECT_EQ(this->elements(this->a), this->samples);
  EXPECT_EQ(this->generatedEvents(), int(this->samples.size()));
  for (const ServiceCall& call : this->frame.serviceLog()) {
    if (call.service != ServiceCall::Service::GenerateEvent) continue;
    EXPECT_EQ(call.object, "A");
    EXPECT_EQ(call.a, kOnLooping);
    // The frame holds one event on this condition, so each call must have run exactly that one.
    EXPECT_EQ(call.eventsRun, 1);
  }
}

// The loop reads each node's successor only after the node's events, so it
// runs for as long as they keep appending.
TYPED_TEST(Collection, ElementsAddedByTheEventsAreVisitedUntilTheEventsStopAdding) {
  constexpr int kAddingVisits = 5;
  this->add(this->a, this->samples[0]);
  this->onLooping(this->a, {ActionCall{&this->seen, kAdd, this->currentOf(this->a)},
                            ActionCall{&this->a, kAdd, this->countAndZeros(this->a)}});
  int forwarded = 0;
  // True for the first five visits and false for the sixth, whose events then add nothing, so the
  // loop ends. One element and five added ones make six visits, while `seen` receives only five.
  auto watch = this->watchLoops([&](int) { return forwarded++ < kAddingVisits; });
  this->loop(this->a);

  std::vector<Element> expected = {this->samples[0]};
  for (int n = 1; n <= kAddingVisits; ++n) {
    Element added = this->zeros();
    // At visit n the list holds n elements, and the count is read before the new node is appended,
    // so the added x is n.
    added[0] = n;
    expected.push_back(added);
  }
  EXPECT_EQ(this->elements(this->a), expected);
  EXPECT_EQ(this->visited, expected);
  EXPECT_EQ(this->elements(this->seen), std::vector<Element>(expected.begin(), expected.begin() + kAddingVisits));
}

// The events of the outer loop's visits start an inner loop over the same
// list; the inner loop's visits run no events.
TYPED_TEST(Collection, ANestedLoopVisitsAllAndTheOuterLoopGoesOnAfterItsNode) {
  const std::vector<Element> three(this->samples.begin(), this->samples.begin() + 3);
  this->addAll(this->a, three);
  this->onLooping(this->a, {ActionCall{&this->seen, kAdd, this->currentOf(this->a)}, ActionCall{&this->a, kLoop, {}},
                            ActionCall{&this->after, kAdd, this->currentOf(this->a)}});
  // Only the outermost visits reach the host. If inner visits ran the events as well, each would
  // start a further loop without end.
  auto watch = this->watchLoops([](int depth) { return depth == 1; });
  this->loop(this->a);

  std::vector<Element> expectedVisits;
  for (const Element& outer : three) {
    // Each outer visit is followed by a whole inner loop: 3 * (1 + 3) = 12 visits in all.
    expectedVisits.push_back(outer);
    expectedVisits.insert(expectedVisits.end(), three.begin(), three.end());
  }
  EXPECT_EQ(this->visited, expectedVisits);
  EXPECT_EQ(this->elements(this->seen), three);
  // The inner loop leaves no current element behind, so the rest of the outer event reads zeros.
  // The outer loop must therefore go on from its own node and not from the list's current one.
  EXPECT_EQ(this->elements(this->after), std::vector<Element>(3, this->zeros()));
  EXPECT_EQ(this->elements(this->a), three);
}

// Valgrind proves no freed node is read after the clear.
TYPED_TEST(Collection, AClearInsideTheLoopEndsItThoughTheListIsRefilled) {
  this->addAll(this->a, this->samples);
  const Element refill = this->samples[3];
  // The order of the actions is the point of the test: the element is read before the clear and
  // again after it, and the refill comes last. A loop that merely looked whether the list is empty
  // would go on into the new node.
  this->onLooping(this->a, {ActionCall{&this->seen, kAdd, this->currentOf(this->a)}, ActionCall{&this->a, kClear, {}},
                            ActionCall{&this->after, kAdd, this->currentOf(this->a)},
                            ActionCall{&this->a, kAdd, this->values(refill)}});
  auto watch = this->watchLoops([](int) { return true; });
  this->loop(this->a);
  EXPECT_EQ(this->visited, std::vector<Element>{this->samples[0]});
  EXPECT_EQ(this->elements(this->seen), std::vector<Element>{this->samples[0]});
  EXPECT_EQ(this->elements(this->after), std::vector<Element>{this->zeros()});
  // The refill stays in the list but, as `visited` shows, is not visited.
  EXPECT_EQ(this->elements(this->a), std::vector<Element>{refill});
}

// The inner loop's visit clears the list: both loops end.
TYPED_TEST(Collection, AClearInsideANestedLoopEndsTheOuterLoopToo) {
  this->addAll(this->a, this->samples);
  this->onLooping(this->a, {ActionCall{&this->seen, kAdd, this->currentOf(this->a)}, ActionCall{&this->a, kLoop, {}},
                            ActionCall{&this->after, kAdd, this->currentOf(this->a)}});
  auto clearRoutine = reinterpret_cast<ActionRoutine>(this->plugin->routine(AceKind::Action, kClear));
  auto watch = this->watchLoops([&](int depth) {
    // Clear reads no parameters, so the host need not know it runs.
    if (depth == 2) clearRoutine(this->a.record(), 0, 0);
    // The inner visit has just cleared the list and must run no events, which would start a third
    // loop.
    return depth == 1;
  });
  this->loop(this->a);
  // One outer and one inner visit, both at sample 0, then both loops end. The extra parentheses
  // keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(this->visited, (std::vector<Element>{this->samples[0], this->samples[0]}));
  EXPECT_EQ(this->elements(this->seen), std::vector<Element>{this->samples[0]});
  EXPECT_EQ(this->elements(this->after), std::vector<Element>{this->zeros()});
  EXPECT_TRUE(this->elements(this->a).empty());
}

TYPED_TEST(Collection, AFailedNodeAllocationLeavesTheListAsItWas) {
  KESTREL_NEEDS_WIN32_STANDIN();
  this->addAll(this->a, {this->samples[0], this->samples[2]});
  // A copy of the pointers and the count, not a reference, so that it keeps the state from before
  // the failure.
  const ListPayload<typename TypeParam::Node> before = this->list(this->a);
  const std::vector<Element> elementsBefore = this->elements(this->a);
  // With 0 allocations let through, the next one fails, which is that of the node.
  standin::failHeapAllocAfter(0);
  this->add(this->a, this->samples[3]);
  standin::resetHeapFailure();
  const auto& now = this->list(this->a);
  EXPECT_EQ(now.head, before.head);
  EXPECT_EQ(now.tail, before.tail);
  EXPECT_EQ(now.count, before.count);
  EXPECT_EQ(this->elements(this->a), elementsBefore);
  // Once memory is back the list must take elements again: 2 + 1 = 3.
  this->add(this->a, this->samples[3]);
  EXPECT_EQ(this->count(this->a), 3);
}

// Face detection appends nodes it allocated itself; the collection frees them.
TYPED_TEST(Collection, NodesAppendedFromOutsideComeFromTheProcessHeapAndAreFreed) {
  // `a`, `seen` and `after` exist already, so this level includes their readers but no nodes.
  const int heapEmpty = standin::liveHeapBlocks();
  this->add(this->a, this->samples[0]);
  // Here the test itself allocates the node and the plug-in frees it later, so both must use the
  // same heap. The node lands between two that the plug-in made.
  ASSERT_TRUE(appendNode(this->list(this->a), TypeParam::node(this->samples[2])));
  this->add(this->a, this->samples[3]);
  if (standin::kCountsLiveObjects) {
    EXPECT_EQ(standin::liveHeapBlocks(), heapEmpty + 3);
  }
  this->expectInvariants();
  EXPECT_EQ(this->count(this->a), 3);
  this->onLooping(this->a, {ActionCall{&this->seen, kAdd, this->currentOf(this->a)}});
  this->loop(this->a);
  EXPECT_EQ(this->elements(this->seen), (std::vector<Element>{this->samples[0], this->samples[2], this->samples[3]}));
  // The loop gave `seen` three nodes of its own, so both lists must be cleared to come back to
  // heapEmpty.
  this->clear(this->seen);
  this->clear(this->a);
  EXPECT_EQ(standin::liveHeapBlocks(), heapEmpty);

  Object& b = this->frame.createObject(*this->plugin, "B", 0, 0);
  ASSERT_TRUE(appendNode(this->list(b), TypeParam::node(this->samples[1])));
  this->add(b, this->samples[2]);
  // Destroying the object without a clear must free both nodes, the one from outside included,
  // along with its reader.
  this->frame.destroyObject(b);
  EXPECT_EQ(standin::liveHeapBlocks(), heapEmpty);
  this->frame.destroyAll();
  // Lower than heapEmpty where blocks are counted, since the readers of the fixture's three
  // objects are now gone as well.
  EXPECT_EQ(standin::liveHeapBlocks(), this->heapAtStart);
}

}  // namespace
}  // namespace kestrel::testing
