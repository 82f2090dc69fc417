// The parameter services: what a routine gets, in which order, for which code.
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Service = ServiceCall::Service;

// The journal's line of the routine that ran last.
std::string lastLine(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.back(); }

// Two objects of one plug-in: A is logged as #1 and B as #2. The journal is cleared after their
// creation, so tests see just what their own routines log.
class ParameterTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    a = &create("A");
    b = &create("B");
    clearJournal();
  }
  Object* a = nullptr;
  Object* b = nullptr;
};

TEST_F(ParameterTest, HandsOutEachParameterOnceInOrderForItsCode) {
  frame->runAction(*a, 0, {3, 2.5f, 0x00112233u, "hello", *b});
  EXPECT_THAT(journal(), ElementsAre("A0 #1 int=3 float=2.5 colour=0x00112233 text=hello object=#2"));

  std::vector<int32_t> codes;
  for (const ServiceCall& call : frame->serviceLog()) {
    EXPECT_EQ(call.service, Service::GetParameter);
    EXPECT_EQ(call.object, "A");
    EXPECT_EQ(call.depth, 1);
    codes.push_back(call.a);
  }
  // The codes the routine asked with, in order: 0 for the integer and again for the colour, 2 for
  // the float, and -1 for both the text and the object.
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 2, 0, -1, -1}));
}

// One value handed to one action of A, and the journal line that shows what the routine read. The
// label doubles as the test's name, so it holds letters alone and must be unique.
struct Conversion {
  const char* label;
  int action;
  Value given;
  const char* expected;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const Conversion& value, std::ostream* out) { *out << value.label; }

class ParameterConversionTest : public ParameterTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(ParameterConversionTest, ConvertsTheValueToWhatTheRoutineAsks) {
  // Sets B's counter to 41, the value that expression 0 gives in the table; the journal is then
  // cleared of this line.
  frame->runAction(*b, 2, {41});
  clearJournal();
  const Conversion& conversion = GetParam();
  std::vector<Value> parameters{conversion.given};
  // The table's expression calls name no object: they are B's.
  if (const auto* call = std::get_if<ExpressionCall>(&parameters[0].variant())) {
    // The table is built before the fixture makes its objects, so its calls carry nullptr; number
    // and parameters are kept and B is filled in.
    parameters[0] = Value::call(*b, call->number, call->parameters);
  }
  frame->runAction(*a, conversion.action, parameters);
  EXPECT_EQ(lastLine(journal()), conversion.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParameterConversionTest,
    ::testing::Values(
        Conversion{"IntegerReadAsFloat", 5, Value(7), "A5 #1 float=7"},
        Conversion{"FloatReadAsFloat", 5, Value(-0.25f), "A5 #1 float=-0.25"},
        Conversion{"FloatTruncatedForAnInteger", 2, Value(2.75f), "A2 #1 counter=2"},
        Conversion{"NegativeFloatTruncatedTowardZero", 2, Value(-2.75f), "A2 #1 counter=-2"},
        Conversion{"HugeFloatSaturates", 2, Value(1e20f), "A2 #1 counter=2147483647"},
        Conversion{"ExpressionReadAsInteger", 2, Value(ExpressionCall{nullptr, 0, {}}), "A2 #1 counter=41"},
        Conversion{"ExpressionReadAsFloat", 5, Value(ExpressionCall{nullptr, 1, {2, 3}}), "A5 #1 float=5"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParameterTest, EvaluatesAnExpressionCallOnlyWhenTheParameterIsRead) {
  frame->runAction(*b, 2, {9});
  clearJournal();
  frame->runAction(*a, 4, {Value::call(*b, 0)});
  // E0 stands between the two lines of A4: the call was not evaluated when the action was started
  // but at the moment the routine read it.
  EXPECT_THAT(journal(), ElementsAre("A4 #1 before", "E0 #2", "A4 #1 after value=9"));
}

TEST_F(ParameterTest, ExpressionsReadFirstThenNextWithTheirKinds) {
  EXPECT_EQ(frame->evaluateExpression(*a, 1, {4, 5}), 9);
  ASSERT_EQ(frame->serviceLog().size(), 2u);
  EXPECT_EQ(frame->serviceLog()[0].service, Service::FirstExpressionParameter);
  EXPECT_EQ(frame->serviceLog()[1].service, Service::NextExpressionParameter);
  // For these two services b is the kind asked for: 0 for an integer here, 1 for a text and 2 for
  // a float below.
  EXPECT_EQ(frame->serviceLog()[1].b, 0);

  EXPECT_EQ(frame->evaluateExpression(*a, 2, {"four"}), 4);
  EXPECT_EQ(frame->serviceLog().back().b, 1);
  EXPECT_EQ(frame->evaluateExpression(*a, 3, {1.5}), 15);
  EXPECT_EQ(frame->serviceLog().back().b, 2);
}

TEST_F(ParameterTest, NestedEvaluationsReadTheirOwnParameters) {
  const int32_t result =
      frame->evaluateExpression(*a, 1,
                                {Value::call(*b, 1, {1, 2}), Value::call(*b, 1, {10, Value::call(*a, 1, {5, 15})})});
  // B gives 1 + 2 = 3 and 10 + (5 + 15) = 30, and A adds them to 33. An inner call reaches the
  // journal before the one that needs its result.
  EXPECT_EQ(result, 33);
  EXPECT_THAT(journal(), ElementsAre("E1 #2 1+2", "E1 #1 5+15", "E1 #2 10+20", "E1 #1 3+30"));
  std::vector<int> depths;
  for (const ServiceCall& call : frame->serviceLog()) depths.push_back(call.depth);
  // A read is logged before the value it asks for is evaluated: A's first read (1), B's two (2,
  // 2), A's second (1), B's two (2, 2), then the two of the innermost call (3, 3).
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 2, 1, 2, 2, 3, 3}));
}

// A call whose parameters do not fit what the routine reads, and a part of the error it has to
// raise. The messages count parameters from 0.
struct Misread {
  const char* label;
  int action;
  std::vector<Value> given;
  const char* expected;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const Misread& value, std::ostream* out) { *out << value.label; }

class ParameterMisreadTest : public ParameterTest, public ::testing::WithParamInterface<Misread> {};

TEST_P(ParameterMisreadTest, FailsAfterTheRoutineReturnsAndTheFrameGoesOn) {
  const Misread& misread = GetParam();
  try {
    frame->runAction(*a, misread.action, misread.given);
    FAIL() << "no failure";
  } catch (const HostError& error) {
    EXPECT_THAT(error.what(), HasSubstr(misread.expected));
  }
  frame->runAction(*a, 2, {5});
  EXPECT_EQ(lastLine(journal()), "A2 #1 counter=5");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ParameterMisreadTest,
    ::testing::Values(
        Misread{"ReadsOneItWasNotGiven",
                7,
                {},
                "action 7 of 'A' (" KESTREL_TEST_PLUGIN ") read parameter 0 but was given 0"},
        Misread{"TextForAnInteger", 2, {"seven"}, "read parameter 0 as an integer but was given text \"seven\""},
        Misread{
            "IntegerForText", 0, {1, 2, 3, 4, 5}, "read parameter 3 as a text or an object but was given integer 4"},
        Misread{"TooFew", 0, {1, 2.5}, "read parameter 2 but was given 2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParameterTest, AnObjectParameterMustStillBeInTheFrame) {
  Object& c = create("C");
  // The values are made while C is still there and used after it is gone, so the host has to look
  // C up in the frame rather than rely on the value.
  std::vector<Value> parameters{1, 2, 3, "x", c};
  frame->destroyObject(c);
  try {
    frame->runAction(*a, 0, parameters);
    FAIL();
  } catch (const HostError& error) {
    EXPECT_THAT(error.what(), HasSubstr("parameter 4 names an object that is not in this frame"));
  }
}

TEST_F(ParameterTest, RefusesNumbersThePluginDoesNotRegister) {
  EXPECT_THROW(frame->runAction(*a, 10), HostError);
  // Conditions are numbered 0 to 2, so 3 is the first one past the end; the empty journal shows
  // that no routine was entered.
  EXPECT_THROW(frame->evaluateCondition(*a, 3), HostError);
  EXPECT_THROW(frame->evaluateExpression(*a, -1), HostError);
  EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace kestrel::simhost::testing
