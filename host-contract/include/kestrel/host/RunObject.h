// The run-time record of one object instance. The host allocates it with the
// size GetRunObjectDataSize reports, owns bytes 0..339 (the ObjectHeader) and
// frees it; the framework writes position, size and the parameter reader; each
// plug-in's payload starts at 344. Other plug-ins read and write payloads at
// these offsets directly, so every offset here is a contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kestrel/Platform.h"

namespace kestrel {

struct RunHeader;
struct ParamReader;

// The host's object-info record of an object; the image display reads its
// ink effect to blit the object the way the author set it.
struct ObjectInfo {
  uint8_t hostReserved0[60];
  int32_t inkEffect;        // 60: blit mode in bits 28..31, blit operation in bits 0..15
  int32_t effectParameter;  // 64: parameter of that operation
};
static_assert(offsetof(ObjectInfo, inkEffect) == 60, "ink effect word");
static_assert(offsetof(ObjectInfo, effectParameter) == 64, "effect parameter follows the ink effect");

// The creation record the host passes to CreateRunObject.
struct CreationRecord {
  uint8_t hostReserved0[8];
  int32_t x;  // 8
  int32_t y;  // 12
};
static_assert(offsetof(CreationRecord, x) == 8 && offsetof(CreationRecord, y) == 12, "creation position");

// One record. Bytes 0..339 are the host's header, of which plug-ins use only
// the named fields; the framework's reader pointer follows. A plug-in's
// payload is a standard-layout record whose first member is this one (see
// each plug-in's record header), so payload fields start at offset 344.
struct RunObject {
  uint8_t hostReserved0[8];
  RunHeader* runHeader;  // 8, host: services and the frame window's identifier
  uint8_t hostReserved1[28 - 12];
  ObjectInfo* objectInfo;  // 28, host: read only by the image display
  uint8_t hostReserved2[76 - 32];
  int32_t x;  // 76, CreateRunObject: from the creation record
  uint8_t hostReserved3[84 - 80];
  int32_t y;  // 84, CreateRunObject: from the creation record
  uint8_t hostReserved4[96 - 88];
  int32_t width;     // 96, CreateRunObject: EditObject width, sign-extended
  int32_t height;    // 100, CreateRunObject: EditObject height, sign-extended
  RECT displayRect;  // 104, host: handed back to mark-for-redraw, never read
  uint8_t hostReserved5[180 - 120];
  uint32_t identifier;  // 180, host: copied from RunObjectInfos::identifier
  uint8_t hostReserved6[252 - 184];
  int32_t redraw;  // 252, plug-ins: 1 whenever what the object holds changed
  uint8_t hostReserved7[340 - 256];
  ParamReader* paramReader;  // 340, framework: made by CreateRunObject, freed by DestroyRunObject
};
static_assert(offsetof(RunObject, runHeader) == 8, "runHeader");
static_assert(offsetof(RunObject, objectInfo) == 28, "objectInfo");
static_assert(offsetof(RunObject, x) == 76, "x");
static_assert(offsetof(RunObject, y) == 84, "y");
static_assert(offsetof(RunObject, width) == 96, "width");
static_assert(offsetof(RunObject, height) == 100, "height");
static_assert(offsetof(RunObject, displayRect) == 104, "displayRect");
static_assert(offsetof(RunObject, identifier) == 180, "identifier");
static_assert(offsetof(RunObject, redraw) == 252, "redraw");
static_assert(offsetof(RunObject, paramReader) == 340, "paramReader follows the 340-byte host header");
static_assert(sizeof(RunObject) == 344, "payloads start at 344");

// The one way to see a record as a plug-in's payload. A payload names its
// header `object` and starts with it, so the view is checked where it is
// taken instead of trusted at every cast.
template <typename Payload>
Payload& payloadOf(RunObject& object) {
  static_assert(std::is_standard_layout_v<Payload>, "payloads are standard-layout records");
  static_assert(std::is_same_v<decltype(Payload::object), RunObject>, "the header is the member named object");
  static_assert(offsetof(Payload, object) == 0, "the header is the payload's first member");
  return *reinterpret_cast<Payload*>(&object);
}

}  // namespace kestrel
