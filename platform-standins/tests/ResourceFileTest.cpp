// The reader of .res files, fed files no build writes: truncated, with
// headers that do not fit, and with every kind of key.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ResourceFile.h"

namespace {

using standin::readResourceFile;
using standin::ResourceEntry;

// Writes .res entries as windres lays them out.
class ResFile {
 public:
  ResFile() { entry(0, u"", 0, u"", {}); }  // the format's leading empty entry

  // A key is the id when its text is empty, else the text.
  ResFile& entry(WORD typeId, const std::u16string& type, WORD nameId, const std::u16string& name,
                 const std::vector<uint8_t>& data) {
    std::vector<uint8_t> header;
    key(header, typeId, type);
    key(header, nameId, name);
    while ((header.size() + 8) % 4) header.push_back(0);
    header.resize(header.size() + 16);  // versions, memory flags, language, characteristics
    dword(bytes_, static_cast<uint32_t>(data.size()));
    dword(bytes_, static_cast<uint32_t>(header.size() + 8));
    bytes_.insert(bytes_.end(), header.begin(), header.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
    return *this;
  }

  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  static void word(std::vector<uint8_t>& out, WORD value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
  }
  static void dword(std::vector<uint8_t>& out, uint32_t value) {
    word(out, static_cast<WORD>(value));
    word(out, static_cast<WORD>(value >> 16));
  }
  static void key(std::vector<uint8_t>& out, WORD id, const std::u16string& text) {
    if (text.empty()) {
      word(out, 0xFFFF);
      word(out, id);
      return;
    }
    for (char16_t c : text) word(out, c);
    word(out, 0);
  }

  std::vector<uint8_t> bytes_;
};

TEST(ResourceFileTest, ReadsIdsNamesAndDataAndSkipsTheLeadingEntry) {
  ResFile file;
  file.entry(10, u"", 20, u"", {1, 2, 3}).entry(0, u"CUSTOM", 0, u"DATA\u00E9", {4});
  auto entries = readResourceFile(file.bytes().data(), file.bytes().size());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  const ResourceEntry& byId = (*entries)[0];
  EXPECT_EQ(byId.type.id, 10);
  EXPECT_EQ(byId.type.text, "");
  EXPECT_EQ(byId.name.id, 20);
  EXPECT_EQ(std::vector<uint8_t>(byId.data, byId.data + byId.size), (std::vector<uint8_t>{1, 2, 3}));
  const ResourceEntry& byName = (*entries)[1];
  EXPECT_EQ(byName.type.text, "CUSTOM");
  EXPECT_EQ(byName.name.text, "DATA\xE9");  // in code page 1252
  EXPECT_EQ(std::vector<uint8_t>(byName.data, byName.data + byName.size), (std::vector<uint8_t>{4}));
}

TEST(ResourceFileTest, NoBytesAndOnlyTheLeadingEntryHoldNoResources) {
  ResFile file;
  auto onlyMarker = readResourceFile(file.bytes().data(), file.bytes().size());
  ASSERT_TRUE(onlyMarker);
  EXPECT_TRUE(onlyMarker->empty());
  auto none = readResourceFile(nullptr, 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(ResourceFileTest, DataPastTheEndIsRefused) {
  ResFile file;
  file.entry(10, u"", 1, u"", {1, 2, 3, 4});
  std::vector<uint8_t>& bytes = file.bytes();
  for (size_t cut = 1; cut < bytes.size() - 32; ++cut)  // the second entry cut short
    EXPECT_FALSE(readResourceFile(bytes.data(), bytes.size() - cut)) << "cut " << cut;
}

TEST(ResourceFileTest, HeaderTooShortForItsKeysIsRefused) {
  ResFile file;
  file.entry(0, u"CUSTOM", 1, u"", {});
  std::vector<uint8_t>& bytes = file.bytes();
  bytes[32 + 4] = 12;  // HeaderSize: the two sizes and part of the type's name
  EXPECT_FALSE(readResourceFile(bytes.data(), bytes.size()));
}

TEST(ResourceFileTest, EmptyNameIsRefused) {
  ResFile file;
  file.entry(10, u"", 1, u"", {});
  std::vector<uint8_t>& bytes = file.bytes();
  bytes[32 + 12] = 0;  // the name's 0xFFFF becomes a terminator
  bytes[32 + 13] = 0;
  EXPECT_FALSE(readResourceFile(bytes.data(), bytes.size()));
}

}  // namespace
