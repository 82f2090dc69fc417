// Kestrel draws a thick line in time proportional to its whole length, and
// divides by zero once a shape spans 2^31 pixels or more, so an author's
// coordinates at the far ends of 32 bits would stall or crash the host. Shapes
// are cut to the picture grown by a margin wider than any line before they are
// drawn: everything that shows in the picture stays where it was, and what
// reaches Kestrel spans a few thousand pixels at most.
#pragma once

#include <vector>

#include "cvlegacy/cvlegacy.h"

namespace kestrel::image {

struct ClipBox {
  double left, top, right, bottom;
  bool contains(CvPoint point) const {
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
  }
};

// The picture's area grown on every side by more than half the thickest line.
ClipBox clipBoxOf(const IplImage& picture);

// Moves each coordinate into the box; exact for rectangles, whose edges run
// along the axes.
CvPoint clampToBox(const ClipBox& box, CvPoint point);

// The part of the segment a-b inside the box, in a and b; false when none is.
bool clipSegment(const ClipBox& box, CvPoint& a, CvPoint& b);

// The closed polygon cut to the box (edges along the box's sides join the
// parts); empty when none of it is inside.
std::vector<CvPoint> clipPolygon(const ClipBox& box, const std::vector<CvPoint>& polygon);

}  // namespace kestrel::image
