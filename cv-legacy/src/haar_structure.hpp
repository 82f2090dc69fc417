// The structure of a cascade of the newer format (the "cascade" node that
// opencv_traincascade writes), checked before cv::CascadeClassifier::read
// sees it. That reader trusts every index and count it is given: a feature
// index outside the features, a tree child past its tree, too few leaf
// values or more than three rectangles in a feature read or write outside
// its arrays, a child pointing back up its tree loops for ever, and a
// rectangle outside the window reads outside the picture.
#pragma once

#include <opencv2/core/persistence.hpp>

namespace kestrel::cvlegacy {

// Windows of detectors are at most this wide and high (Debian's largest is
// 64 x 16).
constexpr int kMaxWindowSide = 1024;

// The number of stages when `cascade` is sound, else -1. Sound means:
//   stageType "BOOST"; featureType "HAAR" with featureParams maxCatCount 0
//   (thresholds) or "LBP" with 256 (8 words of categories per node);
//   width and height of 1 to kMaxWindowSide;
//   stages, each with a finite stageThreshold and weakClassifiers, each a
//   tree: internalNodes a whole number of nodes (left, right, featureIdx,
//   then the threshold or the 8 words), featureIdx inside the features,
//   children that reach every node and every one of the nodes + 1 leaves
//   exactly once from node 0 (no cycle, no index outside the tree), and
//   nodes + 1 finite leafValues;
//   features: for HAAR 1 to 3 rects of integer x, y, width, height and a
//   finite weight, inside the window (a tilted one, turned 45 degrees about
//   its top corner, too); for LBP one rect whose 3 x 3 cells lie inside it;
//   and not every stage accepting every window, which finds nothing but
//   makes every window a candidate.
int checkedStageCount(const cv::FileNode& cascade);

} // namespace kestrel::cvlegacy
