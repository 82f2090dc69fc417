// Reads the tree of a VS_VERSIONINFO resource as Windows' VerQueryValue
// would walk it, checking every length on the way.
#pragma once

#include <winapi/windows.h>

#include <string>
#include <vector>

namespace version_tree {

struct Node {
  std::string key;
  WORD type = 0;         // 1 text, 0 binary
  WORD valueLength = 0;  // characters (text) or bytes (binary)
  std::vector<BYTE> value;
  std::vector<Node> children;

  const Node* child(const std::string& childKey) const;
  std::string text() const;  // a text value, without its terminator
};

// Throws std::runtime_error when the data is not a well-formed tree.
Node parse(const void* data, size_t size);

}  // namespace version_tree
