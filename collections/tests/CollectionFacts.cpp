/*
 * Holds the expected self-description of the point and the rectangle collection for the tests to
 * compare with. Each table is built on the first call and kept for the rest of the run, so the
 * references and pointers handed out stay valid. The menu and count lookups pick the field that
 * belongs to a kind, which lets a test loop over the kinds.
 */
#include "CollectionFacts.h"

#include "kestrel/host/FourCC.h"

namespace kestrel::testing {

// The facts are written out, not taken from the plug-ins' own declarations
// (Identifiers.h, AceInfo.h), so that a change there shows here. Both
// collections share the identifier; their kinds tell them apart.
constexpr uint32_t kCollectionsIdentifier = 0x4B535450;
constexpr int16_t kExpressionParameter = 22;

// The switch has no default, so a compiler can warn when a kind is added. The expression case
// leaves it by break, which gives the function a return on every path.
const std::string& CollectionFacts::menu(AceKind of) const {
  switch (of) {
    case AceKind::Condition:
      return conditionMenu;
    case AceKind::Action:
      return actionMenu;
    case AceKind::Expression:
      break;
  }
  return expressionMenu;
}

int16_t CollectionFacts::count(AceKind of) const {
  switch (of) {
    case AceKind::Condition:
      return conditions;
    case AceKind::Action:
      return actions;
    case AceKind::Expression:
      break;
  }
  return expressions;
}

const CollectionFacts& pointsFacts() {
  // Keeps the entries below short. The one for "Add point" reads: menu id 25010, string id 25010,
  // code 1, flags 0, 2 parameters, their two types, then their title ids 25011 and 25012. Five
  // leading words and two per parameter make 5 + 2 * 2 = 9.
  constexpr int16_t P = kExpressionParameter;
  static const CollectionFacts facts{
      "kestrel-points.mfx",
      "Kestrel-Collection of 2D points",
      "Collection of 2D points for use as parameter and return value",
      kCollectionsIdentifier,
      fourCC("kpts"),
      360,
      1,
      3,
      3,
      "item 26000 \"On looping through points (once per point)\"\n",
      "item 25000 \"Clear\"\n"
      "item 25010 \"Add point\"\n"
      "item 25020 \"Loop through all points\"\n",
      "item 27000 \"Number of points\"\n"
      "popup \"On looping\"\n"
      "  item 27010 \"Get X of current point\"\n"
      "  item 27020 \"Get Y of current point\"\n",
      {
          {AceKind::Condition, 0, {26000, 26000, 0, 0, 0}, "%o : On looping through points", {}},
          {AceKind::Action, 0, {25000, 25000, 0, 0, 0}, "Clear", {}},
          {AceKind::Action,
           1,
           {25010, 25010, 1, 0, 2, P, P, 25011, 25012},
           "Add point (%0, %1) to collection",
           {"X position of point", "Y position of point"}},
          {AceKind::Action, 2, {25020, 25020, 2, 0, 0}, "Loop through all points", {}},
          {AceKind::Expression, 0, {27000, 27000, 0, 0, 0}, "Get number of points(", {}},
          {AceKind::Expression, 1, {27010, 27010, 1, 0, 0}, "Get X of current looped point(", {}},
          {AceKind::Expression, 2, {27020, 27020, 2, 0, 0}, "Get Y of current looped point(", {}},
      },
  };
  return facts;
}

const CollectionFacts& rectanglesFacts() {
  // With four parameters the entry for "Add rectangle" has 5 + 2 * 4 = 13 words, its title ids
  // running from 25011 to 25014.
  constexpr int16_t P = kExpressionParameter;
  static const CollectionFacts facts{
      "kestrel-rectangles.mfx",
      "Kestrel-Collection of 2D rectangles",
      "Collection of 2D rectangles for use as parameter and return value",
      kCollectionsIdentifier,
      fourCC("krct"),
      360,
      1,
      3,
      5,
      "item 26000 \"On looping through rectangles (once per rectangle)\"\n",
      "item 25000 \"Clear\"\n"
      "item 25010 \"Add rectangle\"\n"
      "item 25020 \"Loop through all rectangles\"\n",
      "item 27000 \"Number of rectangles\"\n"
      "popup \"On looping\"\n"
      "  item 27010 \"Get X of current rectangle\"\n"
      "  item 27020 \"Get Y of current rectangle\"\n"
      "  item 27030 \"Get width of current rectangle\"\n"
      "  item 27040 \"Get height of current rectangle\"\n",
      {
          {AceKind::Condition, 0, {26000, 26000, 0, 0, 0}, "%o : On looping through rectangles", {}},
          {AceKind::Action, 0, {25000, 25000, 0, 0, 0}, "Clear", {}},
          {AceKind::Action,
           1,
           {25010, 25010, 1, 0, 4, P, P, P, P, 25011, 25012, 25013, 25014},
           "Add rectangle (%0, %1, %2, %3) to collection",
           {"X position of rectangle", "Y position of rectangle", "Width of rectangle", "Height of rectangle"}},
          {AceKind::Action, 2, {25020, 25020, 2, 0, 0}, "Loop through all rectangles", {}},
          {AceKind::Expression, 0, {27000, 27000, 0, 0, 0}, "Get number of rectangles(", {}},
          {AceKind::Expression, 1, {27010, 27010, 1, 0, 0}, "Get X of current looped rectangle(", {}},
          {AceKind::Expression, 2, {27020, 27020, 2, 0, 0}, "Get Y of current looped rectangle(", {}},
          {AceKind::Expression, 3, {27030, 27030, 3, 0, 0}, "Get width of current looped rectangle(", {}},
          {AceKind::Expression, 4, {27040, 27040, 4, 0, 0}, "Get height of current looped rectangle(", {}},
      },
  };
  return facts;
}

// The pointers must lead to the static tables themselves and not to copies, because the test
// suites name their cases by comparing the address with that of pointsFacts().
std::vector<const CollectionFacts*> everyCollection() { return {&pointsFacts(), &rectanglesFacts()}; }

}  // namespace kestrel::testing
