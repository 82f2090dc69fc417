/*
 * Appends integers and UTF-16 text to one growing buffer. Longer values are built from word(),
 * which puts the low byte first.
 */
#include "ByteWriter.h"

namespace rc {

void ByteWriter::word(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::dword(uint32_t value) {
  word(static_cast<uint16_t>(value));
  word(static_cast<uint16_t>(value >> 16));
}

void ByteWriter::utf16(const std::u16string& text) {
  for (char16_t c : text) word(c);
}

void ByteWriter::utf16WithTerminator(const std::u16string& text) {
  utf16(text);
  word(0);
}

void ByteWriter::alignToDword() {
  while (bytes_.size() % 4) bytes_.push_back(0);
}

// Overwrites a word already written, so offset + 1 must be below size().
void ByteWriter::patchWord(size_t offset, uint16_t value) {
  bytes_[offset] = static_cast<uint8_t>(value);
  bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace rc
