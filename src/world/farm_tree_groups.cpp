/*
 * Turns the map's tree groups into scene objects gathered by tile. For each group
 * AddFarmTreeGroups boxes the feet of the trees, finds the tile under the box's centre, makes that
 * tile's piece when first needed, and adds the group and its view volume to the piece's TreeLook.
 */
#include "world/farm_tree_groups.h"

#include <array>
#include <string>
#include <vector>

#include "mapdata/map_terrain.h"
#include "mapdata/map_trees.h"
#include "platform/core/scene.h"
#include "platform/math/bounds.h"
#include "visibility/tree_look.h"

namespace game {

namespace {

engine::Vector3 FootOf(const FarmMap& map, const MapTree& t) {
  return {static_cast<float>(t.x), static_cast<float>(TerrainHeight(map, t.x, t.z)), static_cast<float>(t.z)};
}

// The scenery piece of `tile`, at its corner (at the ground's height at its middle), so that the
// piece's square is the tile.
TreeLook& PieceOf(engine::Scene& scene, const FarmMap& map, int tile) {
  const engine::Vector2 corner = TileMapOffset(tile);
  const double half = kTileCells / 2.0;
  engine::SceneObject* piece = scene.CreateObject("TreeGroups_" + std::to_string(tile));
  piece->transform().SetPosition(
      {corner.x, static_cast<float>(TerrainHeight(map, corner.x + half, corner.y + half)), corner.y});
  auto* look = piece->AddComponent<TreeLook>();
  look->rotate_start_distance = kTreeGroupTurnStart;
  return *look;
}

}  // namespace

void AddFarmTreeGroups(engine::Scene& scene, const FarmMap& map) {
  // One slot per tile, null until a group falls on it, so tiles without groups get no piece.
  std::array<TreeLook*, kMapTiles> pieces{};
  for (const MapTreeGroup& source : map.tree_groups) {
    const std::vector<MapTree> trees = TreeGroupTrees(source);
    engine::Bounds feet;
    for (const MapTree& t : trees) feet.Encapsulate(FootOf(map, t));
    // The whole group goes to the tile of its centre, even where some trees stand across the
    // border.
    const int tile = TileAt(feet.center.x, feet.center.z);  // -1 without trees
    if (tile < 0) continue;
    TreeLook*& look = pieces[static_cast<std::size_t>(tile)];
    if (!look) look = &PieceOf(scene, map, tile);

    engine::SceneObject* group = scene.CreateObject(std::string(source.name), &look->transform());
    int n = 0;
    for (const MapTree& t : trees) {
      engine::SceneObject* tree = scene.CreateObject("Tree_" + std::to_string(n++), &group->transform());
      tree->transform().SetPosition(FootOf(map, t));
      tree->transform().SetLocalScale({t.scale, t.scale, t.scale});
    }
    // The three lists grow together, one entry per group, so the same index must mean the same
    // group in each.
    look->tree_children.emplace_back(group);
    look->col.emplace_back();  // bounds only: see the header
    // Feet from x 100 to 140 give a volume from x -120 to 360.
    look->volume_bounds.push_back(engine::Bounds::FromMinMax(
        feet.Min() - engine::Vector3(kTreeGroupViewReach, kTreeGroupViewBelow, kTreeGroupViewReach),
        feet.Max() + engine::Vector3(kTreeGroupViewReach, kTreeGroupViewAbove, kTreeGroupViewReach)));
  }
}

}  // namespace game
