/*
 * Builds the two planes as inactive objects and lays out the points of their paths. AddFarmPlanes
 * makes both through AddPlane and stores them, with the root of the flyover paths, in the level.
 * Flyover paths and dusting passes alike are ordered child objects that AddPoint sets at a height
 * over the terrain. Planes given the same level share one LevelPlaneHost, through which they pay.
 */
#include "world/farm_planes.h"

#include <cmath>
#include <fmt/format.h>
#include <vector>

#include "fields/crop_duster.h"
#include "level/level_controller.h"
#include "platform/physics/box_collider.h"
#include "world/field_tiles.h"

namespace game {
namespace {

// The level's money as the plane pays from it, on the level controller's object.
class LevelPlaneHost final : public engine::Component, public CropDusterHost {
 public:
  engine::Ref<LevelController> level;
  // Without a level the payment fails, just as when the level refuses it.
  bool SubtractMoney(double amount) override { return level && level->SubtractMoney(amount); }
};

// The flyover paths over the farm, by their points' world (x, z): across the middle past the
// home yard, south to north over the fields, the long diagonal, and a curve from the north-west
// round to the south-east.
const std::vector<std::vector<MapPoint>> kFlyoverPaths = {
    {{10, 330}, {300, 345}, {620, 420}, {1014, 480}},
    {{500, 10}, {460, 400}, {520, 700}, {560, 1014}},
    {{10, 10}, {350, 300}, {700, 700}, {1014, 1014}},
    {{200, 1014}, {400, 800}, {700, 620}, {900, 320}, {1014, 100}},
};

// The spray volume hangs this far under the plane's body.
constexpr float kSprayDrop = 2;
// The propeller sits at the plane's nose.
constexpr engine::Vector3 kPropellerAt{0, 0, 4};

// The name takes the parent's child count before the point is added, so numbers run on from
// children already there: a parent with two gets Point_2.
void AddPoint(engine::Scene& scene, engine::Transform& parent, const FarmMap& map, double x, double z, float lift) {
  engine::SceneObject* point = scene.CreateObject(fmt::format("Point_{}", parent.child_count()), &parent);
  point->transform().SetPosition(MapGround(map, x, z) + engine::Vector3::Up() * lift);
}

}  // namespace

CropDuster& AddPlane(engine::Scene& scene, const char* name, const PlaneTuning& tuning, bool flyover_only,
                     LevelController* level) {
  engine::SceneObject* object = scene.CreateObject(name);
  // Switched off before its components are added and still off on return, so whoever flies the
  // plane must activate it.
  object->SetActive(false);
  auto* plane = object->AddComponent<CropDuster>();
  plane->fly_velocity = tuning.fly_velocity;
  plane->turn_velocity = tuning.turn_velocity;
  plane->rotate_speed = tuning.rotate_speed;
  plane->turn_dist = tuning.turn_dist;
  plane->flyover_only = flyover_only;
  plane->plane = object->transform();
  engine::SceneObject* prop = scene.CreateObject("Propeller", &object->transform());
  prop->transform().SetLocalPosition(kPropellerAt);
  plane->prop = prop->transform();
  if (!flyover_only) {
    engine::SceneObject* spray = scene.CreateObject("SprayVolume", &object->transform());
    spray->transform().SetLocalPosition({0, -kSprayDrop, 0});
    auto* box = spray->AddComponent<engine::BoxCollider>();
    box->SetSize({kSwathWidth, 1, kSwathDepth});
    box->SetTrigger(true);
    plane->trig = *box;
  }
  if (level) {
    // The second plane of a level finds the host that the first one added, so the level's object
    // gets no second one.
    auto* host = level->object().GetComponent<LevelPlaneHost>();
    if (!host) {
      host = level->object().AddComponent<LevelPlaneHost>();
      host->level = *level;
    }
    plane->SetHost(engine::Ref<CropDusterHost>(host, *host));
  }
  return *plane;
}

void AddCropDustingPoints(engine::Scene& scene, engine::Transform& parent, const FarmMap& map, MapRect box) {
  const double margin = kCropDusterTuning.turn_dist;
  const double west = box.x0 - margin, east = box.x1 + margin;
  // Rounded up so that the last strip is covered, with at least one pass even for a box of no
  // depth. A depth of 40 gives 40 / 16 = 2.5, so 3 passes, at 8, 24 and 40 from z0.
  const int passes = std::max(1, static_cast<int>(std::ceil((box.z1 - box.z0) / kPassSpacing)));
  for (int i = 0; i < passes; ++i) {
    // A last pass beyond the box is held at its far edge: with a depth of 35 the third would lie
    // at 40 and moves to 35.
    const double z = std::min(box.z1, box.z0 + kPassSpacing * (i + 0.5));
    // Neighbouring passes run opposite ways, so each starts on the side where the one before
    // ended.
    const bool eastward = i % 2 == 0;
    AddPoint(scene, parent, map, eastward ? west : east, z, kDustingHeight);
    AddPoint(scene, parent, map, eastward ? east : west, z, kDustingHeight);
  }
}

engine::Transform& AddFlyoverPaths(engine::Scene& scene, const FarmMap& map) {
  engine::SceneObject* root = scene.CreateObject("PlaneFlyoverPoints");
  for (std::size_t i = 0; i < kFlyoverPaths.size(); ++i) {
    engine::SceneObject* path = scene.CreateObject(fmt::format("FlyoverPath_{}", i), &root->transform());
    for (const MapPoint& p : kFlyoverPaths[i]) AddPoint(scene, path->transform(), map, p.x, p.z, kFlyoverHeight);
  }
  return root->transform();
}

void AddFarmPlanes(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  level.CropDusterPlane = AddPlane(scene, "CropDusterPlane", kCropDusterTuning, false, &level);
  level.CropDusterPlaneFlyover = AddPlane(scene, "CropDusterPlaneFlyover", kFlyoverTuning, true, &level);
  level.PlaneFlyoverPoints = AddFlyoverPaths(scene, map);
}

}  // namespace game
