#include "kestrel-testing/VersionTree.h"

#include <stdexcept>

namespace kestrel::testing::version_tree {
namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  Node node(size_t& offset) {
    size_t start = offset;
    Node result;
    uint16_t length = word(offset);
    result.valueLength = word(offset);
    result.type = word(offset);
    size_t end = start + length;
    if (length < 6 || end > size_) throw std::runtime_error("a node runs past the end");
    for (uint16_t c; (c = word(offset)) != 0;) result.key.push_back(static_cast<char>(c));
    align(offset);
    size_t valueBytes = result.type == 1 ? 2u * result.valueLength : result.valueLength;
    if (offset + valueBytes > end) throw std::runtime_error("the value of " + result.key + " runs past its node");
    result.value.assign(data_ + offset, data_ + offset + valueBytes);
    offset += valueBytes;
    for (align(offset); offset < end; align(offset)) result.children.push_back(node(offset));
    offset = end;
    return result;
  }

 private:
  uint16_t word(size_t& offset) {
    if (offset + 2 > size_) throw std::runtime_error("the data ends inside a node");
    uint16_t value = static_cast<uint16_t>(data_[offset] | data_[offset + 1] << 8);
    offset += 2;
    return value;
  }
  static void align(size_t& offset) { offset = (offset + 3) & ~size_t{3}; }

  const uint8_t* data_;
  size_t size_;
};

}  // namespace

const Node* Node::child(const std::string& childKey) const {
  for (const Node& node : children)
    if (node.key == childKey) return &node;
  return nullptr;
}

std::string Node::text() const {
  std::string result;
  for (size_t i = 0; i + 1 < value.size(); i += 2)
    if (value[i] || value[i + 1]) result.push_back(static_cast<char>(value[i]));
  return result;
}

Node parse(const void* data, size_t size) {
  size_t offset = 0;
  Node root = Reader(static_cast<const uint8_t*>(data), size).node(offset);
  if (offset != size) throw std::runtime_error("bytes after the root node");
  return root;
}

}  // namespace kestrel::testing::version_tree
