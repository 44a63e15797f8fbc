#pragma once
// The farm's 16 field tiles and its ground as scene objects, from the farm map's description.
#include <array>
#include <filesystem>

#include "fields/field_types.h"
#include "mapdata/farm_map.h"
#include "platform/core/scene.h"

namespace game {

class FieldController;
class LevelController;

// Adds one object "FieldTile_<n>" per tile, in tile-number order, with its FieldController's
// scene values, its ground mesh renderer (with the field data texture on tiles with a field), its
// boundary points, its crop-dusting path over its fields and, on a tile for sale, its for-sale
// sign; each reads its assets from `asset_dir`. Returns the controllers by tile number (good for the current call).
std::array<FieldController*, kFieldTiles> AddFieldTiles(engine::Scene& scene, const std::filesystem::path& asset_dir,
                                                        const FarmMap& map = TheFarmMap());

// The game scene's fields: the 16 tiles in the level controller's FieldControllers, the level's
// calendar, mode and messages offered to them (see FieldHost), and the ground.
void AddFarmFields(engine::Scene& scene, LevelController& level, const std::filesystem::path& asset_dir,
                   const FarmMap& map = TheFarmMap());

// The point on the map's ground at world (x, z).
engine::Vector3 MapGround(const FarmMap& map, double x, double z);

// Adds the solid ground, "Terrain" on the ground layer: one height sample per metre over the map,
// the same heights the tiles' height assets hold.
engine::SceneObject* AddFarmTerrain(engine::Scene& scene, const FarmMap& map = TheFarmMap());

}  // namespace game
