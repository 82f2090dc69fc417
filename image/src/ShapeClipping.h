// Kestrel walks a thin shape (thickness 1) only inside the picture: it clips
// each line to the picture first, so thin lines, outlines and polygons cost
// the same at any length and are safe over all of 32 bits. A shape it fills,
// though (a line or polygon edge thicker than 1, a thick rectangle outline, a
// filled rectangle), it fills row by row from the shape's topmost row, the
// rows above the picture included: about 8.5 ns a row for each edge on this
// i386 build, so 9 ms for an edge that comes from 2^20 px above the picture,
// 0.85 s from 10^8, 18 s from 2^31; and once a filled shape spans 2^31 rows
// its row arithmetic overflows and it divides by zero.
//
// So a line or polygon that lies within kReach (2^20 px) of the picture on
// every side goes to Kestrel as given and draws exactly what the library
// draws: two to three orders of magnitude past any picture an object holds,
// while an edge at the bound costs half a frame of the host at 60 Hz. Only a
// thick one that reaches farther is cut to the picture grown by kReach
// first: it then costs what a shape at the bound does, and its cut points,
// rounded to whole pixels at least 2^20 px away, move what shows in the
// picture by less than a thousandth of a pixel per thousand pixels of
// picture. Rectangles are cheaper still: their edges run along the axes, so
// moving a corner that lies outside the picture along an axis changes no
// pixel as long as it stays outside by more than the thickest line; their
// corners are always moved that close.
#pragma once

#include <vector>

#include "cv-legacy/cv-legacy.h"

namespace kestrel::image {

inline constexpr double kReach = 1 << 20;

struct ClipBox {
  double left, top, right, bottom;
  bool contains(CvPoint point) const {
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
  }
};

// Where Kestrel may take a line or polygon of that thickness as given: the
// picture grown by kReach on every side when it fills the shape, every point
// when the shape is thin.
ClipBox reachOf(const IplImage& picture, int thickness);

// Where a rectangle's corners may be moved without changing a pixel: the
// picture grown by more than half the thickest line (255) with its round cap.
ClipBox cornerBoxOf(const IplImage& picture);

// Moves each coordinate into the box.
CvPoint clampToBox(const ClipBox& box, CvPoint point);

// The part of the segment a-b inside the box, in a and b (unchanged when both
// lie inside); false when none is.
bool clipSegment(const ClipBox& box, CvPoint& a, CvPoint& b);

// The closed polygon cut to the box (edges along the box's sides join the
// parts); empty when none of it is inside.
std::vector<CvPoint> clipPolygon(const ClipBox& box, const std::vector<CvPoint>& polygon);

}  // namespace kestrel::image
