// Builds resource data in the little-endian layout of the Windows formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class ByteWriter {
 public:
  void byte(uint8_t value) { bytes_.push_back(value); }
  void word(uint16_t value);
  void dword(uint32_t value);
  void bytes(const std::string& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void bytes(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void utf16(const std::u16string& text);
  void utf16WithTerminator(const std::u16string& text);
  // Pads with zeros to a multiple of four bytes from the start.
  void alignToDword();
  void patchWord(size_t offset, uint16_t value);

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& data() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace rc
