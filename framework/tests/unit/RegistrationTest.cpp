// Registration order and list growth, on records registered by this test
// program itself (the framework's lists are per module).
#include <gtest/gtest.h>

#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::testing {
namespace {

// The tests compare only the addresses of these routines and never call them.
int32_t KESTREL_STDCALL firstAction(RunObject*, int32_t, int32_t) { return 0; }
int32_t KESTREL_STDCALL secondAction(RunObject*, int32_t, int32_t) { return 0; }
int32_t KESTREL_STDCALL anExpression(RunObject*, int32_t) { return 0; }

// Eleven actions: the fourth push grows the list to 10, the eleventh to 31.
ActionDef a0(firstAction, 0, "first", {{ParamExpression, "X pos"}, {ParamColour, "Colour"}});
// Covers a record without parameters and with a nonzero value.
ActionDef a1(secondAction, 7, "second", {});
// The records up to a10 only fill the list. Objects in one source file are initialised in order of
// definition, so moving a line here changes the numbers checked below.
ActionDef a2(doNothing, 0, "2", {});
ActionDef a3(doNothing, 0, "3", {});
ActionDef a4(doNothing, 0, "4", {});
ActionDef a5(doNothing, 0, "5", {});
ActionDef a6(doNothing, 0, "6", {});
ActionDef a7(doNothing, 0, "7", {});
ActionDef a8(doNothing, 0, "8", {});
ActionDef a9(doNothing, 0, "9", {});
ActionDef a10(doNothing, 0, "10", {});
// Four expressions: capacity 10.
ExpressionDef e0(anExpression, 0, "e0(", {});
ExpressionDef e1(anExpression, 0, "e1(", {});
ExpressionDef e2(anExpression, 0, "e2(", {});
ExpressionDef e3(anExpression, 0, "e3(", {{ParamString, "Text"}});

TEST(Registration, NumbersFollowRegistrationOrderPerKind) {
  // Stops the test at a wrong count, since the numbers checked next rest on it.
  ASSERT_EQ(aceCount(AceKind::Action), 11u);
  EXPECT_EQ(aceRecord(AceKind::Action, 0), &a0);
  EXPECT_EQ(aceRecord(AceKind::Action, 1), &a1);
  EXPECT_EQ(aceRecord(AceKind::Action, 10), &a10);
  EXPECT_EQ(aceRecord(AceKind::Expression, 0), &e0);
  EXPECT_EQ(aceRecord(AceKind::Expression, 3), &e3);
  EXPECT_EQ(aceCount(AceKind::Condition), 0u);
  // With eleven records the last number is 10, so 11 is the first past the end. That, a negative
  // number and any number in an empty list must give null rather than read outside the list.
  EXPECT_EQ(aceRecord(AceKind::Action, 11), nullptr);
  EXPECT_EQ(aceRecord(AceKind::Action, -1), nullptr);
  EXPECT_EQ(aceRecord(AceKind::Condition, 0), nullptr);
}

TEST(Registration, ListsGrowAtTheFourthAndEleventhRecord) {
  // Each growth takes three times the old capacity plus one: 3 becomes 10, then 10 becomes 31. The
  // conditions list, with no records, still shows the starting 3.
  EXPECT_EQ(aceTables().actions.capacity, 31u);
  EXPECT_EQ(aceTables().expressions.capacity, 10u);
  EXPECT_EQ(aceTables().conditions.capacity, 3u);
}

TEST(Registration, RecordCopiesItsParametersAndSetsOnlyItsOwnRoutine) {
  EXPECT_EQ(a0.types.count, 2u);
  // Here and for a1 the capacity is one more than the parameter count: 3 for two parameters, 1 for
  // none.
  EXPECT_EQ(a0.types.capacity, 3u);
  EXPECT_EQ(a0.types[0], ParamExpression);
  EXPECT_EQ(a0.types[1], ParamColour);
  EXPECT_STREQ(a0.titles[0], "X pos");
  EXPECT_STREQ(a0.titles[1], "Colour");
  EXPECT_EQ(a0.actionRoutine, &firstAction);
  // An action record leaves the routines of the other two kinds null, as e3 does with its action
  // routine below.
  EXPECT_EQ(a0.conditionRoutine, nullptr);
  EXPECT_EQ(a0.expressionRoutine, nullptr);
  EXPECT_STREQ(a0.displayText, "first");

  EXPECT_EQ(a1.value, 7);
  EXPECT_EQ(a1.parameterCount(), 0u);
  EXPECT_EQ(a1.types.capacity, 1u);
  EXPECT_EQ(a1.titles.capacity, 1u);

  EXPECT_EQ(e3.expressionRoutine, &anExpression);
  EXPECT_EQ(e3.actionRoutine, nullptr);
  EXPECT_EQ(e3.types[0], ParamString);
}

}  // namespace
}  // namespace kestrel::testing
