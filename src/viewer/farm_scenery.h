#pragma once
// What of the farm stands still, built once from the farm map: the ground of the 16 tiles as
// height-field meshes over the same height function as the physics terrain, each with its base
// texture (the ground types' colours: grass, roads, tracks, yards, woods floor, soil); the woods'
// trees; the buildings as boxes on their footprints.
#include <array>
#include <cstdint>
#include <vector>

#include "mapdata/farm_map.h"
#include "platform/math/color.h"
#include "platform/math/color32.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/triangle_mesh.h"

namespace game {

// The colour the ground of `type` (GroundType values) is drawn with where no field texture shows.
engine::Color32 GroundColor(std::uint8_t type);

struct SceneryBox {
  engine::Matrix4x4 model;  // of the unit box
  engine::Color color;
};

struct TreeInstance {
  double x = 0, z = 0;  // world metres, on the ground
  float scale = 1;      // of the standard tree (7 m of crown over a 3 m trunk)
  int woods = 0;        // 1 or 2 for a fellable tree, 0 for a copse's
  int index = -1;       // a fellable tree's place among its woods' trees (the game's tree of that index)
};

// Where one tree's unit trunk (TreeTrunkMesh) and crown (TreeCrownMesh) stand for a tree of
// `scale` whose foot is at `foot`.
struct TreeShape {
  engine::Matrix4x4 trunk, crown;
};
TreeShape TreeShapeAt(const engine::Vector3& foot, float scale);
engine::TriangleMesh TreeTrunkMesh();
engine::TriangleMesh TreeCrownMesh();

// A run of one woods' fellable trees, merged so that standing they take two draws: trees
// `first` to `first + count - 1` of woods `woods`.
struct WoodsChunk {
  static constexpr int kTrees = 32;
  int woods = 0;
  int first = 0;
  int count = 0;
  engine::TriangleMesh trunks, crowns;
};

struct FarmScenery {
  static constexpr int kTexels = kTileCells;  // per tile side: one texel a cell

  std::array<engine::TriangleMesh, kMapTiles> terrain;
  // Per tile, kTexels² texels in texel order (index z cell × 256 + x cell).
  std::array<std::vector<engine::Color32>, kMapTiles> ground_texels;
  // Per tile, the ground types in the same order: where a field texture's texel shows.
  std::array<std::vector<std::uint8_t>, kMapTiles> ground_types;
  std::vector<TreeInstance> trees;
  engine::TriangleMesh trunks, crowns;  // the copses' trees, merged (two draws for them all)
  std::vector<WoodsChunk> woods_chunks;  // the fellable trees, in runs of their woods
  std::vector<SceneryBox> buildings;
};

struct SceneryOptions {
  int terrain_quads = 64;    // per tile side: 4 m squares
  double tree_spacing = 9;   // metres between the woods' trees, before their jitter
};

FarmScenery BuildFarmScenery(const FarmMap& map, const SceneryOptions& options = {});

// The colour a field data texel shows as the field's ground material reads it: red and green place
// the cell between bare soil, young and grown crops, grass and ripe or harvested stubble; blue is
// its brightness (204 for 1). Opaque.
engine::Color32 FieldGroundColor(engine::Color32 texel);

// Tile `tile`'s texels with `field` (a field texture's, or empty) over its field cells, as
// FieldGroundColor shows them; the other cells keep their ground colour.
void ComposeTileTexels(const FarmScenery& scenery, int tile, std::span<const engine::Color32> field,
                       std::vector<engine::Color32>& out);

}  // namespace game
