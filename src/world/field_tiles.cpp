/*
 * Turns the farm map's description into scene objects: the field tiles with their controllers,
 * meshes and markers, and the ground under them. AddFarmFields drives it: it puts a LevelFieldHost
 * on the level's object, has AddFieldTiles build the tiles, gives each tile that host and its slot
 * in the level, then adds the terrain. The tiles read calendar, weather and speed through the
 * host, which asks the level afresh at each call. Boundary points and signs take their height from
 * MapGround, so they follow the map's terrain.
 */
#include "world/field_tiles.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <memory>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "mapdata/map_terrain.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture2d.h"
#include "world/farm_planes.h"
#include "world/world_tuning.h"

namespace game {
namespace {

// The hired worker's path takes neighbouring boundary points to be this far apart.
constexpr double kBoundarySpacing = 10;
// The for-sale sign stands this far outside the field's south-west corner.
constexpr double kSignSetback = 3;

// Starts inside out, with the minimum at plus infinity and the maximum at minus infinity, so the
// first point taken sets all four sides.
struct Extent {
  double x0 = std::numeric_limits<double>::infinity(), z0 = x0;
  double x1 = -std::numeric_limits<double>::infinity(), z1 = x1;
  // Testing x alone is enough because x and z are widened together. A single point gives x0 == x1,
  // which counts as not empty.
  bool empty() const { return x0 > x1; }
};

// One box around every field of the tile, including any gap between them. A tile without outline
// points gives an empty extent, whose infinite sides must not be used as positions.
Extent FieldExtent(const FarmMap& map, int tile) {
  Extent e;
  for (const MapField& f : map.fields) {
    if (f.tile != tile) continue;
    for (const MapPoint& p : f.outline) {
      e.x0 = std::min(e.x0, p.x), e.x1 = std::max(e.x1, p.x);
      e.z0 = std::min(e.z0, p.z), e.z1 = std::max(e.z1, p.z);
    }
  }
  return e;
}

// A parent whose children run from `from` to `to` every kBoundarySpacing metres, both ends included.
engine::Transform& BoundaryLine(engine::Scene& scene, engine::Transform& tile, const char* name, const FarmMap& map,
                                MapPoint from, MapPoint to) {
  engine::SceneObject* parent = scene.CreateObject(name, &tile);
  const double length = std::hypot(to.x - from.x, to.z - from.z);
  // Rounding up keeps the points at most kBoundarySpacing apart: 95 m gives 10 segments, so 11
  // points 9.5 m apart. The minimum of 1 keeps a line of zero length from dividing by zero below;
  // it gets two points on the same spot.
  const int segments = std::max(1, static_cast<int>(std::ceil(length / kBoundarySpacing)));
  for (int i = 0; i <= segments; ++i) {
    const double t = static_cast<double>(i) / segments;
    engine::SceneObject* point = scene.CreateObject(fmt::format("{}_{}", name, i), &parent->transform());
    point->transform().SetPosition(MapGround(map, from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t));
  }
  return parent->transform();
}

// What the field tiles read of the level, on the level controller's object.
class LevelFieldHost final : public engine::Component, public FieldHost {
 public:
  engine::Ref<LevelController> level;

  // Without a level or a clock the tiles see day 1 of month 1, weather type 0 and no daytime.
  int month() const override { return clock() ? clock()->monthCounter : 1; }
  int day() const override { return clock() ? clock()->dayCounter : 1; }
  bool is_daytime() const override { return clock() && clock()->IsDaytime(); }
  int weather_type() const override { return clock() ? clock()->weatherForecaster : 0; }
  float global_moisture() const override { return level ? level->globalMoisture : 0; }
  // A negative cropSpeed counts as 0, so it stops growth instead of reversing it: daySpeed 2 with
  // cropSpeed -1 gives 0.
  float growth_speed() const override { return level ? level->daySpeed * std::max(level->cropSpeed, 0.0f) : 0; }
  bool playing_multiplayer() const override { return level && level->playing_multiplayer; }
  void AddMessage(std::string_view id, std::string_view text, float seconds) override {
    // A message is dropped when the level has no interface to show it.
    if (LevelInterface* ic = level ? level->IC.get() : nullptr) ic->AddMessage(id, text, seconds);
  }

 private:
  const NimbrelMobileWeatherSystem_C* clock() const { return level ? level->weather.get() : nullptr; }
};

}  // namespace

engine::Vector3 MapGround(const FarmMap& map, double x, double z) {
  return {static_cast<float>(x), static_cast<float>(TerrainHeight(map, x, z)), static_cast<float>(z)};
}

std::array<FieldController*, kFieldTiles> AddFieldTiles(engine::Scene& scene, const std::filesystem::path& asset_dir,
                                                        const FarmMap& map) {
  std::array<FieldController*, kFieldTiles> tiles{};
  for (int n = 0; n < kFieldTiles; ++n) {
    const MapTile& desc = map.tiles[static_cast<std::size_t>(n)];
    const engine::Vector2 offset = TileMapOffset(n);
    engine::SceneObject* object = scene.CreateObject(fmt::format("FieldTile_{}", n));
    object->transform().SetPosition({offset.x, 0, offset.y});
    FieldController* tile = object->AddComponent<FieldController>();
    tile->mask_name = TileMaskName(n);
    tile->asset_dir = asset_dir;
    tile->map_offset = offset;
    tile->no_field = desc.no_field;
    tile->start_crop = desc.start_crop;
    tile->purchase_price = desc.purchase_price;
    tile->is_purchased = desc.is_purchased;
    // Adding the tile number gives each tile its own period, from the base for tile 0 to the base
    // plus 15 for tile 15, so their growth timers do not all keep the same beat.
    tile->growth_speed_time = tuning::kFieldGrowthPeriod + n;
    tile->update_timer_limit = tuning::kFieldTexturePeriod;
    // The tile's ground mesh; its material samples the field data texture on tiles with a field.
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = fmt::format("Terrain/{}", tile->mask_name);
    auto material = std::make_shared<engine::Material>(desc.no_field ? "Ground" : "FieldGround");
    if (!desc.no_field) {
      // The controller and the material get the same texture, so the field data the controller
      // holds is what the ground samples.
      tile->texture2 = std::make_shared<engine::Texture2D>(kTileCells, kTileCells, tile->mask_name + "_FieldData");
      material->SetTexture(tuning::kFieldDataProperty, tile->texture2);
    }
    renderer->materials.push_back(std::move(material));

    const Extent e = FieldExtent(map, n);
    // This depends on the map's outlines, not on no_field: a tile with no outline points gets no
    // waypoints and no dusting path.
    if (!e.empty()) {
      engine::Transform& t = object->transform();
      // Bottom and top run towards larger x, left and right towards larger z. Neighbouring lines
      // each place a point on the corner they share.
      tile->WaypointBottom = BoundaryLine(scene, t, "WaypointBottom", map, {e.x0, e.z0}, {e.x1, e.z0});
      tile->WaypointTop = BoundaryLine(scene, t, "WaypointTop", map, {e.x0, e.z1}, {e.x1, e.z1});
      tile->WaypointLeft = BoundaryLine(scene, t, "WaypointLeft", map, {e.x0, e.z0}, {e.x0, e.z1});
      tile->WaypointRight = BoundaryLine(scene, t, "WaypointRight", map, {e.x1, e.z0}, {e.x1, e.z1});
      engine::SceneObject* dusting = scene.CreateObject("CropDustingPoints", &t);
      AddCropDustingPoints(scene, dusting->transform(), map, {e.x0, e.z0, e.x1, e.z1});
      tile->crop_dusting_points = dusting->transform();
    }
    if (desc.purchase_price > 0 && !e.empty()) {
      engine::SceneObject* sign = scene.CreateObject("ForSaleSign", &object->transform());
      // The sign is kept at least 1 m inside the tile's low edges. With the tile at x 0, a field
      // starting at 10 puts it at 7, while one starting at 2 would put it at -1 and is held at 1.
      const double x = std::max<double>(offset.x + 1, e.x0 - kSignSetback);
      const double z = std::max<double>(offset.y + 1, e.z0 - kSignSetback);
      sign->transform().SetPosition(MapGround(map, x, z));
      tile->purchase_transform = sign->transform();
    }
    tiles[static_cast<std::size_t>(n)] = tile;
  }
  return tiles;
}

void AddFarmFields(engine::Scene& scene, LevelController& level, const std::filesystem::path& asset_dir,
                   const FarmMap& map) {
  auto* host = level.object().AddComponent<LevelFieldHost>();
  // The host answers with its fallback values until it has its level, so this comes before any
  // tile is given the host.
  host->level = level;
  const auto tiles = AddFieldTiles(scene, asset_dir, map);
  for (int n = 0; n < kFieldTiles; ++n) {
    tiles[static_cast<std::size_t>(n)]->SetHost(host);
    level.FieldControllers[static_cast<std::size_t>(n)] = tiles[static_cast<std::size_t>(n)];
  }
  AddFarmTerrain(scene, map);
}

engine::SceneObject* AddFarmTerrain(engine::Scene& scene, const FarmMap& map) {
  const std::vector<float> samples = TerrainHeightSamples(map);  // [x * kTerrainSamples + z]
  auto data = std::make_shared<engine::HeightFieldData>();
  data->columns = data->rows = kTerrainSamples;
  data->size_x = data->size_z = static_cast<float>(kMapSize);
  data->heights.resize(samples.size());
  // The samples run x first and the height field z first, so each is moved across: x 2, z 5 goes
  // from index 2 * kTerrainSamples + 5 to 5 * kTerrainSamples + 2. A straight copy would swap the
  // ground's x and z axes. The loops count on kTerrainSamples squared samples.
  for (int x = 0; x < kTerrainSamples; ++x)
    for (int z = 0; z < kTerrainSamples; ++z)
      data->heights[static_cast<std::size_t>(z) * kTerrainSamples + x] =
          samples[static_cast<std::size_t>(x) * kTerrainSamples + z];
  engine::SceneObject* ground = scene.CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  auto* terrain = ground->AddComponent<engine::Terrain>();
  ground->AddComponent<engine::TerrainCollider>();
  terrain->SetData(std::move(data));
  return ground;
}

}  // namespace game
