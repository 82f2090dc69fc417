// Reading the values of a parsed cascade file with their types checked: what
// cv::FileNode's conversions would turn into 0 or a truncated number is
// refused instead.
#pragma once

#include <opencv2/core/persistence.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {

inline bool readInt(const cv::FileNode& node, int& value)
{
    if (!node.isInt())
        return false;
    value = static_cast<int>(node);
    return true;
}

// An integer or a real number, finite.
inline bool readFinite(const cv::FileNode& node, double& value)
{
    if (!node.isInt() && !node.isReal())
        return false;
    value = static_cast<double>(node);
    return std::isfinite(value);
}

inline bool readText(const cv::FileNode& node, std::string& value)
{
    if (!node.isString())
        return false;
    value = static_cast<std::string>(node);
    return true;
}

// The elements of a sequence, in order (a linear walk: indexing a sequence
// node walks it from its start).
inline bool readSequence(const cv::FileNode& node, std::vector<cv::FileNode>& elements)
{
    elements.clear();
    if (!node.isSeq())
        return false;
    elements.reserve(node.size());
    for (cv::FileNodeIterator it = node.begin(); it != node.end(); ++it)
        elements.push_back(*it);
    return true;
}

} // namespace kestrel::cvlegacy
