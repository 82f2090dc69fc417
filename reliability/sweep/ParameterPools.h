// The values each parameter type is swept with. Integers and colours: the
// far ends of 32 bits and the numbers next to the edges the plug-ins care
// about, and random ones; texts: every NamedText of InputFiles; objects:
// every object of the roster.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "simhost/Host.h"

namespace kestrel::reliability {

class ObjectRoster;

struct Choice {
  std::string label;  // for the case description
  simhost::Value value;
};

class ParameterPools {
 public:
  // `unreadableSkipped` is the reason the unreadable file could not be made
  // so, or empty; the file is left out of the texts then.
  ParameterPools(const ObjectRoster& roster, const std::string& files, const std::string& unreadableSkipped);

  // The fixed values of a parameter type (an info entry's code); empty for a
  // code the sweep does not know.
  const std::vector<Choice>& fixed(int16_t type) const;
  // The values that take a routine past its first checks: one ordinary
  // number and colour, the useful files, every object; 0 for a type the
  // sweep does not know.
  const std::vector<Choice>& useful(int16_t type) const;
  // A fixed value, a random integer, or for texts one of the useful files.
  Choice random(int16_t type, std::mt19937& generator) const;
  Choice randomInteger(std::mt19937& generator) const;

 private:
  std::vector<Choice> integers_;
  std::vector<Choice> usefulNumbers_;
  std::vector<Choice> usefulColours_;
  std::vector<Choice> texts_;
  std::vector<Choice> usefulTexts_;
  std::vector<Choice> objects_;
  std::vector<Choice> none_;
  std::vector<Choice> unknown_;
};

}  // namespace kestrel::reliability
