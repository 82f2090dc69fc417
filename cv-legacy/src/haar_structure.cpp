/*
 * Walks a cascade's node tree from the top down and yields its stage count, or -1 at the first
 * thing found unsound. The window size and kind of feature are read first into one Shape, which
 * the later checks measure against: features must fit the window, and tree nodes must name a
 * feature that exists. Results then flow back up: each tree reports its lowest leaf and node
 * count, each stage sums these, and the last step weighs the sums of all stages.
 */
#include "haar_structure.hpp"

#include "haar_nodes.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::cvlegacy {
namespace {

// What OpenCV's reader takes from the cascade node.
struct Shape
{
    bool lbp = false;
    int width = 0;
    int height = 0;
    int features = 0;
};

// OpenCV lowers every stage threshold by this much as it reads it.
constexpr float kThresholdEpsilon = 1e-5f;
constexpr int kLbpCategoryWords = 8; // 256 categories, 32 per word

bool readShape(const cv::FileNode& cascade, Shape& shape)
{
    std::string stageType, featureType;
    int categories = -1;
    if (!cascade.isMap() || !readText(cascade["stageType"], stageType) || stageType != "BOOST"
        || !readText(cascade["featureType"], featureType) || !readInt(cascade["width"], shape.width)
        || !readInt(cascade["height"], shape.height) || !readInt(cascade["featureParams"]["maxCatCount"], categories))
        return false;
    shape.lbp = featureType == "LBP";
    if (!shape.lbp && featureType != "HAAR")
        return false;
    // LBP needs 32 * 8 = 256 categories, which fixes the length of a node at 8 words in soundTree;
    // HAAR needs 0.
    if (categories != (shape.lbp ? 32 * kLbpCategoryWords : 0))
        return false;
    return shape.width >= 1 && shape.width <= kMaxWindowSide && shape.height >= 1 && shape.height <= kMaxWindowSide;
}

// The arguments are 64 bits wide so that adding two large ints cannot overflow. Touching the far
// edge is allowed: from 20, length 4 fits a limit of 24, length 5 does not. A length of 0 passes.
bool inside(int64_t from, int64_t length, int limit) { return from >= 0 && length >= 0 && from + length <= limit; }

// x, y, width, height, weight; a tilted rectangle is turned 45 degrees
// about (x, y): its corners are (x, y), (x + w, y + w), (x - h, y + h) and
// (x + w - h, y + w + h).
bool soundHaarRect(const cv::FileNode& rect, bool tilted, const Shape& shape)
{
    std::vector<cv::FileNode> values;
    int r[4];
    double weight = 0;
    if (!readSequence(rect, values) || values.size() != 5 || !readFinite(values[4], weight))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!readInt(values[i], r[i]))
            return false;
    const int64_t x = r[0], y = r[1], w = r[2], h = r[3];
    if (!tilted)
        return inside(x, w, shape.width) && inside(y, h, shape.height);
    // The turned rectangle spans w + h columns from x - h and w + h rows from y: x 6, y 2, w 4, h
    // 3 covers columns 3 to 10 and rows 2 to 9. The signs of w and h are tested apart because
    // inside() sees only their sum, where w 5 and h -2 would pass as 3.
    return w >= 0 && h >= 0 && inside(x - h, w + h, shape.width) && inside(y, w + h, shape.height);
}

bool soundFeature(const cv::FileNode& feature, const Shape& shape)
{
    if (!feature.isMap())
        return false;
    std::vector<cv::FileNode> rects;
    if (shape.lbp) {
        int r[4];
        if (!readSequence(feature["rect"], rects) || rects.size() != 4)
            return false;
        for (int i = 0; i < 4; ++i)
            if (!readInt(rects[i], r[i]))
                return false;
        // The rect describes one cell of the 3 x 3, so the whole reaches three widths and heights:
        // x 3 with a width of 7 ends at 24.
        return inside(r[0], int64_t(3) * r[2], shape.width) && inside(r[1], int64_t(3) * r[3], shape.height);
    }
    int tilted = 0;
    // A feature without this entry counts as upright; one whose entry is no integer is refused.
    const cv::FileNode tiltedNode = feature["tilted"];
    if (!tiltedNode.empty() && !readInt(tiltedNode, tilted))
        return false;
    if (!readSequence(feature["rects"], rects) || rects.empty() || rects.size() > 3)
        return false;
    for (const cv::FileNode& rect : rects)
        if (!soundHaarRect(rect, tilted != 0, shape))
            return false;
    return true;
}

// Children: a positive index is an internal node, 0 or a negative one leaf
// -index. From node 0, every node and every one of the nodes + 1 leaves is
// reached exactly once.
bool isTree(const std::vector<int>& left, const std::vector<int>& right)
{
    // Both vectors must have the same length and hold at least one node, since node 0 is marked
    // unasked; soundTree refuses an empty list first.
    const int nodes = static_cast<int>(left.size());
    std::vector<char> nodeSeen(nodes, 0), leafSeen(nodes + 1, 0);
    std::vector<int> pending{0};
    nodeSeen[0] = 1;
    int nodesReached = 1, leavesReached = 0;
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        for (const int child : {left[node], right[node]}) {
            if (child > 0) {
                if (child >= nodes || nodeSeen[child])
                    return false;
                // Marked before it is queued, so no node is queued twice and the walk ends even
                // when children form a cycle.
                nodeSeen[child] = 1;
                ++nodesReached;
                pending.push_back(child);
            } else {
                // The range is tested before the sign is turned, so the smallest int is never
                // negated. For two nodes, left {1, 0} and right {-2, -1} reach node 1 and leaves
                // 2, 0 and 1, and pass.
                if (child < -nodes || leafSeen[-child])
                    return false;
                leafSeen[-child] = 1;
                ++leavesReached;
            }
        }
    }
    // Repeats were refused above; the counts catch nodes that no path from node 0 leads to.
    return nodesReached == nodes && leavesReached == nodes + 1;
}

// One weak classifier of `nodes` nodes; lowest is the least it adds to its
// stage's sum.
bool soundTree(const cv::FileNode& tree, const Shape& shape, double& lowest, std::size_t& nodes)
{
    // 11 values per node for LBP and 4 for HAAR, so 22 LBP values make two nodes and call for
    // three leaves.
    const int step = shape.lbp ? 3 + kLbpCategoryWords : 4;
    std::vector<cv::FileNode> values, leaves;
    if (!tree.isMap() || !readSequence(tree["internalNodes"], values) || values.empty() || values.size() % step != 0
        || !readSequence(tree["leafValues"], leaves))
        return false;
    nodes = values.size() / step;
    if (leaves.size() != nodes + 1)
        return false;
    std::vector<int> left(nodes), right(nodes);
    for (std::size_t i = 0; i < nodes; ++i) {
        const cv::FileNode* node = &values[i * step];
        int feature = -1, word = 0;
        double threshold = 0;
        if (!readInt(node[0], left[i]) || !readInt(node[1], right[i]) || !readInt(node[2], feature) || feature < 0
            || feature >= shape.features)
            return false;
        for (int k = 3; k < step; ++k)
            if (shape.lbp ? !readInt(node[k], word) : !readFinite(node[k], threshold))
                return false;
    }
    if (!isTree(left, right))
        return false;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        double value = 0;
        if (!readFinite(leaves[i], value))
            return false;
        // The detector sums leaves as floats.
        const double leaf = static_cast<float>(value);
        // The first leaf replaces whatever the caller passed in.
        lowest = i == 0 || leaf < lowest ? leaf : lowest;
    }
    return true;
}

std::string nodesRefused(const char* what, int bound)
{
    return std::string(what) + " more than " + std::to_string(bound)
           + " nodes, the most Kestrel searches with: a window may have to pass through every one";
}

// False when the stage is unsound or has more than kMaxNodesPerStage nodes
// (`nodes` of them); mayReject tells whether some window can fall below its
// threshold.
bool soundStage(const cv::FileNode& stage, const Shape& shape, bool& mayReject, std::size_t& nodes,
                std::string& refusal)
{
    double threshold = 0;
    std::vector<cv::FileNode> trees;
    if (!stage.isMap() || !readFinite(stage["stageThreshold"], threshold)
        || !readSequence(stage["weakClassifiers"], trees) || trees.empty())
        return false;
    double lowestSum = 0;
    nodes = 0;
    for (const cv::FileNode& tree : trees) {
        double lowest = 0;
        std::size_t treeNodes = 0;
        if (!soundTree(tree, shape, lowest, treeNodes))
            return false;
        lowestSum += lowest;
        nodes += treeNodes;
        // Tested after each tree, so an oversized stage is given up without reading its remaining
        // trees. Exactly the bound still passes.
        if (nodes > static_cast<std::size_t>(kMaxNodesPerStage)) {
            refusal = nodesRefused("one of its stages has", kMaxNodesPerStage);
            return false;
        }
    }
    // Lowest leaves of -0.5 and -0.3 sum to -0.8, which is below a threshold of -0.7 less the
    // epsilon, so the stage may reject; with a threshold of -0.9 it cannot. The sum is a bound:
    // one window need not reach all those leaves at once.
    mayReject = lowestSum < static_cast<float>(threshold) - kThresholdEpsilon;
    return true;
}

} // namespace

int checkedStageCount(const cv::FileNode& cascade, std::string& refusal)
{
    Shape shape;
    std::vector<cv::FileNode> features, stages;
    if (!readShape(cascade, shape) || !readSequence(cascade["features"], features) || features.empty()
        || !readSequence(cascade["stages"], stages) || stages.empty())
        return -1;
    // Must be set before the stages are checked: soundTree compares every feature index with it,
    // and at 0 would refuse them all.
    shape.features = static_cast<int>(features.size());
    for (const cv::FileNode& feature : features)
        if (!soundFeature(feature, shape))
            return -1;
    bool someStageRejects = false;
    std::size_t nodes = 0;
    for (const cv::FileNode& stage : stages) {
        bool mayReject = false;
        std::size_t stageNodes = 0;
        if (!soundStage(stage, shape, mayReject, stageNodes, refusal))
            return -1;
        someStageRejects = someStageRejects || mayReject;
        nodes += stageNodes;
        if (nodes > static_cast<std::size_t>(kMaxNodes)) {
            refusal = nodesRefused("its stages have", kMaxNodes);
            return -1;
        }
    }
    // One stage that may reject is enough. When none can, the result is -1 with `refusal` left as
    // the caller passed it, as for every fault other than a node bound.
    return someStageRejects ? static_cast<int>(stages.size()) : -1;
}

} // namespace kestrel::cvlegacy
