// The names a frame file may call a routine by: display string, menu text and
// menu path, as the plug-in gives them.
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AceNamesTest, GivesEachNumberItsDisplayStringAndTheMenuItemsThatChooseIt) {
  std::unique_ptr<Plugin> plugin = Plugin::load(KESTREL_TEST_PLUGIN);
  const std::vector<AceName> actions = aceNames(*plugin, AceKind::Action);
  ASSERT_EQ(actions.size(), 10u);
  EXPECT_EQ(actions[0].display, "Read %0, %1, %2, %3 and %4");
  ASSERT_EQ(actions[0].places.size(), 1u);
  EXPECT_EQ(actions[0].places[0].text, "Read all");
  EXPECT_EQ(actions[0].places[0].path, "Reading > Read all");
  // Not in the menu.
  EXPECT_THAT(actions[9].places, IsEmpty());
  const std::vector<AceName> conditions = aceNames(*plugin, AceKind::Condition);
  ASSERT_EQ(conditions.size(), 3u);
  EXPECT_EQ(conditions[2].places[0].path, "Counter > Counter equals");
}

struct NamingCase {
  const char* label;
  const char* name;
  std::vector<int> numbers;
};

void PrintTo(const NamingCase& value, std::ostream* out) { *out << value.label; }

class NumbersNamedTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NumbersNamedTest, MatchesTheNameExactlyAndEachNumberOnce) {
  const std::vector<AceName> names{
      {0, "Draw rectangle (%2, %3) at %0, %1", {{"Draw rectangle", "Drawing > Draw rectangle"}}},
      {1, "Clear", {{"Clear", "Clear"}, {"Clear", "Again > Clear"}}},
      {2, "Wipe", {{"Clear all", "Clear all"}}},
      {3, "Clear all", {}},
  };
  EXPECT_EQ(numbersNamed(names, GetParam().name), GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(Names, NumbersNamedTest,
                         ::testing::Values(NamingCase{"DisplayString", "Draw rectangle (%2, %3) at %0, %1", {0}},
                                           NamingCase{"MenuText", "Draw rectangle", {0}},
                                           NamingCase{"MenuPath", "Drawing > Draw rectangle", {0}},
                                           NamingCase{"TwoItemsOfOneNumber", "Clear", {1}},
                                           NamingCase{"MenuTextOfOneDisplayStringOfAnother", "Clear all", {2, 3}},
                                           NamingCase{"OtherCase", "draw rectangle", {}},
                                           NamingCase{"PartOfAName", "Draw", {}},
                                           NamingCase{"SubMenuOnly", "Drawing", {}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kestrel::simhost::testing
