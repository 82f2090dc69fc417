// The edit-time record of a placed object: 36 bytes that the host allocates,
// saves in the application file as they are, and hands to CreateRunObject.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrel {

struct EditObject {
  uint8_t header[20];  // 0, the host's
  int16_t width;       // 20, pixels; 32 for a new object, any 16-bit value via SetEditSize
  int16_t height;      // 22
  int32_t angleX;      // 24, property 0x80001; never set by the plug-ins
  int32_t angleY;      // 28, property 0x80002
  int32_t angleZ;      // 32, property 0x80003
};
static_assert(offsetof(EditObject, width) == 20, "width");
static_assert(offsetof(EditObject, height) == 22, "height");
static_assert(offsetof(EditObject, angleX) == 24, "angleX");
static_assert(offsetof(EditObject, angleY) == 28, "angleY");
static_assert(offsetof(EditObject, angleZ) == 32, "angleZ");
static_assert(sizeof(EditObject) == 36, "the host allocates and saves 36 bytes");

}  // namespace kestrel
