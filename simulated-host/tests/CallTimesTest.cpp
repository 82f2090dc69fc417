// Timing of the plug-ins' code: every export and routine the host calls,
// nested calls counted apart.
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::Contains;
using ::testing::Field;

using Entries = std::vector<CallTimes::Entry>;

// Exports carry a name, so an empty exportName marks a routine. The pointer returned leads into
// entries, which must outlive it.
const CallTimes::Entry* routine(const Entries& entries, AceKind kind, int number) {
  for (const CallTimes::Entry& entry : entries) {
    if (entry.exportName.empty() && entry.kind == kind && entry.number == number) return &entry;
  }
  return nullptr;
}

const CallTimes::Entry* exported(const Entries& entries, const std::string& name) {
  for (const CallTimes::Entry& entry : entries) {
    if (entry.exportName == name) return &entry;
  }
  return nullptr;
}

// A missing entry counts as 0 calls, so an expectation fails with a number instead of
// dereferencing null.
unsigned long callsOf(const CallTimes::Entry* entry) { return entry != nullptr ? entry->calls : 0; }

class CallTimesTest : public HostTest {};

TEST_F(CallTimesTest, CountsEveryRoutineAndExportByPluginAndName) {
  Object& a = create("A");
  Object& b = create("B");
  // Each time A's condition 1 holds, B's action 2 runs with the value of A's expression 0 as its
  // parameter.
  frame->addEvent({Trigger::onCondition(a, 1), {{&b, 2, {Value::call(a, 0)}}}});
  // Recording starts here, after the objects are made, so their creation is not counted.
  CallTimes times;
  // The parameter 3 makes action 1 generate condition 1 three times: one call of the action, three
  // each of the condition, the expression and B's action.
  frame->runAction(a, 1, {3});
  frame->runLoop();

  const Entries entries = times.entries();
  const CallTimes::Entry* loop = routine(entries, AceKind::Action, 1);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->plugin, plugin->fileName());
  EXPECT_EQ(loop->calls, 1u);
  EXPECT_EQ(callsOf(routine(entries, AceKind::Condition, 1)), 3u);
  EXPECT_EQ(callsOf(routine(entries, AceKind::Expression, 0)), 3u);
  EXPECT_EQ(callsOf(routine(entries, AceKind::Action, 2)), 3u);
  // One loop handles and displays each of the two objects once.
  EXPECT_EQ(callsOf(exported(entries, "HandleRunObject")), 2u);
  EXPECT_EQ(callsOf(exported(entries, "DisplayRunObject")), 2u);
}

TEST_F(CallTimesTest, TheOwnTimeOfACallLeavesOutTheCallsItMakes) {
  Object& a = create("A");
  Object& b = create("B");
  frame->addEvent({Trigger::onCondition(a, 1), {{&b, 2, {Value::call(a, 0)}}}});
  CallTimes times;
  frame->runAction(a, 1, {50});

  const Entries entries = times.entries();
  for (const CallTimes::Entry& entry : entries) {
    EXPECT_LE(entry.ownSeconds, entry.seconds) << entry.number;
    EXPECT_GE(entry.ownSeconds, 0) << entry.number;
  }
  // The loop calls the condition and B's action; the action reads A's expression.
  const CallTimes::Entry* loop = routine(entries, AceKind::Action, 1);
  const CallTimes::Entry* condition = routine(entries, AceKind::Condition, 1);
  const CallTimes::Entry* action = routine(entries, AceKind::Action, 2);
  const CallTimes::Entry* expression = routine(entries, AceKind::Expression, 0);
  ASSERT_TRUE(loop && condition && action && expression);
  // Only direct calls are subtracted. The expression runs inside B's action, so its time is
  // already part of action->seconds.
  EXPECT_NEAR(loop->ownSeconds, loop->seconds - condition->seconds - action->seconds, 1e-9);
  EXPECT_NEAR(action->ownSeconds, action->seconds - expression->seconds, 1e-9);
  double own = 0;
  for (const CallTimes::Entry& entry : entries) own += entry.ownSeconds;
  EXPECT_NEAR(times.ownSecondsOfAll(), own, 1e-12);
  // Every timed call ran inside the one call of action 1, so the own times add up to its total.
  // With totals of 10 for the loop, 2 for the condition, 5 for the action and 1 for the
  // expression, the own times are 3 + 2 + 4 + 1 = 10.
  EXPECT_NEAR(times.ownSecondsOfAll(), loop->seconds, 1e-9);
}

TEST_F(CallTimesTest, ListsTheCostliestOwnTimeFirst) {
  Object& a = create("A");
  CallTimes times;
  for (int i = 0; i < 20; ++i) frame->runAction(a, 2, {i});
  frame->runLoop();
  const Entries entries = times.entries();
  // Action 2, HandleRunObject and DisplayRunObject at least, so the order below has pairs to
  // compare.
  ASSERT_GE(entries.size(), 3u);
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i - 1].ownSeconds, entries[i].ownSeconds);
  EXPECT_THAT(entries, Contains(Field(&CallTimes::Entry::exportName, "HandleRunObject")));
}

TEST_F(CallTimesTest, NothingIsTimedWhenNoneRecordsAndOneRecordsAtATime) {
  Object& a = create("A");
  frame->runAction(a, 2, {1});
  CallTimes times;
  EXPECT_TRUE(times.entries().empty());
  // A second recorder is refused while the first lives, and the refusal leaves the first one
  // recording, as the next run shows.
  EXPECT_THROW(CallTimes(), HostError);
  frame->runAction(a, 2, {1});
  // Only action 2 since the recorder was made; the run before it left no entry.
  EXPECT_EQ(times.entries().size(), 1u);
}

TEST_F(HostTest, AFrameWithoutItsServiceLogStillRunsItsEvents) {
  Object& a = create("A");
  Object& b = create("B");
  frame->addEvent({Trigger::onCondition(a, 1), {{&b, 2, {Value::call(a, 0)}}}});
  frame->keepServiceLog(false);
  clearJournal();
  frame->runAction(a, 1, {2});
  // With the log off, the journal is what shows that the event's action still ran.
  EXPECT_TRUE(frame->serviceLog().empty());
  EXPECT_THAT(journal(), ::testing::Contains("A2 #2 counter=1"));
  frame->keepServiceLog(true);
  frame->runAction(a, 1, {1});
  EXPECT_FALSE(frame->serviceLog().empty());
}

}  // namespace
}  // namespace kestrel::simhost::testing
