// What the host learns of a plug-in's conditions, actions and expressions
// ("ACEs"): their three kinds, which its queries and routine tables keep
// apart, and the type codes of their parameters in the info entries.
#pragma once

#include <cstdint>

namespace kestrel {

enum class AceKind { Condition, Action, Expression };

// The host's numbers for each kind: an ACE's menu id is its kind's base plus
// kMenuIdStep times its number, and a parameter's title id is the title base
// plus the same; the menu selector names the menu resource of the titles.
struct AceKindIds {
  int16_t menuBase;
  int16_t titleBase;
  int16_t menuSelector;
};
inline constexpr AceKindIds kConditionIds = {26000, 26001, 20001};
inline constexpr AceKindIds kActionIds = {25000, 25001, 20000};
inline constexpr AceKindIds kExpressionIds = {27000, 0, 20002};  // expression titles come from GetExpressionParam
inline constexpr int16_t kMenuIdStep = 10;

constexpr AceKindIds aceKindIds(AceKind kind) {
  return kind == AceKind::Condition ? kConditionIds : kind == AceKind::Action ? kActionIds : kExpressionIds;
}

// ACE numbers stay below this many per kind: the menu bases lie this many
// steps apart, so no menu id is two kinds' at once.
inline constexpr int32_t kAceNumbersPerKind = 100;

// The menu id of ACE `number` of `kind`.
constexpr int32_t aceMenuId(AceKind kind, int32_t number) { return aceKindIds(kind).menuBase + kMenuIdStep * number; }

// The number whose menu id of `kind` is `menuId`, or -1 when no number of
// that kind has it: the id lies off the kind's steps or outside its range.
constexpr int32_t aceNumberFromMenuId(AceKind kind, int32_t menuId) {
  const int32_t offset = menuId - aceKindIds(kind).menuBase;
  if (offset < 0 || offset % kMenuIdStep != 0 || offset / kMenuIdStep >= kAceNumbersPerKind) {
    return -1;
  }
  return offset / kMenuIdStep;
}

// Parameter type codes of an info entry, passed to the host unchanged; the
// editor asks the author for a value of that type.
enum ParameterType : int16_t {
  ParamObject = 1,       // another object: read as an address, its RunObject
  ParamExpression = 22,  // a number: read as an integer
  ParamColour = 24,      // 0x00BBGGRR: read as an integer
  ParamString = 45,      // a text: read as an address, the text's
};

}  // namespace kestrel
