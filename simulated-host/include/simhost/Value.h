// A parameter value the host hands to a routine when it reads its next
// parameter: integer, float, text, object reference, or a call of an object's
// expression that is evaluated when the routine reads it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kestrel::simhost {

class Object;
class Value;

struct ObjectReference {
  Object* object;
};

struct ExpressionCall {
  Object* object;
  int number;
  std::vector<Value> parameters;
};

class Value {
 public:
  using Variant = std::variant<int32_t, float, std::string, ObjectReference, ExpressionCall>;

  Value(int32_t integer) : variant_(integer) {}
  Value(uint32_t bits) : variant_(int32_t(bits)) {}  // colours such as 0x00FF8000u
  Value(float number) : variant_(number) {}
  Value(double number) : variant_(float(number)) {}
  Value(const char* text);
  Value(std::string text) : variant_(std::move(text)) {}
  Value(Object& object) : variant_(ObjectReference{&object}) {}
  Value(ExpressionCall call) : variant_(std::move(call)) {}

  // Expression `number` of `object`, evaluated with `parameters` when read.
  static Value call(Object& object, int number, std::vector<Value> parameters = {});

  const Variant& variant() const { return variant_; }
  // For messages: "integer 3", "float 2.5", "text \"a\"", "object 'B'",
  // "expression 2 of 'B'".
  std::string describe() const;

 private:
  Variant variant_;
};

}  // namespace kestrel::simhost
