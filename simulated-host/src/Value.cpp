#include "simhost/Value.h"

#include <sstream>

#include "simhost/Frame.h"

namespace kestrel::simhost {
namespace {

std::string nameOf(const Object* object) { return object ? "'" + object->name() + "'" : "no object"; }

}  // namespace

// Null becomes empty text, as std::string cannot be built from a null pointer.
Value::Value(const char* text) : variant_(std::string(text ? text : "")) {}

// Runs nothing: it keeps the object's address, so the object must outlive the value.
Value Value::call(Object& object, int number, std::vector<Value> parameters) {
  return Value(ExpressionCall{&object, number, std::move(parameters)});
}

std::string Value::describe() const {
  struct Describe {
    std::string operator()(int32_t integer) const { return "integer " + std::to_string(integer); }
    std::string operator()(float number) const {
      std::ostringstream text;
      // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
      text << "float " << number;
      return text.str();
    }
    std::string operator()(const std::string& text) const { return "text \"" + text + "\""; }
    std::string operator()(const ObjectReference& reference) const { return "object " + nameOf(reference.object); }
    std::string operator()(const ExpressionCall& call) const {
      return "expression " + std::to_string(call.number) + " of " + nameOf(call.object);
    }
  };
  return std::visit(Describe{}, variant_);
}

}  // namespace kestrel::simhost
