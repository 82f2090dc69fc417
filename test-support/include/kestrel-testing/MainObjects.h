// What the main plug-in's tests, the benchmarks and the load program share:
// pictures and videos with faces, detection done directly for comparison,
// views of the records that face detection reads and extends, and the error
// log the main object writes.
#pragma once

#include <cv-legacy/cv-legacy.h>

#include <cstdint>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kestrel-testing/PluginTests.h"
#include "kestrel/collections/PointCollection.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::testing {

// Test pictures.
cv::Mat scaledPhoto(double factor);
// The photo twice, side by side: two faces.
cv::Mat twoFaces();
cv::Mat uniform(int width, int height, uint8_t grey);

// The photo scaled by `scale`, at `left + frame * step` and `top + frame * step / 2`
// of a dark 640x480 canvas: the face moves right and down a little per frame.
struct MovingFace {
  double scale = 0.75;
  int left = 60;
  int top = 10;
  int step = 4;
  int frames = 10;

  cv::Mat frame(int index) const;
  // An MJPG AVI file of every frame, at `path`.
  void write(const std::string& path) const;
};

// One rectangle of a collection, in its node's field order.
struct Rect {
  int32_t x, y, width, height;
  bool operator==(const Rect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);
using Rects = std::vector<Rect>;

// What cvHaarDetectObjects finds in `picture` with the plug-in's settings
// (scale 1.1, 3 neighbours, no flags) and the given minimum size; the cascade
// is loaded for the call.
Rects detectDirectly(const IplImage* picture, const std::string& cascadePath, int minimumSize = 40);

// What detectDirectly finds in each frame of a video, read through the
// capture functions the camera object uses.
std::vector<Rects> facesPerFrame(const std::string& videoPath, const std::string& cascadePath);

// Everything a collection holds: its four payload words and, node by node,
// the address and the values. Equal snapshots mean an untouched list.
struct ListSnapshot {
  const void* head = nullptr;
  const void* tail = nullptr;
  const void* current = nullptr;
  int32_t count = 0;
  std::vector<const void*> nodes;
  Rects values;  // for points: x, y and zero width and height
  bool operator==(const ListSnapshot& other) const {
    return head == other.head && tail == other.tail && current == other.current && count == other.count &&
           nodes == other.nodes && values == other.values;
  }
};
std::ostream& operator<<(std::ostream& out, const ListSnapshot& list);
ListSnapshot snapshotRectangles(const simhost::Object& collection);
ListSnapshot snapshotPoints(const simhost::Object& collection);

// The rectangles of a rectangle collection, head first, after checking the
// list's invariants (count, tail, the last node's next).
Rects rectanglesOf(const simhost::Object& collection);

// Every payload byte of an object's record (from offset 344 on).
std::vector<uint8_t> payloadBytes(const simhost::Object& object);

// A log the main object wrote: its lines, and the tab-separated fields of
// one (time, code, function, message, file, line).
std::vector<std::string> logLines(const std::string& path);
std::vector<std::string> logFields(const std::string& line);
// Whether a field is the local time as the log writes it, "YYYY-MM-DD HH:MM:SS".
bool isLogTime(const std::string& field);

IplImage* pictureOf(const simhost::Object& image);
// The picture's pixels, row by row without padding; empty without a picture.
std::vector<uint8_t> picturePixels(const simhost::Object& image);

}  // namespace kestrel::testing
