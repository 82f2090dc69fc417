// Reads the tree of a VS_VERSIONINFO resource as Windows' VerQueryValue
// would walk it, checking every length on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::testing::version_tree {

struct Node {
  std::string key;
  uint16_t type = 0;         // 1 text, 0 binary
  uint16_t valueLength = 0;  // characters (text) or bytes (binary)
  std::vector<uint8_t> value;
  std::vector<Node> children;

  const Node* child(const std::string& childKey) const;
  std::string text() const;  // a text value, without its terminator
};

// Throws std::runtime_error when the data is not a well-formed tree.
Node parse(const void* data, size_t size);

}  // namespace kestrel::testing::version_tree
