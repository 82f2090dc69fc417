// Small cascades made for the tests and the reliability sweep: a sound one,
// written in the newer or the old format as XML, YAML or JSON (through
// OpenCV's own writer), and the same with one fault each of the kinds a
// hostile file may carry, fixed or drawn at random.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kestrel::testing::cascades {

struct Rect {
  int x, y, width, height;
  double weight;
};

struct Feature {
  std::vector<Rect> rects;
  int tilted = 0;
};

// As the newer format keeps a tree: per node left, right, feature index and
// threshold in internalNodes (a child > 0 is a node, <= 0 leaf -child).
struct Tree {
  std::vector<double> internalNodes;
  std::vector<double> leafValues;
};

struct Stage {
  double threshold;
  std::vector<Tree> trees;
};

struct Cascade {
  std::string featureType = "HAAR";
  int categories = 0;
  int width = 24;
  int height = 24;
  std::vector<Stage> stages;
  std::vector<Feature> features;
  // Levels of sequences nested under an extra key of the cascade, which
  // OpenCV's reader never looks at.
  int extraNesting = 0;
};

enum class Syntax { xml, yaml, json };
const char* extensionOf(Syntax syntax);  // ".xml", ".yml", ".json"

// 24 x 24, two stages: a stump, and a tree of three nodes over a tilted
// feature; each stage rejects most windows of Debian's photo.
Cascade soundCascade();

std::string newerFormat(const Cascade& cascade, Syntax syntax = Syntax::xml);
// Each node with its own copy of its feature, leaves inline.
std::string oldFormat(const Cascade& cascade, Syntax syntax = Syntax::xml);

// A sound structure that accepts every window with any texture: its one
// feature (the whole window, weight 1) is never below the stump's threshold.
Cascade acceptingCascade();

// The most work a sound cascade can make a window do: `stages` stages of
// `nodesPerStage` nodes each, as stumps or one chain of nodes per stage
// that every window walks to its end, over a plain, a tilted or an LBP
// feature. Every window with texture passes every stage but the last, which
// rejects each one only after all its nodes are summed.
enum class Weight { stumps, tiltedStumps, lbpStumps, chain };
Cascade heavyCascade(Weight weight, int stages, int nodesPerStage);

// The storage syntax nested `levels` deep: XML elements, YAML block
// sequences on one line, JSON arrays.
std::string deeplyNested(Syntax syntax, int levels);
// A base64 block whose header declares 4 times 2^32-1 elements.
std::string base64Bomb(Syntax syntax);

struct CraftedCascade {
  std::string fault;
  std::string text;
  std::string extension;  // of the file to write it to
};
// For test names and messages; else they show its bytes.
inline void PrintTo(const CraftedCascade& crafted, std::ostream* out) { *out << crafted.fault; }
// The sound cascade with one fault each, every kind that reached OpenCV
// before it was checked: indexes, counts, trees, rectangles, windows,
// numbers, nesting, base64, bytes of no text, in both formats; and sound
// cascades beyond the bounds of their size and work, whose every window
// would pass through tens of thousands of nodes.
std::vector<CraftedCascade> craftedCascades();
// `count` cascades each with one fault drawn at random from `seed`: an
// index, a count, a size or a number changed, a nesting, or a stage made
// huge but valid, in either format and any syntax. A draw may happen to
// leave a cascade sound.
std::vector<CraftedCascade> mutatedCascades(std::uint32_t seed, int count);

}  // namespace kestrel::testing::cascades
