// Every node of VS_VERSIONINFO is: wLength (the node with its children),
// wValueLength (in characters, with the terminator, for text values; in bytes
// for binary ones), wType (1 text, 0 binary), the key as a null-terminated
// UTF-16 string, padding to 32 bits, the value, padding to 32 bits, then the
// children, each starting on a 32-bit boundary.
#include <winapi/windows.h>

#include "ByteWriter.h"
#include "Formats.h"

namespace rc {
namespace {

void writeNode(ByteWriter& writer, const std::u16string& key, bool text, uint16_t valueLength,
               const std::vector<uint8_t>& value, const std::vector<VersionNode>& children);

void writeChild(ByteWriter& writer, const VersionNode& node) {
  switch (node.kind) {
    case VersionNode::Kind::Block:
      writeNode(writer, node.key, true, 0, {}, node.children);
      break;
    case VersionNode::Kind::Text: {
      ByteWriter value;
      value.utf16WithTerminator(node.text);
      writeNode(writer, node.key, true, static_cast<uint16_t>(node.text.size() + 1), value.data(), {});
      break;
    }
    case VersionNode::Kind::Binary:
      writeNode(writer, node.key, false, static_cast<uint16_t>(node.binary.size()), node.binary, {});
      break;
  }
}

void writeNode(ByteWriter& writer, const std::u16string& key, bool text, uint16_t valueLength,
               const std::vector<uint8_t>& value, const std::vector<VersionNode>& children) {
  writer.alignToDword();
  size_t start = writer.size();
  writer.word(0);
  writer.word(valueLength);
  writer.word(text ? 1 : 0);
  writer.utf16WithTerminator(key);
  writer.alignToDword();
  writer.bytes(value);
  for (const VersionNode& child : children) writeChild(writer, child);
  writer.patchWord(start, static_cast<uint16_t>(writer.size() - start));
}

uint32_t high(const uint16_t* parts) { return static_cast<uint32_t>(parts[0]) << 16 | parts[1]; }
uint32_t low(const uint16_t* parts) { return static_cast<uint32_t>(parts[2]) << 16 | parts[3]; }

}  // namespace

std::vector<uint8_t> versionInfo(const FixedVersion& fixed, const std::vector<VersionNode>& blocks) {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = VS_FFI_SIGNATURE;
  info.dwStrucVersion = VS_FFI_STRUCVERSION;
  info.dwFileVersionMS = high(fixed.fileVersion);
  info.dwFileVersionLS = low(fixed.fileVersion);
  info.dwProductVersionMS = high(fixed.productVersion);
  info.dwProductVersionLS = low(fixed.productVersion);
  info.dwFileFlagsMask = fixed.fileFlagsMask;
  info.dwFileFlags = fixed.fileFlags;
  info.dwFileOS = fixed.fileOs;
  info.dwFileType = fixed.fileType;
  info.dwFileSubtype = fixed.fileSubtype;
  ByteWriter fixedBytes;
  const DWORD* words = &info.dwSignature;
  for (size_t i = 0; i < sizeof info / sizeof(DWORD); ++i) fixedBytes.dword(words[i]);

  ByteWriter writer;
  writeNode(writer, u"VS_VERSION_INFO", false, sizeof info, fixedBytes.data(), blocks);
  return writer.data();
}

}  // namespace rc
