// The reader against a RunHeader of the test's own, whose services record
// how they are called.
#include "kestrel/ParamReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrel/Routines.h"
#include "kestrel/host/Exports.h"
#include "kestrel/host/RunHeader.h"

namespace kestrel::testing {
namespace {

// Holds the two integers in the order the service received them, so their meaning depends on the
// service: the kind code comes first for "parameter" but second for "first" and "next".
struct Call {
  std::string service;
  int32_t a;
  int32_t b;
  bool operator==(const Call& other) const { return service == other.service && a == other.a && b == other.b; }
};

// Global because the services are plain function pointers and cannot carry a fixture. SetUp clears
// this log but leaves nextResult alone, so a test that checks a value returned by recordParameter
// sets it first.
std::vector<Call> calls;
int32_t nextResult = 0;

int32_t KESTREL_STDCALL recordParameter(RunObject*, int32_t a, int32_t b) {
  calls.push_back({"parameter", a, b});
  return nextResult;
}
int32_t KESTREL_STDCALL recordFirst(RunObject*, int32_t a, int32_t b) {
  calls.push_back({"first", a, b});
  return 100 + int32_t(calls.size());
}
int32_t KESTREL_STDCALL recordNext(RunObject*, int32_t a, int32_t b) {
  calls.push_back({"next", a, b});
  return 100 + int32_t(calls.size());
}

// The parameter service returns a 32-bit integer even for a float, so the test hands over the
// float's bit pattern; 0.5f travels as 0x3F000000, not as 0. Copying the bytes avoids an aliasing
// violation.
int32_t floatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

class ParamReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    header.getParameter = recordParameter;
    header.firstExpressionParameter = recordFirst;
    header.nextExpressionParameter = recordNext;
    object.runHeader = &header;
    reader.owner = &object;
    reader.routine = firstExpressionParameter;
    object.paramReader = &reader;
  }

  // These three point at one another once SetUp has run. GoogleTest builds a new fixture for each
  // test, so changes to them do not carry over.
  RunHeader header{};
  RunObject object{};
  ParamReader reader{};
};

TEST_F(ParamReaderTest, KindsPassTheirServiceCodes) {
  nextResult = 42;
  EXPECT_EQ(reader.read(ParameterRead::Integer), 42);
  EXPECT_EQ(reader.read(ParameterRead::Address), 42);
  EXPECT_EQ(reader.read(ParameterRead(7)), 42);  // unknown kinds read as text
  EXPECT_EQ(calls, (std::vector<Call>{{"parameter", 0, 0}, {"parameter", -1, 0}, {"parameter", -1, 0}}));
}

TEST_F(ParamReaderTest, FloatingReadsTruncateTowardZero) {
  struct Case {
    float value;
    int32_t expected;
  };
  // Both signs are needed to tell truncation from flooring, which would turn -2.9 into -3. 1e10
  // exceeds the int32_t maximum of 2147483647, where a plain cast is undefined, so the reader must
  // clamp; NaN must give 0.
  const Case cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {0.5f, 0},
      {-0.5f, 0},
      {1e10f, std::numeric_limits<int32_t>::max()},
      {-1e10f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    nextResult = floatBits(c.value);
    EXPECT_EQ(reader.read(ParameterRead::Float), c.expected) << c.value;
  }
  EXPECT_EQ(calls.front(), (Call{"parameter", 2, 0}));
}

// An expression that reads three parameters, as the routine table calls it.
int32_t sumOfThree(RunObject&, ParamReader& reader) {
  return reader.readExpressionParameter(ParameterRead::Integer, 5) +
         reader.readExpressionParameter(ParameterRead::Integer, 6) +
         reader.readExpressionParameter(ParameterRead::Address, 7);
}

TEST_F(ParamReaderTest, EachEvaluationStartsAtTheFirstParameterService) {
  ExpressionRoutine routine = expression<sumOfThree>;
  // Both calls share one reader. If the first evaluation's move to the "next" service persisted,
  // the fourth record would be "next" instead of "first".
  routine(&object, 0);
  routine(&object, 0);
  // The services take (extra, kind).
  const std::vector<Call> expected = {
      {"first", 5, 0}, {"next", 6, 0}, {"next", 7, 1}, {"first", 5, 0}, {"next", 6, 0}, {"next", 7, 1},
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(ParamReaderTest, RoutinesOfAnObjectWithoutReaderDoNothing) {
  object.paramReader = nullptr;
  // The recorders return more than 100, so a result of 0 with an empty log shows that sumOfThree's
  // reads never ran.
  EXPECT_EQ(expression<sumOfThree>(&object, 0), 0);
  EXPECT_TRUE(calls.empty());
}

int32_t throwingExpression(RunObject&, ParamReader&) { throw std::runtime_error("from below"); }
void throwingAction(RunObject& object, ParamReader&) {
  // Set before the throw, so the test can tell that the body ran and that its earlier effects
  // survive the exception.
  object.redraw = 1;
  throw std::bad_alloc();
}

TEST_F(ParamReaderTest, ExceptionsStopAtTheRoutine) {
  EXPECT_EQ(expression<throwingExpression>(&object, 0), 0);
  EXPECT_EQ(action<throwingAction>(&object, 0, 0), 0);
  EXPECT_EQ(object.redraw, 1);
}

}  // namespace
}  // namespace kestrel::testing
