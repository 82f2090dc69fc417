/*
 * Supplies the words that messages use for routine kinds and parameter types.
 */
#include "kestrel-host/Ace.h"

namespace kestrel::host {

const char* aceKindName(AceKind kind) {
  switch (kind) {
    case AceKind::Condition:
      return "condition";
    case AceKind::Action:
      return "action";
    case AceKind::Expression:
      // Expression leaves the switch for the shared return, so a value outside the enumeration
      // also yields a string.
      break;
  }
  return "expression";
}

std::string parameterTypeName(int16_t type) {
  switch (type) {
    case kParameterObject:
      return "object";
    case kParameterNumber:
      return "number";
    case kParameterColour:
      return "colour";
    case kParameterText:
      return "text";
    default:
      return "type " + std::to_string(type);
  }
}

}  // namespace kestrel::host
