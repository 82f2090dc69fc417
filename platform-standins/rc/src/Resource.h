// A compiled resource: its type, its name and its bytes in the Windows format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RcError.h"

namespace rc {

// An integer id, or (when `name` is not empty) an upper-case name.
struct ResourceKey {
  uint16_t id = 0;
  std::string name;

  bool operator==(const ResourceKey& other) const { return id == other.id && name == other.name; }
  std::string describe() const { return name.empty() ? std::to_string(id) : name; }
};

struct Resource {
  ResourceKey type;
  ResourceKey name;
  std::vector<uint8_t> data;
  SourceLocation where;
};

}  // namespace rc
