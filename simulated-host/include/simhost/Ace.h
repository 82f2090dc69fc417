// What the editor learns about a plug-in's conditions, actions and
// expressions ("ACEs"): info entries, menus and parameter types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrel/host/AceInfo.h"

namespace kestrel::simhost {

constexpr AceKind kAllAceKinds[] = {AceKind::Condition, AceKind::Action, AceKind::Expression};

// "condition", "action", "expression".
const char* aceKindName(AceKind kind);

// "object", "number", "colour", "text", or "type N" for a code the host does not know.
std::string parameterTypeName(int16_t type);

// One info entry, decoded from its 16-bit words: menu id, string id, code,
// flags, parameter count, the parameter types, then their title ids.
struct AceEntry {
  int16_t menuId = 0;
  int16_t stringId = 0;
  int16_t code = 0;
  int16_t flags = 0;
  std::vector<int16_t> types;
  std::vector<int16_t> titleIds;
  std::vector<int16_t> words;  // every word of the entry, menu id first
};

// One item of a plug-in's popup menu, as GetMenu*/GetSubMenu report it.
struct MenuEntry {
  std::string text;
  uint32_t id = 0;     // 0 for separators, 0xFFFFFFFF for sub-menus
  uint32_t state = 0;  // MF_* flags (low 16 bits of GetMenuState)
  bool separator = false;
  std::vector<MenuEntry> children;  // items of a sub-menu
};

// The five texts of GetObjInfos.
struct ObjectTexts {
  std::string name;
  std::string author;
  std::string copyright;
  std::string description;
  std::string webAddress;
};

}  // namespace kestrel::simhost
