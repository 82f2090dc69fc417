/*
 * Words for ACE kinds and parameter types; a type code without a name here comes out as "type" and
 * its number.
 */
#include "simhost/Ace.h"

namespace kestrel::simhost {

const char* aceKindName(AceKind kind) {
  switch (kind) {
    case AceKind::Condition:
      return "condition";
    case AceKind::Action:
      return "action";
    case AceKind::Expression:
      break;
  }
  // Expression breaks out of the switch to here, which gives every path a return.
  return "expression";
}

std::string parameterTypeName(int16_t type) {
  switch (type) {
    case ParamObject:
      return "object";
    case ParamExpression:
      return "number";
    case ParamColour:
      return "colour";
    case ParamString:
      return "text";
    default:
      return "type " + std::to_string(type);
  }
}

}  // namespace kestrel::simhost
