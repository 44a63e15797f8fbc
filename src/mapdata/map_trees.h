#pragma once
// The woods' trees: where each stands on the map's woods ground and how big it is, the same on
// every run and for every reader (the game scene's fellable trees, the window's scenery); and the
// trees of the scenery's tree groups.
#include <string_view>
#include <vector>

#include "mapdata/farm_map.h"

namespace game {

// The woods whose trees can be felled: woods 1 and woods 2. The trees of the other woods ground
// (the copses) stand for the look only.
inline constexpr std::string_view kWoodsOneArea = "north-west woods";
inline constexpr std::string_view kWoodsTwoArea = "north-east woods";

struct MapTree {
  double x = 0, z = 0;  // world metres, on the ground
  // Of the standard tree (7 m of crown over a 3 m trunk): 0.45 to 1.25, so that the woods hold
  // small, medium and large trees.
  float scale = 1;
  int woods = 0;  // 1 or 2 for a fellable tree, 0 for a copse's
};

inline constexpr double kDefaultTreeSpacing = 9;  // metres between trees, before their jitter

// Every tree of the map's woods ground, tile by tile on a jittered lattice of `spacing` metres.
std::vector<MapTree> WoodsTrees(const FarmMap& map, double spacing = kDefaultTreeSpacing);

// The smallest and largest tree of a tree group, of the standard tree.
inline constexpr float kGroupTreeSmallest = 0.7f, kGroupTreeLargest = 1.1f;

// The trees of one tree group, row by row along its line (woods 0). A line of fewer than two
// points, or a step under a metre, is taken as its single point or a step of a metre.
std::vector<MapTree> TreeGroupTrees(const MapTreeGroup& group);

}  // namespace game
