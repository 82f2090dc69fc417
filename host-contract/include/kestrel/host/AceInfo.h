// What the host learns of a plug-in's conditions, actions and expressions
// ("ACEs"): their three kinds, which its queries and routine tables keep
// apart, and the type codes of their parameters in the info entries.
#pragma once

#include <cstdint>

namespace kestrel {

enum class AceKind { Condition, Action, Expression };

// Parameter type codes of an info entry, passed to the host unchanged; the
// editor asks the author for a value of that type.
enum ParameterType : int16_t {
  ParamObject = 1,       // another object: read as an address, its RunObject
  ParamExpression = 22,  // a number: read as an integer
  ParamColour = 24,      // 0x00BBGGRR: read as an integer
  ParamString = 45,      // a text: read as an address, the text's
};

}  // namespace kestrel
