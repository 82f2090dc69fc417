// Telling Kestrel objects apart beyond their identifier. The point and the
// rectangle collections share the identifier 'KSTP' and the same payload
// layout, yet a rectangle list must never be walked as points, nor rectangles
// appended to a point collection. So every Kestrel plug-in keeps a kind word in
// the heap block of the object's ParamReader, in the 4 bytes right before the
// reader that RunObject::paramReader points to:
//
//   [ uint32 kind ][ ParamReader (8 bytes) ]
//                  ^ RunObject::paramReader
//
// CreateRunObject writes it before anything can read the object and it never
// changes. Reading it needs no call into the other plug-in and changes no
// offset, identifier or record size the host relies on. It is read only after
// the identifier says the object is a Kestrel one, since other extensions'
// records carry no such word.
#pragma once

#include <cstdint>

#include "kestrel/host/FourCC.h"
#include "kestrel/host/RunObject.h"

namespace kestrel {

enum class ObjectKind : uint32_t {
  Unknown = 0,
  Camera = fourCC("kcam"),
  Image = fourCC("kimg"),
  PointCollection = fourCC("kpts"),
  RectangleCollection = fourCC("krct"),
  Main = fourCC("kmai"),
};

// The kind of a Kestrel object, or Unknown for anything else (null, a record
// whose identifier is not one of ours, or no reader).
ObjectKind objectKind(const RunObject* object);

inline bool isPointCollection(const RunObject* object) { return objectKind(object) == ObjectKind::PointCollection; }
inline bool isRectangleCollection(const RunObject* object) {
  return objectKind(object) == ObjectKind::RectangleCollection;
}
inline bool isImageObject(const RunObject* object) { return objectKind(object) == ObjectKind::Image; }
inline bool isCameraObject(const RunObject* object) { return objectKind(object) == ObjectKind::Camera; }

}  // namespace kestrel
