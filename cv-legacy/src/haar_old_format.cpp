/*
 * Turns a cascade of nested stages, trees and nodes into the flat layout of the newer format. The
 * reading functions first copy the whole parsed node into Stage, Tree and Feature values, checking
 * types on the way, and stop at the first value that does not fit. The features of all trees go
 * into one shared list, and each tree node keeps only its index there. Writing starts once
 * everything has been read, so a refused cascade leaves the caller's string untouched.
 */
#include "haar_old_format.hpp"

#include "haar_nodes.hpp"

#include <algorithm>
#include <vector>

namespace kestrel::cvlegacy {
namespace {

struct Rect
{
    int x, y, width, height;
    double weight;
};

struct Feature
{
    std::vector<Rect> rects;
    int tilted = 0;
};

// A tree in the flat form it is written in: node i has its three numbers at children[3 * i] and
// its threshold at thresholds[i]. A child above 0 is a node index; 0 or below is a leaf, negated.
struct Tree
{
    std::vector<int> children; // left, right, feature index per node
    std::vector<double> thresholds;
    std::vector<double> leaves;
};

struct Stage
{
    double threshold = 0;
    std::vector<Tree> trees;
};

// Appends to feature.rects, so it expects a fresh Feature. A missing "tilted" leaves the 0 it
// starts with, while one that is present must be an integer.
bool readFeature(const cv::FileNode& node, Feature& feature)
{
    std::vector<cv::FileNode> rects, values;
    const cv::FileNode tilted = node["tilted"];
    if (!node.isMap() || !readSequence(node["rects"], rects) || (!tilted.empty() && !readInt(tilted, feature.tilted)))
        return false;
    for (const cv::FileNode& rect : rects) {
        Rect r{};
        if (!readSequence(rect, values) || values.size() != 5 || !readInt(values[0], r.x) || !readInt(values[1], r.y)
            || !readInt(values[2], r.width) || !readInt(values[3], r.height) || !readFinite(values[4], r.weight))
            return false;
        feature.rects.push_back(r);
    }
    return true;
}

// One side of a node: a leaf value, appended to the tree's leaves (child
// -index), or the index of another node of the tree, which is never the root.
bool readChild(const cv::FileNode& node, const char* valueKey, const char* nodeKey, Tree& tree, int& child)
{
    const cv::FileNode value = node[valueKey], next = node[nodeKey];
    // Equal means both keys are there or neither is; a side needs exactly one.
    if (value.empty() == next.empty())
        return false;
    if (next.empty()) {
        double leaf = 0;
        if (!readFinite(value, leaf))
            return false;
        // The index is taken before the leaf is appended, so the first leaf is 0, the next -1. A
        // root with left_val and right_node 1, followed by a node with two leaf values, gives
        // children 0, 1 and then -1, -2.
        child = -static_cast<int>(tree.leaves.size());
        tree.leaves.push_back(leaf);
        return true;
    }
    // 0 already stands for the first leaf, so it cannot also name a node.
    return readInt(next, child) && child > 0;
}

// Appends one entry per node to the tree and to the shared features. After a failure both may be
// partly filled, and the caller has to discard them.
bool readTree(const cv::FileNode& node, Tree& tree, std::vector<Feature>& features)
{
    std::vector<cv::FileNode> nodes;
    if (!readSequence(node, nodes) || nodes.empty())
        return false;
    for (const cv::FileNode& one : nodes) {
        Feature feature;
        double threshold = 0;
        int left = 0, right = 0;
        // The order of these calls numbers the leaves: the left side must be read before the
        // right, as each readChild may append one.
        if (!one.isMap() || !readFeature(one["feature"], feature) || !readFinite(one["threshold"], threshold)
            || !readChild(one, "left_val", "left_node", tree, left)
            || !readChild(one, "right_val", "right_node", tree, right))
            return false;
        // features.size() is the index this node's feature gets from the push_back below, so the
        // insert has to come first. The count runs on across trees and stages: the third node of
        // the whole cascade gets 2.
        tree.children.insert(tree.children.end(), {left, right, static_cast<int>(features.size())});
        tree.thresholds.push_back(threshold);
        features.push_back(std::move(feature));
    }
    return true;
}

bool readStages(const cv::FileNode& node, std::vector<Stage>& stages, std::vector<Feature>& features)
{
    std::vector<cv::FileNode> stageNodes, treeNodes;
    if (!readSequence(node, stageNodes))
        return false;
    for (const cv::FileNode& stageNode : stageNodes) {
        Stage stage;
        if (!stageNode.isMap() || !readFinite(stageNode["stage_threshold"], stage.threshold)
            || !readSequence(stageNode["trees"], treeNodes))
            return false;
        for (const cv::FileNode& treeNode : treeNodes) {
            stage.trees.emplace_back();
            if (!readTree(treeNode, stage.trees.back(), features))
                return false;
        }
        stages.push_back(std::move(stage));
    }
    return true;
}

// The formatter would break these << chains after every string; a key
// stays beside its value, as in the file they write.
// clang-format off
void writeTree(cv::FileStorage& out, const Tree& tree)
{
    out << "{" << "internalNodes" << "[:";
    // Four numbers a node: left, right, feature index, threshold. A tree of one node with two
    // leaves, feature 7 and threshold 0.5 gives 0 -1 7 0.5.
    for (std::size_t i = 0; i < tree.thresholds.size(); ++i)
        out << tree.children[3 * i] << tree.children[3 * i + 1] << tree.children[3 * i + 2] << tree.thresholds[i];
    out << "]" << "leafValues" << "[:";
    for (double leaf : tree.leaves)
        out << leaf;
    out << "]" << "}";
}
// clang-format on

// clang-format off
void writeFeature(cv::FileStorage& out, const Feature& feature)
{
    out << "{" << "rects" << "[";
    for (const Rect& r : feature.rects)
        out << "[:" << r.x << r.y << r.width << r.height << r.weight << "]";
    out << "]" << "tilted" << feature.tilted << "}";
}
// clang-format on

} // namespace

bool isOldFormatCascade(const cv::FileNode& node)
{
    return node.isMap() && !node["size"].empty() && node["stageType"].empty();
}

// clang-format off
bool convertOldFormatCascade(const cv::FileNode& old, std::string& newer)
{
    std::vector<cv::FileNode> size;
    int width = 0, height = 0;
    std::vector<Stage> stages;
    std::vector<Feature> features;
    if (!isOldFormatCascade(old) || !readSequence(old["size"], size) || size.size() != 2 || !readInt(size[0], width)
        || !readInt(size[1], height) || !readStages(old["stages"], stages, features))
        return false;

    // The largest tree count of any stage, written below as the cascade's own maxWeakCount; each
    // stage also carries its own count.
    std::size_t mostTrees = 0;
    for (const Stage& stage : stages)
        mostTrees = std::max(mostTrees, stage.trees.size());
    // With MEMORY no file is made: the name only selects XML as the format.
    cv::FileStorage out(".xml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
    // The old "size" holds width, then height; here each goes under its own key, so 20 and 24
    // become height 24 and width 20.
    out << "cascade" << "{" << "stageType" << "BOOST" << "featureType" << "HAAR" << "height" << height << "width"
        << width;
    out << "stageParams" << "{" << "maxWeakCount" << static_cast<int>(mostTrees) << "}";
    out << "featureParams" << "{" << "maxCatCount" << 0 << "}";
    out << "stageNum" << static_cast<int>(stages.size()) << "stages" << "[";
    for (const Stage& stage : stages) {
        out << "{" << "maxWeakCount" << static_cast<int>(stage.trees.size()) << "stageThreshold" << stage.threshold
            << "weakClassifiers" << "[";
        for (const Tree& tree : stage.trees)
            writeTree(out, tree);
        out << "]" << "}";
    }
    out << "]" << "features" << "[";
    // Written in list order, since the indices in internalNodes are positions in this sequence.
    for (const Feature& feature : features)
        writeFeature(out, feature);
    out << "]" << "}";
    newer = out.releaseAndGetString();
    return true;
}
// clang-format on

} // namespace kestrel::cvlegacy
