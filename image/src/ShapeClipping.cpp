/*
 * Cuts lines and polygons to a box around the picture, and moves rectangle corners into one. The
 * box comes from reachOf or cornerBoxOf; clipSegment and clipPolygon apply its sides one after
 * another from the kSides table, while clampToBox treats each coordinate alone. Cuts are computed
 * in double and rounded once at the end, so rounding does not build up from side to side.
 */
#include "ShapeClipping.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kestrel::image {
namespace {

// Kestrel draws lines of thickness 1 itself, thicker ones by filling polygons.
bool kestrelFills(int thickness) { return thickness > 1; }

// More than half the thickest line (255) plus its round cap.
constexpr double kCornerMargin = 1024;

struct Point {
  double x, y;
};

CvPoint rounded(Point point) { return cvPoint(int(std::lround(point.x)), int(std::lround(point.y))); }

// One side of the box, as the half-plane inside it.
struct Side {
  double ClipBox::*bound;
  bool horizontal;  // compares y
  bool lower;       // inside is at or above the bound
  double of(Point p) const { return horizontal ? p.y : p.x; }
  bool inside(const ClipBox& box, Point p) const { return lower ? of(p) >= box.*bound : of(p) <= box.*bound; }
  // Needs a and b on different sides of the bound, which keeps the divisor from being zero. With a
  // = (0, 0), b = (10, 20) and a right bound of 5, t is 0.5 and the result is (5, 10).
  Point crossing(const ClipBox& box, Point a, Point b) const {
    const double t = (box.*bound - of(a)) / (of(b) - of(a));
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  }
};
const Side kSides[] = {
    {&ClipBox::left, false, true},
    {&ClipBox::right, false, false},
    {&ClipBox::top, true, true},
    {&ClipBox::bottom, true, false},
};

}  // namespace

ClipBox reachOf(const IplImage& picture, int thickness) {
  if (!kestrelFills(thickness)) {
    // A double holds both limits exactly, so every int coordinate counts as inside.
    return {double(INT_MIN), double(INT_MIN), double(INT_MAX), double(INT_MAX)};
  }
  return {-kReach, -kReach, picture.width + kReach, picture.height + kReach};
}

ClipBox cornerBoxOf(const IplImage& picture) {
  return {-kCornerMargin, -kCornerMargin, picture.width + kCornerMargin, picture.height + kCornerMargin};
}

CvPoint clampToBox(const ClipBox& box, CvPoint point) {
  return cvPoint(int(std::clamp(double(point.x), box.left, box.right)),
                 int(std::clamp(double(point.y), box.top, box.bottom)));
}

bool clipSegment(const ClipBox& box, CvPoint& a, CvPoint& b) {
  Point from{double(a.x), double(a.y)}, to{double(b.x), double(b.y)};
  for (const Side& side : kSides) {
    const bool fromInside = side.inside(box, from), toInside = side.inside(box, to);
    if (!fromInside && !toInside) return false;
    if (!fromInside) from = side.crossing(box, from, to);
    // At most one end is outside here, so `from` was not moved for this side when `to` is.
    if (!toInside) to = side.crossing(box, from, to);
  }
  a = rounded(from);
  b = rounded(to);
  return true;
}

std::vector<CvPoint> clipPolygon(const ClipBox& box, const std::vector<CvPoint>& polygon) {
  std::vector<Point> points;
  for (CvPoint p : polygon) points.push_back({double(p.x), double(p.y)});
  // Sutherland-Hodgman: the polygon cut by one side of the box after another.
  for (const Side& side : kSides) {
    std::vector<Point> cut;
    for (size_t i = 0; i < points.size(); ++i) {
      // The edge ending at point i; for i = 0 the modulo picks the last point, which closes the
      // polygon.
      const Point from = points[(i + points.size() - 1) % points.size()], to = points[i];
      const bool fromInside = side.inside(box, from), toInside = side.inside(box, to);
      if (fromInside != toInside) cut.push_back(side.crossing(box, from, to));
      if (toInside) cut.push_back(to);
    }
    points = std::move(cut);
  }
  std::vector<CvPoint> clipped;
  for (Point p : points) clipped.push_back(rounded(p));
  return clipped;
}

}  // namespace kestrel::image
