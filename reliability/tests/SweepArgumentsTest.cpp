// The sweep's command line: every value an option's range holds is taken as
// written, and anything else is refused with a message that names the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Arguments.h"

namespace kestrel::testing {
namespace {

using reliability::parseSweepArguments;
using reliability::SweepArguments;

// Stands in for the argv of main: the program's name goes in first, so the rows below list only
// what follows it. The vector comes by value, so the insertion leaves the table's row as it was.
// No null pointer follows the last entry, so the parser has to go by the count.
SweepArguments parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "kestrel-sweep");
  return parseSweepArguments(int(arguments.size()), arguments.data());
}

TEST(SweepArguments, TakesEveryValueInRange) {
  struct Case {
    std::vector<const char*> arguments;
    uint32_t seed;
    int rounds, caseSeconds;
  };
  // An option a row leaves out checks its default: seed 1, 2 rounds, 120 seconds. The seeds above
  // 2147483647 fit uint32_t but not int, so a parser that went through int would fail here.
  const Case cases[] = {
      {{}, 1, 2, 120},
      {{"--seed", "4000000000"}, 4000000000u, 2, 120},
      {{"--seed", "4294967295"}, 4294967295u, 2, 120},
      {{"--seed", "0", "--rounds", "0"}, 0, 0, 120},
      {{"--seed", "2147483648", "--rounds", "2147483647", "--case-seconds", "2147483647"},
       2147483648u,
       2147483647,
       2147483647},
      {{"--case-seconds", "1", "--seed", "007"}, 7, 2, 1},
  };
  for (const Case& c : cases) {
    const SweepArguments parsed = parse(c.arguments);
    // Names the row in a failure's message. It reads two entries, so a row that is not empty must
    // hold at least an option and its value.
    SCOPED_TRACE(c.arguments.empty() ? "none" : std::string(c.arguments[0]) + " " + c.arguments[1]);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.seed, c.seed);
    EXPECT_EQ(parsed.options.rounds, c.rounds);
    EXPECT_EQ(parsed.options.caseSeconds, c.caseSeconds);
  }
}

TEST(SweepArguments, RefusesWhatItsValueCannotHoldAndSaysWhy) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  // The first row is one past the largest uint32_t, the second too long for 64 bits. The sign, the
  // leading space and the trailing letter are there because the strtoul family would let them
  // through. An option in last place has no value to read, which gets a message of its own.
  const Case cases[] = {
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not \"4294967296\""},
      {{"--seed", "99999999999999999999999"},
       "--seed takes a whole number from 0 to 4294967295, not \"99999999999999999999999\""},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not \"-1\""},
      {{"--seed", "+5"}, "--seed takes a whole number from 0 to 4294967295, not \"+5\""},
      {{"--seed", " 5"}, "--seed takes a whole number from 0 to 4294967295, not \" 5\""},
      {{"--seed", "12x"}, "--seed takes a whole number from 0 to 4294967295, not \"12x\""},
      {{"--seed", ""}, "--seed takes a whole number from 0 to 4294967295, not \"\""},
      {{"--rounds", "2147483648"}, "--rounds takes a whole number from 0 to 2147483647, not \"2147483648\""},
      {{"--case-seconds", "0"}, "--case-seconds takes a whole number from 1 to 2147483647, not \"0\""},
      {{"--rounds", "1", "--seed"}, "--seed needs a value"},
      {{"--only"}, "--only needs a value"},
      {{"--speed", "1"}, "unknown option \"--speed\""},
      {{"image actions"}, "unknown option \"image actions\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.arguments).error, c.error);
  }
}

TEST(SweepArguments, OnlyMayBeGivenMoreThanOnce) {
  // Another option stands between the two, so the test also shows that the values add up, in the
  // order given, across what separates them.
  const SweepArguments parsed = parse({"--only", "image actions", "--seed", "3", "--only", "random round"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.only, (std::vector<std::string>{"image actions", "random round"}));
  EXPECT_EQ(parsed.options.seed, 3u);
}

}  // namespace
}  // namespace kestrel::testing
