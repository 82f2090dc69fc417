// Drawing into the picture in place. Coordinates go to Kestrel unchanged: it
// clips whatever falls outside the picture, except where that would cost it
// seconds or fault (see ShapeClipping.h). Without a picture (after a failed
// load) nothing is drawn and the error is reported, yet the object is still
// marked for redraw as after every drawing action.
#include <algorithm>
#include <memory>

#include "Colour.h"
#include "ImageRoutines.h"
#include "ShapeClipping.h"
#include "cv-legacy/cv-legacy.h"
#include "kestrel/Errors.h"
#include "kestrel/WrappingArithmetic.h"
#include "kestrel/collections/PointCollection.h"

namespace kestrel::image {
namespace {

constexpr int kEightConnected = 8;
constexpr int kDefaultLine = 0;  // Kestrel's default, 8-connected
constexpr int kFilled = -1;

int clampThickness(int32_t thickness) { return std::clamp(thickness, 1, 255); }

struct CvFreer {
  void operator()(void* block) const { cvFree_(block); }
};
// A block from Kestrel's allocator, given back on every way out.
template <typename T>
using CvBlock = std::unique_ptr<T[], CvFreer>;

template <typename T>
CvBlock<T> allocateCvBlock(size_t count) {
  return CvBlock<T>(static_cast<T*>(cvAlloc(count * sizeof(T))));
}

// Nodes reachable from the head, at most as many as the list claims: a count
// larger than the chain must not send the walk past its end.
int32_t walkableNodes(const ListPayload<PointNode>& list) {
  int32_t nodes = 0;
  for (const PointNode* node = list.head; node != nullptr && nodes < list.count; node = node->next) {
    ++nodes;
  }
  return nodes;
}

// The picture to draw on; null, reported, while the object holds none.
IplImage* pictureToDrawOn(RunObject& object) {
  IplImage* picture = recordOf(object).image;
  if (picture == nullptr) {
    reportError(kErrorNoPicture, "the object holds no picture to draw on (its last load failed)");
  }
  return picture;
}

enum class RectangleStyle { Outline, Filled };

// Both rectangle actions read the same corner and colour parameters; only the
// outline has a thickness.
void rectangleAction(RunObject& object, ParamReader& reader, RectangleStyle style) {
  const int32_t x = reader.readInteger();
  const int32_t y = reader.readInteger();
  const int32_t width = reader.readInteger();
  const int32_t height = reader.readInteger();
  const CvScalar colour = pictureColour(reader.readInteger());
  const int thickness = style == RectangleStyle::Filled ? kFilled : clampThickness(reader.readInteger());
  if (IplImage* picture = pictureToDrawOn(object)) {
    const ClipBox box = cornerBoxOf(*picture);
    cvRectangle(picture, clampToBox(box, cvPoint(x, y)),
                clampToBox(box, cvPoint(wrappingSum(x, width), wrappingSum(y, height))), colour, thickness,
                kEightConnected, 0);
  }
  markChanged(object);
}

}  // namespace

void drawRectangle(RunObject& object, ParamReader& reader) { rectangleAction(object, reader, RectangleStyle::Outline); }

void fillRectangle(RunObject& object, ParamReader& reader) { rectangleAction(object, reader, RectangleStyle::Filled); }

void drawLine(RunObject& object, ParamReader& reader) {
  const int32_t firstX = reader.readInteger();
  const int32_t firstY = reader.readInteger();
  const int32_t secondX = reader.readInteger();
  const int32_t secondY = reader.readInteger();
  const CvScalar colour = pictureColour(reader.readInteger());
  const int thickness = clampThickness(reader.readInteger());
  const int lineType = reader.readInteger() == 1 ? CV_AA : kDefaultLine;
  CvPoint first = cvPoint(firstX, firstY), second = cvPoint(secondX, secondY);
  IplImage* picture = pictureToDrawOn(object);
  if (picture != nullptr && clipSegment(reachOf(*picture, thickness), first, second)) {
    cvLine(picture, first, second, colour, thickness, lineType, 0);
  }
  markChanged(object);
}

void drawText(RunObject& object, ParamReader& reader) {
  const char* text = reader.readText();
  const int32_t x = reader.readInteger();
  const int32_t y = reader.readInteger();
  const CvScalar colour = pictureColour(reader.readInteger());
  if (IplImage* picture = pictureToDrawOn(object)) {
    CvFont font;
    cvInitFont(&font, CV_FONT_HERSHEY_SIMPLEX, 0.5, 0.5, 0.0, 1, kEightConnected);
    cvPutText(picture, text, cvPoint(x, y), &font, colour);
  }
  markChanged(object);
}

void drawPolygon(RunObject& object, ParamReader& reader) {
  RunObject* collection = reader.readObject();
  const CvScalar colour = pictureColour(reader.readInteger());
  const int thickness = clampThickness(reader.readInteger());

  IplImage* picture = pictureToDrawOn(object);
  const ListPayload<PointNode>* points =
      picture != nullptr && expectObject(collection, ObjectKind::PointCollection) ? pointList(collection) : nullptr;
  int pointCount = points != nullptr ? walkableNodes(*points) : 0;
  if (pointCount > 0) {
    // One contour: Kestrel takes an array of contours. The point array is
    // declared last so it goes first, before the array that points to it.
    CvBlock<CvPoint*> contours = allocateCvBlock<CvPoint*>(1);
    CvBlock<CvPoint> contour = allocateCvBlock<CvPoint>(pointCount);
    const PointNode* node = points->head;
    for (int i = 0; i < pointCount; ++i, node = node->next) {
      contour[i] = cvPoint(node->x, node->y);
    }
    const ClipBox box = reachOf(*picture, thickness);
    CvPoint* const end = contour.get() + pointCount;
    if (!std::all_of(contour.get(), end, [&](CvPoint point) { return box.contains(point); })) {
      // Only far points cost more than the two blocks.
      const std::vector<CvPoint> clipped = clipPolygon(box, std::vector<CvPoint>(contour.get(), end));
      pointCount = int(clipped.size());
      if (pointCount > 0) {
        contour = allocateCvBlock<CvPoint>(clipped.size());
        std::copy(clipped.begin(), clipped.end(), contour.get());
      }
    }
    if (pointCount > 0) {
      contours[0] = contour.get();
      cvPolyLine(picture, contours.get(), &pointCount, 1, 1, colour, thickness, kEightConnected, 0);
    }
  }
  markChanged(object);
}

}  // namespace kestrel::image
