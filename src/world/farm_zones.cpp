/*
 * Hands one ZoneController matching pairs: something to draw, and the parent of the boxes it is
 * seen from. Buildings come from the map and get their shapes here, while field meshes already
 * stand on the level's tiles and are only referenced. Both kinds get boxes in world coordinates,
 * made from a map rectangle widened by a reach. The tiles are read once, so they have to be in the
 * level first.
 */
#include "world/farm_zones.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/zone_controller.h"
#include "mapdata/map_terrain.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {

using engine::Vector3;

// Looks the layer up by name first, so a call after a successful one changes nothing. Otherwise it
// claims the fixed number, but only while that number has no name; if it is taken or naming fails,
// the result is -1 and the collision settings stay as they were.
int BoundaryChecksLayer(engine::Engine& engine) {
  engine::LayerTable& layers = engine.layers();
  int layer = layers.NameToLayer(kBoundaryChecksLayerName);
  if (layer >= 0) return layer;
  if (!layers.LayerToName(kBoundaryChecksLayerNumber).empty() ||
      !layers.SetName(kBoundaryChecksLayerNumber, std::string(kBoundaryChecksLayerName))) {
    engine::log::Error("Zone culling: layer {} is taken; the zone boxes stay on the default layer",
                       kBoundaryChecksLayerNumber);
    return -1;
  }
  // The boxes are disabled colliders already; were one enabled, it would still touch nothing.
  engine::Physics& physics = engine::Physics::Of(engine);
  // The loop covers the layer's own number too, so boxes do not meet each other either.
  for (int other = 0; other < engine::kLayerCount; ++other)
    physics.IgnoreLayerCollision(kBoundaryChecksLayerNumber, other, true);
  return kBoundaryChecksLayerNumber;
}

// A box parent under `owner` with one disabled box collider child per box.
engine::Transform& AddBoxes(engine::Scene& scene, engine::Transform& owner, std::initializer_list<engine::Bounds> boxes) {
  engine::SceneObject* parent = scene.CreateObject("ZoneBoxes", &owner);
  int n = 0;
  for (const engine::Bounds& b : boxes) {
    engine::SceneObject* child = scene.CreateObject(fmt::format("ZoneBox_{}", n++), &parent->transform());
    // A world position, because the bounds are in world coordinates; a local one would add the
    // owner's position a second time.
    child->transform().SetPosition(b.center);
    auto* box = child->AddComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    box->SetSize(b.Size());
  }
  return parent->transform();
}

// The rectangle's corners may come in either order. The reach widens x and z only: x from 30 to 10
// with a reach of 450 becomes -440 to 480.
engine::Bounds Around(const MapRect& r, float reach, float y0, float y1) {
  const float x0 = static_cast<float>(std::min(r.x0, r.x1)), x1 = static_cast<float>(std::max(r.x0, r.x1));
  const float z0 = static_cast<float>(std::min(r.z0, r.z1)), z1 = static_cast<float>(std::max(r.z0, r.z1));
  return engine::Bounds::FromMinMax({x0 - reach, y0, z0 - reach}, {x1 + reach, y1, z1 + reach});
}

engine::MeshRenderer& AddShape(engine::Scene& scene, engine::Transform& group, const char* name, std::string mesh) {
  auto* renderer = scene.CreateObject(name, &group)->AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  return *renderer;
}

void AddBuildings(engine::Scene& scene, ZoneController& zones, engine::Transform& root, const FarmMap& map) {
  for (const MapBuilding& b : map.buildings) {
    const MapRect& r = b.footprint;
    const double cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2;
    // The ground height at the footprint's centre is the base for the shapes and both boxes. With
    // a foot at 10 m the lower box spans -20 to 70 m and the wider upper one 70 to 410 m, so they
    // meet without a gap.
    const float foot = static_cast<float>(TerrainHeight(map, cx, cz));
    engine::SceneObject* object = scene.CreateObject(fmt::format("Scenery_{}", b.name), &root);
    object->transform().SetPosition({static_cast<float>(cx), foot, static_cast<float>(cz)});
    auto* group = object->AddComponent<engine::LodGroup>();
    group->levels = {{kBuildingDetailedDistance, {AddShape(scene, object->transform(), "Detailed", "Scenery/Building/Detailed")}},
                     {kBuildingPlainDistance, {AddShape(scene, object->transform(), "Plain", "Scenery/Building/Plain")}}};
    zones.lodg.emplace_back(group);
    zones.box_parent.emplace_back(AddBoxes(
        scene, object->transform(),
        {Around(r, kBuildingViewReach, foot - kBuildingViewBelow, foot + kBuildingViewHigh),
         Around(r, kBuildingSkyReach, foot + kBuildingViewHigh, foot + kBuildingViewTop)}));
  }
}

void AddFieldMeshes(engine::Scene& scene, ZoneController& zones, engine::Transform& root, const LevelController& level) {
  for (const engine::Ref<FieldController>& ref : level.FieldControllers) {
    FieldController* tile = ref.get();
    engine::MeshRenderer* mesh = tile ? tile->GetComponent<engine::MeshRenderer>() : nullptr;
    // An empty reference or a tile without a mesh renderer is skipped before either list grows,
    // which keeps meshes and boxes paired.
    if (!mesh) continue;
    const MapRect square{tile->map_offset.x, tile->map_offset.y, tile->map_offset.x + kTileCells,
                         tile->map_offset.y + kTileCells};
    engine::SceneObject* holder = scene.CreateObject(fmt::format("FieldMesh_{}", tile->mask_name), &root);
    zones.field_meshes.emplace_back(mesh);
    // These heights are absolute, -50 to 500 m, not measured from the ground as a building's are.
    zones.field_box_parent.emplace_back(
        AddBoxes(scene, holder->transform(), {Around(square, kFieldMeshViewReach, -kFieldMeshViewBelow, kFieldMeshViewAbove)}));
  }
}

}  // namespace

ZoneController& AddFarmZones(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  BoundaryChecksLayer(scene.engine());
  engine::SceneObject* object = scene.CreateObject("Zones");
  auto* zones = object->AddComponent<ZoneController>();
  AddBuildings(scene, *zones, object->transform(), map);
  AddFieldMeshes(scene, *zones, object->transform(), level);
  return *zones;
}

}  // namespace game
