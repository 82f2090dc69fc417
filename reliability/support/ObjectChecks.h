// What an object of the five plug-ins holds, read from its record as other
// plug-ins read it, and the invariants every reader relies on: a collection's
// count is the number of nodes walkable from its head, its tail is the last
// node and its current is null outside loops; an image holds a picture of a
// format the library describes (of no pixels for an object of no width or
// height), or none, and keeps the display surface it was made with; the header fields set at creation never change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/Host.h"

struct _IplImage;

namespace kestrel::reliability {

enum class ObjectType { Camera, Image, Points, Rectangles, Main, Foreign };
ObjectType objectType(const simhost::Object& object);

struct PictureFormat {
  int width = 0, height = 0, depth = 0, channels = 0;
  bool operator==(const PictureFormat& other) const {
    return width == other.width && height == other.height && depth == other.depth && channels == other.channels;
  }
};

struct ObjectSnapshot {
  ObjectType type = ObjectType::Foreign;
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint32_t identifier = 0;
  const void* paramReader = nullptr;
  const void* capture = nullptr;       // cameras
  const _IplImage* picture = nullptr;  // images
  PictureFormat format;
  const void* surface = nullptr;
  // Collections: the payload words and, node by node, address and values
  // (points give x, y, 0, 0).
  const void* head = nullptr;
  const void* tail = nullptr;
  const void* current = nullptr;
  int32_t count = 0;
  std::vector<const void*> nodes;
  std::vector<std::array<int32_t, 4>> values;
};

ObjectSnapshot snapshot(const simhost::Object& object);

// Faults of the invariants above, each a sentence naming the object; empty
// when all hold. `made` is the object as it was right after creation.
std::vector<std::string> invariantFaults(const simhost::Object& object, const ObjectSnapshot& made);

// "what it held" comparisons, for the rules of each routine.
bool sameList(const ObjectSnapshot& before, const ObjectSnapshot& after);
// `after` holds every node of `before`, unchanged and in order, at its front.
bool keepsListPrefix(const ObjectSnapshot& before, const ObjectSnapshot& after);
bool samePicture(const ObjectSnapshot& before, const ObjectSnapshot& after);
// The same list, picture and capture: nothing it holds changed.
bool sameHoldings(const ObjectSnapshot& before, const ObjectSnapshot& after);

}  // namespace kestrel::reliability
