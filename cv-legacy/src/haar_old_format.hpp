// Cascades of the old format ("opencv-haar-classifier", what the haartraining
// tool of OpenCV 1.x wrote): a window "size", and stages of "trees" whose
// nodes each carry their "feature", a "threshold", and for each side either
// a leaf value (left_val, right_val) or the index of the next node in the
// tree (left_node, right_node). OpenCV 4 converts them to the newer format
// only inside CascadeClassifier::load, from a file name, which would read
// the file a second time after the check and would trust what it reads; so
// the conversion is made here, from the node already parsed, and its result
// goes through the same checks as any cascade of the newer format.
#pragma once

#include <opencv2/core/persistence.hpp>

#include <string>

namespace kestrel::cvlegacy {

// A map with "size" and no "stageType".
bool isOldFormatCascade(const cv::FileNode& node);

// The cascade as an XML storage text of the newer format, its leaves
// numbered in the order of the nodes, left before right. False when a value
// has the wrong type or is not finite, a node has no side or both kinds of
// one, or a node index does not point past the root.
bool convertOldFormatCascade(const cv::FileNode& old, std::string& newer);

} // namespace kestrel::cvlegacy
