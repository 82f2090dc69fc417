/*
 * Walks the bytes of a .res file from entry to entry and collects a key pair, a data pointer and a
 * size for each resource. One reader fetches the two sizes, a second one decodes the keys inside
 * the header those sizes describe. The entries point into the caller's bytes, which must therefore
 * outlive them.
 */
#include "ResourceFile.h"

#include "standin-text/Cp1252.h"

namespace standin {
namespace {

constexpr size_t kHeaderFixedPart = 16;  // DataVersion to Characteristics

size_t alignedToDword(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Reads little-endian fields of one entry's header, within `end`.
class HeaderReader {
 public:
  HeaderReader(const uint8_t* data, size_t offset, size_t end) : data_(data), offset_(offset), end_(end) {}

  bool ok() const { return ok_; }
  size_t offset() const { return offset_; }

  DWORD dword() {
    WORD low = word();
    return low | static_cast<DWORD>(word()) << 16;
  }

  WORD word() {
    // A failed read latches ok_ and yields 0, so callers can read several fields and test once.
    if (!ok_ || offset_ + 2 > end_) {
      ok_ = false;
      return 0;
    }
    WORD value = static_cast<WORD>(data_[offset_] | data_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }

  ResourceKey key() {
    ResourceKey key;
    WORD first = word();
    if (first == 0xFFFF) {
      key.id = word();
      return key;
    }
    std::u16string text;
    for (WORD c = first; ok_ && c != 0; c = word()) text.push_back(static_cast<char16_t>(c));
    key.text = utf16ToCp1252(text);
    if (key.text.empty()) ok_ = false;  // a name is never empty
    return key;
  }

 private:
  const uint8_t* data_;
  size_t offset_;
  size_t end_;
  bool ok_ = true;
};

}  // namespace

std::optional<std::vector<ResourceEntry>> readResourceFile(const uint8_t* data, size_t size) {
  std::vector<ResourceEntry> entries;
  for (size_t start = 0; start < size;) {
    HeaderReader reader(data, start, size);
    DWORD dataSize = reader.dword();
    DWORD headerSize = reader.dword();
    // Subtracting from what is left avoids a sum that could wrap; the second subtraction relies on
    // the first test having passed.
    if (!reader.ok() || headerSize > size - start || dataSize > size - start - headerSize) return std::nullopt;
    // Ends at the header's end, so an unterminated name cannot run on into the data.
    HeaderReader header(data, reader.offset(), start + headerSize);
    ResourceEntry entry;
    entry.type = header.key();
    entry.name = header.key();
    if (!header.ok() || alignedToDword(header.offset()) + kHeaderFixedPart > start + headerSize) return std::nullopt;
    entry.data = data + start + headerSize;
    entry.size = dataSize;
    bool marker = entry.type.text.empty() && entry.type.id == 0;
    if (!marker) entries.push_back(entry);
    // A 32-byte header at 0 with 5 data bytes ends at 37, so the next entry starts at 40.
    start = alignedToDword(start + headerSize + dataSize);
  }
  return entries;
}

}  // namespace standin
