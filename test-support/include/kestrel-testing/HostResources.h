// The resources the host reads from every plug-in it loads: the generation
// and object name strings, the toolbar and icon bitmaps, the four-byte
// signature and a version resource of fixed versions and empty texts.
// Header-only, for the programs that link Win32 or its stand-in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kestrel-testing/ModuleResources.h"
#include "kestrel-testing/VersionTree.h"

namespace kestrel::testing {

inline void expectHostResources(HMODULE module, const std::string& objectName) {
  EXPECT_EQ(loadString(module, 1), "MF2");
  EXPECT_EQ(loadString(module, 2), objectName);

  const std::vector<uint8_t> toolbar = resourceBytes(module, 400, RT_BITMAP);
  const std::vector<uint8_t> icon = resourceBytes(module, 401, RT_BITMAP);
  ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(toolbar, icon);
  BITMAPINFOHEADER header;
  std::memcpy(&header, icon.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 32);
  EXPECT_EQ(header.biHeight, 32);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
  EXPECT_EQ(icon.size(), header.biSize + 32u * 32u * 3u);

  EXPECT_EQ(resourceBytes(module, 200, RT_RCDATA), (std::vector<uint8_t>{0x16, 0x25, 0x08, 0x59}));

  const std::vector<uint8_t> version = resourceBytes(module, 1, RT_VERSION);
  version_tree::Node root;
  ASSERT_NO_THROW(root = version_tree::parse(version.data(), version.size()));
  EXPECT_EQ(root.key, "VS_VERSION_INFO");
  ASSERT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  const version_tree::Node* varInfo = root.child("VarFileInfo");
  ASSERT_NE(varInfo, nullptr);
  const version_tree::Node* translation = varInfo->child("Translation");
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->value, (std::vector<uint8_t>{0x09, 0x04, 0xE4, 0x04}));
  const version_tree::Node* strings = root.child("StringFileInfo");
  ASSERT_NE(strings, nullptr);
  const version_tree::Node* english = strings->child("040904E4");
  ASSERT_NE(english, nullptr);
  EXPECT_FALSE(english->children.empty());
  for (const version_tree::Node& field : english->children) {
    // Empty: no characters before the terminating zero, if there is one.
    const bool empty = field.value.empty() || (field.value.size() == 2 && field.value[0] == 0 && field.value[1] == 0);
    EXPECT_TRUE(empty) << field.key << " holds " << field.value.size() << " bytes";
  }
}

}  // namespace kestrel::testing
