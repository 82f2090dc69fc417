// What each collection reports of itself, in one table per collection: its
// file, texts, identifier and kind, record size, its conditions, actions and
// expressions as the host reads them, and its three editor menus. The
// identity, menu and resource tests all read from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/Ace.h"

namespace kestrel::testing {

struct AceFacts {
  AceKind kind;
  int number;
  // The info entry: menu id, string id, code, flags, parameter count, their
  // types and their title ids.
  std::vector<int16_t> entry;
  const char* displayString;
  std::vector<const char*> parameterTitles;  // conditions and actions
};

struct CollectionFacts {
  const char* file;
  const char* name;
  const char* description;
  uint32_t identifier;
  uint32_t kind;
  int32_t recordSize;
  int16_t conditions, actions, expressions;
  std::string conditionMenu, actionMenu, expressionMenu;
  std::vector<AceFacts> aces;  // every one, in number order within its kind

  const std::string& menu(AceKind of) const;
  int16_t count(AceKind of) const;
};

const CollectionFacts& pointsFacts();
const CollectionFacts& rectanglesFacts();
// Both, for tests that run over each.
std::vector<const CollectionFacts*> everyCollection();

}  // namespace kestrel::testing
