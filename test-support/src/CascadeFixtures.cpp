/*
 * Builds cascade classifier files as text, sound ones and ones with a chosen fault, for tests of
 * code that reads them. A Cascade is a plain value: soundCascade makes one, a fault table or
 * mutate changes it, and newerFormat or oldFormat writes it through an in-memory OpenCV writer.
 * Faults that a Cascade cannot express, and very deep nesting, are made in the text itself.
 * craftedCascades returns a fixed list and mutatedCascades a random one drawn from a seed; both
 * put a description and a file extension beside each text.
 */
#include "kestrel-testing/CascadeFixtures.h"

#include <opencv2/core/persistence.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>

namespace kestrel::testing::cascades {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A Haar node is its left child, right child, feature index and threshold. A child above 0 is the
// index of a node in the same tree; one of 0 or below names the leaf at its negation, so -2 is
// leaf 2 and 0 is leaf 0, not the root.
constexpr int kNumbersPerNode = 4;

// An LBP node has the same three indexes but, in place of a threshold, a set of 256 categories as
// eight 32-bit words: 3 + 8 = 11.
int nodeStep(const Cascade& cascade) { return cascade.featureType == "LBP" ? 11 : kNumbersPerNode; }

// With MEMORY nothing goes to disk: the name is only an extension, from which OpenCV chooses the
// syntax, and the text is fetched with releaseAndGetString.
cv::FileStorage writer(Syntax syntax) {
  return cv::FileStorage(extensionOf(syntax), cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
}

// The formatter would break these << chains after every string; a key
// stays beside its value, as in the file they write.
// clang-format off
void writeRects(cv::FileStorage& out, const Feature& feature)
{
    // Both formats write a Haar feature in this way, so a fault in a rectangle looks the same in
    // either. Each rectangle is a sequence of five numbers, the weight last.
    out << "rects" << "[";
    for (const Rect& r : feature.rects)
        out << "[:" << r.x << r.y << r.width << r.height << r.weight << "]";
    out << "]" << "tilted" << feature.tilted;
}
// clang-format on

void writeExtra(cv::FileStorage& out, int levels) {
  // Wraps the number 1 in `levels` sequences, so 2 gives [[1]]. With 0 or fewer the key is left
  // out altogether.
  if (levels <= 0) return;
  out << "extra";
  for (int i = 0; i < levels; ++i) out << "[";
  out << 1;
  for (int i = 0; i < levels; ++i) out << "]";
}

// The first occurrence of `from` replaced; the fixture is wrong if there is none.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("cascade fixture: no \"" + from + "\" to replace");
  return text.replace(at, from.size(), to);
}

// The first element <name>...</name> of an XML text left out.
std::string withoutFirstElement(const std::string& text, const std::string& name) {
  // Matches only a tag without attributes, and ends at the first closing tag after it, so the
  // element must not contain another of its own name. A missing opening tag makes the second
  // search fail as well.
  const std::size_t start = text.find("<" + name + ">");
  const std::size_t end = text.find("</" + name + ">", start);
  if (start == std::string::npos || end == std::string::npos)
    throw std::logic_error("cascade fixture: no element " + name);
  // The 3 stands for the "</" and ">" around the name: "</size>" is 4 + 3 = 7 characters.
  return text.substr(0, start) + text.substr(end + name.size() + 3);
}

// An XML comment that makes the text `bytes` long.
std::string paddedTo(const std::string& xml, std::size_t bytes) {
  const std::string open = "<!-- ", close = " -->\n";
  // The XML declaration has to stay at the very start of the text, so the comment goes in after
  // the first line.
  const std::size_t afterHeader = xml.find('\n') + 1;
  // The comment's own marks take 10 bytes. `bytes` must therefore be at least 10 more than the
  // text has, or this unsigned difference wraps round.
  const std::size_t fill = bytes - xml.size() - open.size() - close.size();
  return xml.substr(0, afterHeader) + open + std::string(fill, 'x') + close + xml.substr(afterHeader);
}

// The first tree of a stage, stages counted from 0. In soundCascade each stage has just this one
// tree; at() throws if a change has removed it.
Tree& treeOf(Cascade& cascade, int stage) { return cascade.stages.at(stage).trees.at(0); }

// A stump over feature 0 whose value is never below `threshold`: it adds
// `leaf` to every window (the LBP form chooses by a category set of none).
Tree constantStump(bool lbp, double leaf) {
  Tree tree;
  // The left child 0 is leaf 0, which holds -leaf, and the right child -1 is leaf 1, which holds
  // +leaf. A value not below the threshold goes right, and so does a category that is not in the
  // set.
  tree.internalNodes = {0, -1, 0};
  if (lbp)
    tree.internalNodes.insert(tree.internalNodes.end(), 8, 0.);
  else
    tree.internalNodes.push_back(-1.);
  tree.leafValues = {-leaf, leaf};
  return tree;
}

// One tree of `nodes` nodes in a chain: each goes on to the next (the
// feature's value is always below the threshold), the last to leaf `nodes`,
// which adds `leaf`; every other leaf adds its opposite.
Tree chainedTree(int nodes, double leaf) {
  // With 3 nodes the left children are 1, 2 and -3 and the right children 0, -1 and -2. A window
  // goes left three times and ends at leaf 3, the last of the four leaves, having visited each
  // node once.
  Tree tree;
  for (int i = 0; i < nodes; ++i)
    tree.internalNodes.insert(tree.internalNodes.end(), {i + 1 < nodes ? i + 1. : -nodes, -double(i), 0, 1e30});
  tree.leafValues.assign(static_cast<std::size_t>(nodes) + 1, -leaf);
  tree.leafValues.back() = leaf;
  return tree;
}

// A description and the change that goes with it. The change is applied to a fresh soundCascade
// before it is written, and may rely on that cascade's exact layout.
struct Fault {
  const char* what;
  std::function<void(Cascade&)> change;
};

// Stage 1's tree: node 0 (children nodes 1 and 2), node 1 (leaves 0, 1),
// node 2 (leaves 2, 3).
const Fault kNewerFormatFaults[] = {
    {"feature index past the features", [](Cascade& c) { treeOf(c, 0).internalNodes[2] = 3; }},
    {"negative feature index", [](Cascade& c) { treeOf(c, 0).internalNodes[2] = -1; }},
    {"feature index INT_MAX", [](Cascade& c) { treeOf(c, 1).internalNodes[6] = INT_MAX; }},
    {"tree child past its tree", [](Cascade& c) { treeOf(c, 1).internalNodes[0] = 3; }},
    {"leaf past its tree", [](Cascade& c) { treeOf(c, 1).internalNodes[5] = -4; }},
    {"leaf index INT_MIN", [](Cascade& c) { treeOf(c, 1).internalNodes[9] = INT_MIN; }},
    {"node pointing to itself", [](Cascade& c) { treeOf(c, 1).internalNodes[4] = 1; }},
    {"two nodes pointing at each other",
     [](Cascade& c) {
       // Slots 4 and 8 are the left children of nodes 1 and 2, so a window that goes left at both
       // would circle between them and never reach a leaf.
       treeOf(c, 1).internalNodes[4] = 2;
       treeOf(c, 1).internalNodes[8] = 1;
     }},
    {"a leaf reached twice", [](Cascade& c) { treeOf(c, 1).internalNodes[9] = -1; }},
    {"empty leafValues", [](Cascade& c) { treeOf(c, 0).leafValues.clear(); }},
    {"one leaf value too few", [](Cascade& c) { treeOf(c, 1).leafValues.pop_back(); }},
    {"one leaf value too many", [](Cascade& c) { treeOf(c, 0).leafValues.push_back(0.5); }},
    {"internalNodes cut inside a node", [](Cascade& c) { treeOf(c, 1).internalNodes.pop_back(); }},
    {"four rectangles in a feature",
     [](Cascade& c) {
       // The feature already has two rectangles, so these two make four; OpenCV's Haar features
       // have room for three.
       c.features[0].rects.insert(c.features[0].rects.end(), {{0, 0, 6, 6, 1.}, {6, 6, 6, 6, 1.}});
     }},
    {"feature without rectangles", [](Cascade& c) { c.features[1].rects.clear(); }},
    {"rectangle past the window's right edge", [](Cascade& c) { c.features[1].rects[0].width = 21; }},
    {"rectangle above the window", [](Cascade& c) { c.features[1].rects[0].y = -1; }},
    {"rectangle of negative width", [](Cascade& c) { c.features[0].rects[1].width = -12; }},
    {"rectangle corner at INT_MAX", [](Cascade& c) { c.features[0].rects[0].x = INT_MAX; }},
    {"tilted rectangle past the window's left edge", [](Cascade& c) { c.features[2].rects[0].height = 13; }},
    {"tilted rectangle past the window's bottom", [](Cascade& c) { c.features[2].rects[0].y = 10; }},
    {"window of width 0", [](Cascade& c) { c.width = 0; }},
    {"window of negative height", [](Cascade& c) { c.height = -24; }},
    {"window 2^30 wide", [](Cascade& c) { c.width = 1 << 30; }},
    {"infinite rectangle weight", [](Cascade& c) { c.features[1].rects[1].weight = kInfinity; }},
    {"NaN node threshold", [](Cascade& c) { treeOf(c, 1).internalNodes[3] = kNaN; }},
    {"NaN leaf value", [](Cascade& c) { treeOf(c, 0).leafValues[1] = kNaN; }},
    {"infinite stage threshold", [](Cascade& c) { c.stages[0].threshold = -kInfinity; }},
    {"no stages", [](Cascade& c) { c.stages.clear(); }},
    {"a stage without weak classifiers", [](Cascade& c) { c.stages[1].trees.clear(); }},
    {"no features", [](Cascade& c) { c.features.clear(); }},
    {"Haar features with 256 categories", [](Cascade& c) { c.categories = 256; }},
    {"LBP features without categories", [](Cascade& c) { c.featureType = "LBP"; }},
    {"HOG features", [](Cascade& c) { c.featureType = "HOG"; }},
    {"every stage accepting every window",
     [](Cascade& c) {
       // No leaf of the sound cascade is below -1 and each stage has one tree, so no stage sum can
       // fall under -100.
       for (Stage& stage : c.stages) stage.threshold = -100;
     }},
    {"data nested 40 levels deep", [](Cascade& c) { c.extraNesting = 40; }},
};

// Faults of the old format, applied to its cascade or to its text.
const Fault kOldFormatFaults[] = {
    {"node index past its tree", [](Cascade& c) { treeOf(c, 1).internalNodes[0] = 5; }},
    {"node pointing to itself", [](Cascade& c) { treeOf(c, 1).internalNodes[4] = 1; }},
    {"four rectangles in a feature",
     [](Cascade& c) {
       c.features[0].rects.insert(c.features[0].rects.end(), {{0, 0, 6, 6, 1.}, {6, 6, 6, 6, 1.}});
     }},
    {"rectangle past the window's bottom", [](Cascade& c) { c.features[1].rects[1].height = 17; }},
    {"window of height 0", [](Cascade& c) { c.height = 0; }},
};

// A change to the written text, for what a Cascade cannot express: a child of 0 means leaf 0, so
// no node can point to the root, and the writer gives each side exactly one of a value and a node.
struct TextFault {
  const char* what;
  std::function<std::string(const std::string&)> change;
};
// These search for the exact tags that oldFormat writes for soundCascade. A change to that cascade
// or to the writer can leave nothing to replace, and the helpers then throw.
const TextFault kOldFormatTextFaults[] = {
    {"node pointing to the root",
     [](const std::string& t) { return replaceFirst(t, "<left_node>1</left_node>", "<left_node>0</left_node>"); }},
    {"side with neither a value nor a node", [](const std::string& t) { return withoutFirstElement(t, "left_val"); }},
    {"side with both a value and a node",
     [](const std::string& t) { return replaceFirst(t, "</left_val>", "</left_val><left_node>1</left_node>"); }},
    {"no window size", [](const std::string& t) { return withoutFirstElement(t, "size"); }},
};

// Values at and just beyond the limits on either side of zero. For `near` 24 they include -25,
// -24, 23, 24 and 25, so the result can also be a valid one.
int randomExtreme(std::mt19937& random, int near) {
  const int values[] = {INT_MIN, -1000000, -near - 1, -near, -1, 0, 1, near - 1, near, near + 1, INT_MAX};
  // The upper bound is one past the last index on purpose: that one pick in twelve gives an
  // arbitrary int instead of a listed value.
  const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, std::size(values))(random);
  return pick < std::size(values) ? values[pick] : static_cast<int>(random());
}

// 1e308 is finite as a double but far beyond the range of a float, so it overflows when a reader
// narrows it.
double randomBadNumber(std::mt19937& random) {
  const double values[] = {kNaN, kInfinity, -kInfinity, 1e308, -1e308};
  return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(random)];
}

// `from` must not be empty, since size() - 1 would wrap. mutate keeps to this by picking before it
// changes anything.
template <typename T>
T& pick(std::vector<T>& from, std::mt19937& random) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// One fault at random; `oldFormatSafe` tells whether the old format's writer,
// which copies each node's feature by its index, can still write the result.
std::string mutate(Cascade& c, std::mt19937& random, bool& oldFormatSafe) {
  // These references point into `c` and stay good only until the vector that holds them changes.
  // Each case therefore finishes with them before it replaces or grows that vector.
  Stage& stage = pick(c.stages, random);
  Tree& tree = pick(stage.trees, random);
  Feature& feature = pick(c.features, random);
  Rect& rect = pick(feature.rects, random);
  const std::size_t nodes = tree.internalNodes.size() / kNumbersPerNode;
  const std::size_t node = std::uniform_int_distribution<std::size_t>(0, nodes - 1)(random);
  oldFormatSafe = true;
  switch (std::uniform_int_distribution<int>(0, 6)(random)) {
    case 0: {
      const int slot = std::uniform_int_distribution<int>(0, 2)(random);
      // The limit that matters depends on the slot: a feature index is measured against the number
      // of features, a child against the number of nodes in its tree.
      const int value = randomExtreme(random, static_cast<int>(slot == 2 ? c.features.size() : nodes));
      tree.internalNodes[node * kNumbersPerNode + slot] = value;
      // The old format's writer copies a child above 0 as it is, however wrong. It looks up a leaf
      // for a child of 0 or below and a feature by its index, and at() throws when these are out
      // of range.
      oldFormatSafe = slot < 2 && value > 0;
      return "an index of a node set to " + std::to_string(value);
    }
    case 1: {
      const int change = std::uniform_int_distribution<int>(0, 3)(random);
      // Only the change of rectangles survives in the old format. Its writer would throw on a
      // missing leaf value, skip a node that was cut short, and never write surplus leaf values,
      // so those faults would be lost.
      oldFormatSafe = change == 3;
      switch (change) {
        case 0:
          tree.leafValues.pop_back();
          return "a leaf value fewer";
        case 1:
          tree.internalNodes.pop_back();
          return "a tree cut inside a node";
        case 2:
          tree.leafValues.resize(tree.leafValues.size() + 1 + random() % 3, 0.25);
          return "leaf values more";
        default:
          // From 0 to 5 rectangles. Growing repeats the picked one, and a draw of 2 leaves the
          // feature as it was.
          feature.rects.resize(random() % 6, rect);
          return "a feature of " + std::to_string(feature.rects.size()) + " rectangles";
      }
    }
    case 2: {
      // The values include 24, the side the window already has, so a mutation may leave the
      // cascade sound.
      const int value = randomExtreme(random, 24);
      (random() % 2 ? c.width : c.height) = value;
      return "a window side set to " + std::to_string(value);
    }
    case 3: {
      const int value = randomExtreme(random, 24);
      int* fields[] = {&rect.x, &rect.y, &rect.width, &rect.height};
      *fields[random() % 4] = value;
      return "a rectangle's coordinate set to " + std::to_string(value);
    }
    case 4: {
      const double value = randomBadNumber(random);
      // The weight, the stage threshold, the first leaf value and the picked node's threshold,
      // which is the fourth number of its node.
      double* numbers[] = {&rect.weight, &stage.threshold, &tree.leafValues[0],
                           &tree.internalNodes[node * kNumbersPerNode + 3]};
      *numbers[random() % 4] = value;
      return "a number set to " + std::to_string(value);
    }
    case 5: {
      // Sound, and within the bound of a stage, beyond it, or, five
      // times over, beyond that of the whole cascade.
      const int sizes[] = {1000, 4097, 3300};
      const int stumps = sizes[random() % 3];
      const double leaf = stage.trees[0].leafValues[1];
      // The new stump takes its threshold from `tree`, which belongs to the vector being replaced.
      // The temporary Tree is complete before assign runs, and `tree` must not be used after it.
      stage.trees.assign(static_cast<std::size_t>(stumps), Tree{{0, -1, 0, tree.internalNodes[3]}, {-leaf, leaf}});
      const bool fiveTimes = stumps == 3300;
      if (fiveTimes) {
        // Inserting can move the stages and leave `stage` dangling, so the copies are made from a
        // separate object. The result is 5 x 3300 = 16,500 stumps, beside the stage that was not
        // picked.
        const Stage huge = stage;
        c.stages.insert(c.stages.end(), 4, huge);
      }
      oldFormatSafe = !fiveTimes;
      return "a stage of " + std::to_string(stumps) + " stumps" + (fiveTimes ? ", five times" : "");
    }
    default: {
      // OpenCV's writer indents every level: deeper nesting is made as text.
      const int levels[] = {33, 64, 100};
      c.extraNesting = levels[random() % 3];
      // oldFormat does not write the extra nesting at all, so the fault would vanish there.
      oldFormatSafe = false;
      return "data nested " + std::to_string(c.extraNesting) + " levels deep";
    }
  }
}

}  // namespace

// The dot belongs to the result, because the writer passes it to OpenCV as a file name.
// Descriptions drop it by adding 1 to the pointer.
const char* extensionOf(Syntax syntax) {
  switch (syntax) {
    case Syntax::xml:
      return ".xml";
    case Syntax::yaml:
      return ".yml";
    case Syntax::json:
      return ".json";
  }
  return ".xml";
}

// The fault tables and mutate change this cascade by position, so they depend on its shape: a
// stump in stage 0, a tree of three nodes and four leaves in stage 1, and three features of two
// rectangles each, the last one tilted. Stage 1 lets a window through only by leaf 0, as 1.0 is
// the only one of its leaf values that reaches 0.7.
Cascade soundCascade() {
  Cascade c;
  // The weights of the first two features cancel out on an even picture. For the first, -1 x 576
  // pixels + 2 x 288 pixels = 0.
  c.features = {
      {{{0, 0, 24, 24, -1.}, {0, 0, 12, 24, 2.}}, 0},
      {{{4, 4, 16, 8, -1.}, {4, 8, 16, 4, 2.}}, 0},
      {{{12, 2, 8, 8, -1.}, {12, 4, 4, 4, 2.}}, 1},
  };
  // About 400 windows of the photo pass both stages.
  c.stages = {
      {0.0, {{{0, -1, 0, -0.3}, {1.0, -1.0}}}},
      {0.7, {{{1, 2, 1, -0.1, 0, -1, 2, -0.3, -2, -3, 0, 0.3}, {1.0, -1.0, 0.5, -1.0}}}},
  };
  return c;
}

// The one feature is a plain sum of pixels, never below the threshold of -1. The stump therefore
// goes right to leaf 1 and adds 1, which is above the stage's threshold of 0.
Cascade acceptingCascade() {
  Cascade c;
  c.features = {{{{0, 0, 24, 24, 1.}}, 0}};
  c.stages = {{0., {{{0, -1, 0, -1.}, {-1., 1.}}}}};
  return c;
}

// Makes a sound cascade whose cost is its only trouble: a window has to be taken through all the
// nodes before the last stage turns it down, so the search is long and finds nothing.
Cascade heavyCascade(Weight weight, int stages, int nodesPerStage) {
  Cascade c;
  const bool lbp = weight == Weight::lbpStumps;
  if (lbp) {
    c.featureType = "LBP";
    c.categories = 256;
    // An LBP feature gives one cell of a 3 by 3 grid, so a cell of 8 by 8 at the corner covers 24
    // by 24. The weight is not written for LBP.
    c.features = {{{{0, 0, 8, 8, 0.}}, 0}};
  } else if (weight == Weight::tiltedStumps) {
    // A tilted rectangle reaches left of x by its height, right by its width, and down by both
    // together. Here that is 12 - 8 = 4, 12 + 8 = 20 and 0 + 8 + 8 = 16, all inside the window.
    c.features = {{{{12, 0, 8, 8, 1.}}, 1}};
  } else {
    c.features = {{{{0, 0, 24, 24, 1.}}, 0}};
  }
  for (int s = 0; s < stages; ++s) {
    // Passing stages sum to their number of trees; the last sums to 0
    // and needs a little more.
    const bool last = s + 1 == stages;
    const double leaf = last ? 0. : 1.;
    Stage stage{0., {}};
    if (weight == Weight::chain) {
      stage.trees = {chainedTree(nodesPerStage, leaf)};
      stage.threshold = last ? 1e-3 : 0.5;
    } else {
      stage.trees.assign(static_cast<std::size_t>(nodesPerStage), constantStump(lbp, leaf));
      // With 3300 stumps a passing stage sums to 3300 against 3299.5, so every one of them has to
      // add its 1. The last stage sums to 0 against 0.001 and fails.
      stage.threshold = last ? 1e-3 : nodesPerStage - 0.5;
    }
    c.stages.push_back(std::move(stage));
  }
  return c;
}

// clang-format off
std::string newerFormat(const Cascade& c, Syntax syntax)
{
    // The count for the whole cascade is that of its largest stage. It stays 0 without stages, so
    // a cascade that has lost them can still be written.
    std::size_t mostTrees = 0;
    for (const Stage& stage : c.stages)
        mostTrees = std::max(mostTrees, stage.trees.size());
    const int step = nodeStep(c);
    cv::FileStorage out = writer(syntax);
    out << "cascade" << "{" << "stageType" << "BOOST" << "featureType" << c.featureType << "height" << c.height
        << "width" << c.width;
    out << "stageParams" << "{" << "maxWeakCount" << static_cast<int>(mostTrees) << "}";
    out << "featureParams" << "{" << "maxCatCount" << c.categories << "}";
    out << "stageNum" << static_cast<int>(c.stages.size()) << "stages" << "[";
    for (const Stage& stage : c.stages) {
        out << "{" << "maxWeakCount" << static_cast<int>(stage.trees.size()) << "stageThreshold" << stage.threshold
            << "weakClassifiers" << "[";
        for (const Tree& tree : stage.trees) {
            out << "{" << "internalNodes" << "[:";
            // In a Haar tree the numbers at 3, 7, 11 and so on are thresholds. A double holds any
            // int exactly, so INT_MIN and INT_MAX come through the cast unchanged. The list is
            // written to its end, even when that falls inside a node.
            for (std::size_t i = 0; i < tree.internalNodes.size(); ++i) {
                // Children and feature indexes are integers; thresholds not.
                if (static_cast<int>(i % step) < 3 || step != kNumbersPerNode)
                    out << static_cast<int>(tree.internalNodes[i]);
                else
                    out << tree.internalNodes[i];
            }
            out << "]" << "leafValues" << "[:";
            for (double leaf : tree.leafValues)
                out << leaf;
            out << "]" << "}";
        }
        out << "]" << "}";
    }
    out << "]" << "features" << "[";
    for (const Feature& feature : c.features) {
        out << "{";
        if (c.featureType == "LBP") {
            const Rect& r = feature.rects.at(0);
            out << "rect" << "[:" << r.x << r.y << r.width << r.height << "]";
        } else {
            writeRects(out, feature);
        }
        out << "}";
    }
    out << "]";
    // Goes in as one more key of the cascade's own map, before that map is closed.
    writeExtra(out, c.extraNesting);
    out << "}";
    return out.releaseAndGetString();
}
// clang-format on

// clang-format off
std::string oldFormat(const Cascade& c, Syntax syntax)
{
    cv::FileStorage out = writer(syntax);
    // The type name after "{:" marks the map as a classifier of the old kind. This format has no
    // shared list of features: each node carries its own copy.
    out << "haarcascade_fixture" << "{:opencv-haar-classifier" << "size" << "[:" << c.width << c.height << "]";
    out << "stages" << "[";
    for (std::size_t s = 0; s < c.stages.size(); ++s) {
        out << "{" << "trees" << "[";
        for (const Tree& tree : c.stages[s].trees) {
            out << "[";
            // Only whole nodes are written; numbers left over from a cut one are dropped.
            for (std::size_t node = 0; node + kNumbersPerNode <= tree.internalNodes.size(); node += kNumbersPerNode) {
                out << "{" << "feature" << "{";
                writeRects(out, c.features.at(static_cast<std::size_t>(tree.internalNodes[node + 2])));
                out << "}" << "threshold" << tree.internalNodes[node + 3];
                const char* sides[][2] = {{"left_node", "left_val"}, {"right_node", "right_val"}};
                for (int side = 0; side < 2; ++side) {
                    // A child of 2 is written as node 2, while -1 is written as the value of leaf
                    // 1 itself, since this format keeps no separate list of leaves.
                    const int child = static_cast<int>(tree.internalNodes[node + side]);
                    if (child > 0)
                        out << sides[side][0] << child;
                    else
                        out << sides[side][1] << tree.leafValues.at(static_cast<std::size_t>(-child));
                }
                out << "}";
            }
            out << "]";
        }
        // The stages form a simple chain: each names the one before it as its parent, and stage 0
        // has -1 for none.
        out << "]" << "stage_threshold" << c.stages[s].threshold << "parent" << static_cast<int>(s) - 1 << "next" << -1
            << "}";
    }
    out << "]" << "}";
    return out.releaseAndGetString();
}
// clang-format on

std::string deeplyNested(Syntax syntax, int levels) {
  // For two levels the value is <a><a>1</a></a> in XML, "- - 1" in YAML, where each dash opens a
  // sequence on the same line, and [[1]] in JSON.
  switch (syntax) {
    case Syntax::xml: {
      std::string text = "<?xml version=\"1.0\"?>\n<opencv_storage>\n";
      for (int i = 0; i < levels; ++i) text += "<a>";
      text += "1";
      for (int i = 0; i < levels; ++i) text += "</a>";
      return text + "\n</opencv_storage>\n";
    }
    case Syntax::yaml: {
      std::string text = "%YAML:1.0\n---\nv: ";
      for (int i = 0; i < levels; ++i) text += "- ";
      return text + "1\n";
    }
    case Syntax::json:
      break;
  }
  return "{\"v\": " + std::string(static_cast<std::size_t>(levels), '[') + "1" +
         std::string(static_cast<std::size_t>(levels), ']') + "}\n";
}

std::string base64Bomb(Syntax syntax) {
  // base64 of "4294967295iiii" padded with spaces to 24 bytes (the header:
  // the element type, a count of 2^32-1 before it), then three ints.
  const std::string block = "NDI5NDk2NzI5NWlpaWkgICAgICAgICAgAQAAAAEAAAABAAAA";
  // Each syntax marks binary data in its own way: a type_id attribute in XML, a !!binary tag in
  // YAML, a "$base64$" prefix in JSON.
  switch (syntax) {
    case Syntax::xml:
      return "<?xml version=\"1.0\"?>\n<opencv_storage>\n<v type_id=\"binary\">\n  " + block +
             "\n  </v>\n</opencv_storage>\n";
    case Syntax::yaml:
      return "%YAML:1.0\n---\nv: !!binary |\n   " + block + "\n";
    case Syntax::json:
      break;
  }
  return "{\n    \"v\": \"$base64$" + block + "\"}\n";
}

std::vector<CraftedCascade> craftedCascades() {
  std::vector<CraftedCascade> all;
  for (const Fault& fault : kNewerFormatFaults) {
    // A new cascade for each fault, so that faults never add up.
    Cascade c = soundCascade();
    fault.change(c);
    all.push_back({fault.what, newerFormat(c), ".xml"});
  }
  for (const Fault& fault : kOldFormatFaults) {
    Cascade c = soundCascade();
    fault.change(c);
    all.push_back({std::string("old format: ") + fault.what, oldFormat(c), ".xml"});
  }
  for (const TextFault& fault : kOldFormatTextFaults)
    all.push_back({std::string("old format: ") + fault.what, fault.change(oldFormat(soundCascade())), ".xml"});
  for (Syntax syntax : {Syntax::xml, Syntax::yaml, Syntax::json}) {
    const std::string in = std::string(" in ") + (extensionOf(syntax) + 1);
    all.push_back({"nested 50,000 levels" + in, deeplyNested(syntax, 50000), extensionOf(syntax)});
    all.push_back({"base64 block of 2^32-1 elements" + in, base64Bomb(syntax), extensionOf(syntax)});
  }
  // The parser ends a comment at the "-->" after its "<!--", so each "<a>"
  // here opens a level whose "</a>" it never sees.
  std::string fooling = "<?xml version=\"1.0\"?>\n<opencv_storage>\n";
  // A reader that took "<!-->" for a whole comment would see each "<a>" closed again and count no
  // depth.
  for (int i = 0; i < 50000; ++i) fooling += "<a><!--></a>-->";
  all.push_back({"50,000 levels behind comments that seem to end at once", fooling, ".xml"});
  // The same in JSON, whose parser takes "//" for a comment to the line's
  // end (3 MB: JSON's levels take less stack).
  std::string commented = "{\"v\": ";
  // The "]," on each line is inside the comment, so only the "[" counts and no level is ever
  // closed.
  for (int i = 0; i < 500000; ++i) commented += "[//],\n";
  all.push_back({"500,000 levels behind comments in json", commented + "1}\n", ".json"});
  const std::string sound = newerFormat(soundCascade());
  // The length of 12 is needed because a string built from the bare literal would end at the NUL
  // byte.
  all.push_back({"a NUL byte in a comment", replaceFirst(sound, "\n", std::string("\n<!-- \0 -->\n", 12)), ".xml"});
  all.push_back({"1 byte over 8 MiB", paddedTo(sound, (8u << 20) + 1), ".xml"});
  // Sound, but a window may be taken through more nodes than a search
  // can afford.
  const struct {
    const char* what;
    Weight weight;
    int stages, nodes;
  } kHeavy[] = {
      {"a stage of 4,097 stumps", Weight::stumps, 1, 4097},
      {"a stage of 4,097 tilted stumps", Weight::tiltedStumps, 1, 4097},
      {"a stage of 4,097 LBP stumps", Weight::lbpStumps, 1, 4097},
      {"a tree of 4,097 chained nodes", Weight::chain, 1, 4097},
      {"5 stages of 3,300 stumps", Weight::stumps, 5, 3300},
  };
  for (const auto& heavy : kHeavy) {
    const Cascade c = heavyCascade(heavy.weight, heavy.stages, heavy.nodes);
    for (Syntax syntax : {Syntax::xml, Syntax::yaml, Syntax::json})
      all.push_back(
          {std::string(heavy.what) + " in " + (extensionOf(syntax) + 1), newerFormat(c, syntax), extensionOf(syntax)});
    // The old format's writer knows neither feature types nor nodes of 11 numbers, so the LBP
    // cascade cannot go through it.
    if (heavy.weight == Weight::stumps || heavy.weight == Weight::tiltedStumps)
      all.push_back({std::string("old format: ") + heavy.what, oldFormat(c), ".xml"});
  }
  return all;
}

std::vector<CraftedCascade> mutatedCascades(std::uint32_t seed, int count) {
  // The same seed gives the same list with the same standard library. The distributions used in
  // mutate may draw differently in another one.
  std::mt19937 random(seed);
  std::vector<CraftedCascade> all;
  for (int i = 0; i < count; ++i) {
    // Relies on the three syntaxes having the values 0, 1 and 2.
    const Syntax syntax = static_cast<Syntax>(random() % 3);
    const std::string in = std::string(" in ") + (extensionOf(syntax) + 1);
    // About one text in eight is bare nesting with no cascade in it; it still counts towards
    // `count`.
    if (random() % 8 == 0) {
      const int levels = random() % 2 ? 5000 : 50000;
      all.push_back(
          {"nested " + std::to_string(levels) + " levels" + in, deeplyNested(syntax, levels), extensionOf(syntax)});
      continue;
    }
    Cascade c = soundCascade();
    bool oldFormatSafe = false;
    const std::string what = mutate(c, random, oldFormatSafe);
    // The second draw happens only when the old format can hold the fault, and about a third of
    // those cases use it. Changing this order changes all the texts that follow for a given seed.
    const bool old = oldFormatSafe && random() % 3 == 0;
    all.push_back({(old ? "old format, " : "") + what + in, old ? oldFormat(c, syntax) : newerFormat(c, syntax),
                   extensionOf(syntax)});
  }
  return all;
}

}  // namespace kestrel::testing::cascades
