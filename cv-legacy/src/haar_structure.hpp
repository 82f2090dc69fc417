// The structure of a cascade of the newer format (the "cascade" node that
// opencv_traincascade writes), checked before cv::CascadeClassifier::read
// sees it. That reader trusts every index and count it is given: a feature
// index outside the features, a tree child past its tree, too few leaf
// values or more than three rectangles in a feature read or write outside
// its arrays, a child pointing back up its tree loops for ever, and a
// rectangle outside the window reads outside the picture.
#pragma once

#include <opencv2/core/persistence.hpp>

#include <string>

namespace kestrel::cvlegacy {

// Windows of detectors are at most this wide and high (Debian's largest is
// 64 x 16).
constexpr int kMaxWindowSide = 1024;

// The work of a search is bounded by the nodes a window can pass through:
// a window that no stage rejects early is taken through every node of every
// stage (a tree's nodes may all lie on one path), and a cascade can make
// nearly every window do so, for each of the some 50,000 windows of a
// 640 x 480 picture. Each node so costs about 60 microseconds of a pass
// there. Debian's largest cascade (frontalface_alt_tree) has 8,468 nodes in
// all and at most 406 in a stage (frontalface_default 2,913 and 211), so
// the bounds are twice and ten times that: a pass at them costs at most
// about 1 s on a 640 x 480 picture.
constexpr int kMaxNodesPerStage = 4096;
constexpr int kMaxNodes = 16384;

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
//   at most kMaxNodesPerStage nodes in a stage and kMaxNodes in all;
//   and not every stage accepting every window, which finds nothing but
//   makes every window a candidate.
// A cascade refused for a bound of its size gets `refusal`, the reason.
int checkedStageCount(const cv::FileNode& cascade, std::string& refusal);

} // namespace kestrel::cvlegacy
