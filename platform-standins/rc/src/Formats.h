// The binary layouts of the resource types the compiler writes, from the
// parsed statements.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

// RT_STRING: the strings of a STRINGTABLE grouped in bundles of 16; the key
// of each result is the bundle's id (string id / 16 + 1).
std::map<uint16_t, std::vector<uint8_t>> stringBundles(const std::map<uint16_t, std::u16string>& strings);

struct MenuEntry {
  uint16_t flags = 0;  // MF_ state and type flags, without MF_POPUP and MF_END
  uint16_t id = 0;
  std::u16string text;
  bool popup = false;
  std::vector<MenuEntry> items;  // a popup's items, never empty
};

// RT_MENU: the standard template (not the extended one).
std::vector<uint8_t> menuTemplate(const std::vector<MenuEntry>& items);

// A node of VS_VERSIONINFO: a BLOCK, or a VALUE holding text or binary words.
struct VersionNode {
  enum class Kind { Block, Text, Binary };
  Kind kind = Kind::Block;
  std::u16string key;
  std::u16string text;
  std::vector<uint8_t> binary;
  std::vector<VersionNode> children;  // a block's
};

struct FixedVersion {
  uint16_t fileVersion[4] = {};
  uint16_t productVersion[4] = {};
  uint32_t fileFlagsMask = 0;
  uint32_t fileFlags = 0;
  uint32_t fileOs = 0;
  uint32_t fileType = 0;
  uint32_t fileSubtype = 0;
};

// RT_VERSION: VS_VERSIONINFO with its VS_FIXEDFILEINFO and the blocks.
std::vector<uint8_t> versionInfo(const FixedVersion& fixed, const std::vector<VersionNode>& blocks);

}  // namespace rc
