#include "ParameterPools.h"

#include <climits>

#include "InputFiles.h"
#include "ObjectRoster.h"

namespace kestrel::reliability {
namespace {

std::vector<Choice> textChoices(const std::vector<NamedText>& texts, const std::string& leftOut) {
  std::vector<Choice> choices;
  for (const NamedText& text : texts) {
    if (text.text != leftOut) choices.push_back({text.label, simhost::Value(text.text)});
  }
  return choices;
}

// The list must not be empty, as its size less one is the upper bound.
template <typename T>
const T& pick(const std::vector<T>& from, std::mt19937& generator) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(generator)];
}

}  // namespace

ParameterPools::ParameterPools(const ObjectRoster& roster, const std::string& files,
                               const std::string& unreadableSkipped) {
  integers_ = {{"INT_MIN", INT_MIN}, {"-1", -1},   {"0", 0},          {"1", 1},
               {"255", 255},         {"256", 256}, {"10^6", 1000000}, {"INT_MAX", INT_MAX}};
  usefulNumbers_ = {{"10", 10}};
  unknown_ = {{"0 (a type unknown to the sweep)", 0}};
  usefulColours_ = {{"green", 0x0000FF00u}};
  const std::string leftOut = unreadableSkipped.empty() ? std::string() : InputFiles::unreadable(files);
  texts_ = textChoices(InputFiles::texts(files), leftOut);
  usefulTexts_ = textChoices(InputFiles::usefulTexts(files), leftOut);
  for (simhost::Object* object : roster.objects())
    objects_.push_back({"'" + object->name() + "'", simhost::Value(*object)});
}

const std::vector<Choice>& ParameterPools::fixed(int16_t type) const {
  switch (type) {
    case ParamExpression:
    case ParamColour:
      return integers_;
    case ParamString:
      return texts_;
    case ParamObject:
      return objects_;
    default:
      return none_;
  }
}

const std::vector<Choice>& ParameterPools::useful(int16_t type) const {
  switch (type) {
    case ParamExpression:
      return usefulNumbers_;
    case ParamColour:
      return usefulColours_;
    case ParamString:
      return usefulTexts_;
    case ParamObject:
      return objects_;
    default:
      return unknown_;
  }
}

Choice ParameterPools::randomInteger(std::mt19937& generator) const {
  // Half over all of 32 bits, half near the picture sizes the roster has.
  const int32_t value = std::bernoulli_distribution(0.5)(generator)
                            ? int32_t(generator())
                            : std::uniform_int_distribution<int32_t>(-1000, 1000)(generator);
  return {std::to_string(value), value};
}

Choice ParameterPools::random(int16_t type, std::mt19937& generator) const {
  switch (type) {
    case ParamExpression:
    case ParamColour:
      return std::bernoulli_distribution(0.4)(generator) ? pick(integers_, generator) : randomInteger(generator);
    case ParamString:
      return std::bernoulli_distribution(0.3)(generator) ? pick(usefulTexts_, generator) : pick(texts_, generator);
    case ParamObject:
      return pick(objects_, generator);
    default:
      return {"0 (type " + std::to_string(type) + " unknown to the sweep)", 0};
  }
}

}  // namespace kestrel::reliability
