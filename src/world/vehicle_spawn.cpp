/*
 * Builds machines and implements from templates in the running scene, and moves ones already
 * there. Spawning and placing share one ground lookup, so both refuse the same points and drop
 * from the same height. A spawn checks the path and the point before building, then looks for the
 * expected component on the result: without it the object is destroyed, with it the object is
 * listed with the level. Seating the player goes through the level's PlayerSeat when there is one,
 * and otherwise switches the driving flags directly.
 */
#include "world/vehicle_spawn.h"

#include <optional>
#include <string>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/net/network_scene.h"
#include "platform/physics/terrain.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

#include "vehicles/vehicle_parent.h"
#include "world/player_seat.h"

namespace game {

namespace {

// kVehicleSpawnClearance over the ground at (x, z); none (logged) off the map.
std::optional<engine::Vector3> DropPoint(engine::Scene& scene, float x, float z) {
  const engine::Terrain* terrain = engine::Terrain::Active(scene);
  if (terrain) {
    const engine::Vector3 lo = terrain->transform().position();
    const engine::Vector3 size = terrain->size();
    // Written as a negated inside test so that a NaN coordinate, which fails every comparison, is
    // refused as well. The edges count as inside: with lo.x -500 and size.x 1000, x 500 passes and
    // 501 does not.
    if (!(x >= lo.x && x <= lo.x + size.x && z >= lo.z && z <= lo.z + size.z)) {
      engine::log::Error("({}, {}) is off the map, which spans x {}..{} and z {}..{}", x, z, lo.x, lo.x + size.x, lo.z,
                         lo.z + size.z);
      return std::nullopt;
    }
  }
  // The sampled height is relative to the terrain's own origin, hence the added y: a sample of 14
  // on a terrain at y -10 gives ground 4 and a drop height of 5.
  const float ground = terrain ? terrain->SampleHeight({x, 0, z}) + terrain->transform().position().y : 0.0f;
  return engine::Vector3{x, ground + kVehicleSpawnClearance, z};
}

// The template `path` (under `prefix`) dropped onto the ground at (x, z); null (logged) when
// there is no such template or the point is off the map.
engine::SceneObject* SpawnOnGround(engine::Engine& engine, std::string_view prefix, std::string_view path, float x,
                                   float z, float heading) {
  // The prefix test stops a registered implement path from being spawned as a vehicle, and the
  // reverse.
  if (!path.starts_with(prefix) || !engine.templates().Contains(path)) {
    engine::log::Error("no {} template \"{}\"", prefix == "Vehicles/" ? "vehicle" : "implement", path);
    return nullptr;
  }
  engine::Scene& scene = engine.scene();
  const std::optional<engine::Vector3> drop = DropPoint(scene, x, z);
  if (!drop) return nullptr;
  const engine::Vector3 at = *drop;
  const engine::Quaternion rotation = engine::Quaternion::Euler(0, heading, 0);
  engine::NetworkScene* net = engine::NetworkScene::Of(engine);
  if (net && net->client().InRoom()) return net->Instantiate(path, at, rotation);
  return scene.Instantiate(path, at, rotation);
}

// Null when no object has the tag or it lacks the component; a spawn then still succeeds but is
// listed nowhere.
LevelController* Level(engine::Scene& scene) {
  engine::SceneObject* lc = scene.FindWithTag(kLevelControllerTag);
  return lc ? lc->GetComponent<LevelController>() : nullptr;
}

}  // namespace

VehicleParent* SpawnVehicle(engine::Engine& engine, std::string_view path, float x, float z, float heading) {
  engine::SceneObject* o = SpawnOnGround(engine, "Vehicles/", path, x, z, heading);
  VehicleParent* vp = o ? o->GetComponent<VehicleParent>() : nullptr;
  // Covers two failures: a null object is passed on without another message, while one built
  // without a body is logged and destroyed here.
  if (!vp) {
    if (o) {
      engine::log::Error("\"{}\" built no vehicle body", path);
      engine.scene().Destroy(o);
    }
    return nullptr;
  }
  // As a purchase does, the new machine goes into the level's list of vehicles.
  if (LevelController* level = Level(engine.scene())) level->AddVehicle(*o);
  return vp;
}

ImplementController* SpawnImplement(engine::Engine& engine, std::string_view path, float x, float z, float heading) {
  engine::SceneObject* o = SpawnOnGround(engine, "Implements/", path, x, z, heading);
  ImplementController* ic = o ? o->GetComponent<ImplementController>() : nullptr;
  if (!ic) {
    if (o) {
      engine::log::Error("\"{}\" built no implement", path);
      engine.scene().Destroy(o);
    }
    return nullptr;
  }
  // Listing waits until the component is confirmed, so the level is not handed an object that was
  // just destroyed.
  if (LevelController* level = Level(engine.scene())) level->AddImplement(*o);
  return ic;
}

std::vector<VehicleParent*> SceneVehicles(const engine::Scene& scene) {
  std::vector<VehicleParent*> vehicles;
  for (VehicleParent* vp : scene.FindObjectsOfType<VehicleParent>(true))
    if (vp->object().tag() == kVehicleTag) vehicles.push_back(vp);
  return vehicles;
}

std::vector<ImplementController*> SceneImplements(const engine::Scene& scene) {
  return scene.FindObjectsOfType<ImplementController>(true);
}

void TakeSeat(LevelController& level, VehicleController& vehicle) {
  // The walking player climbs over at once when the level has one.
  if (auto* seat = level.GetComponent<PlayerSeat>()) {
    seat->TakeSeatOf(vehicle);
    return;
  }
  // Must run before current_vehicle is overwritten, since that is where the previous machine is
  // found.
  if (VehicleController* before = level.current_vehicle.get(); before && before != &vehicle) before->is_driving = false;
  level.current_vehicle = vehicle;
  level.is_driving = true;
  vehicle.is_driving = true;
  vehicle.seated = true;
  // A machine parked far from the one driven before has its wheel physics off; the driver's
  // seat wakes it, or it could not move.
  if (vehicle.VP && vehicle.VP->EnableWheels()) vehicle.ResetVehiclePhysics();
}

bool PlaceVehicle(VehicleController& vehicle, float x, float z, float heading) {
  // Either connection blocks the move; a machine without VehicleHitches counts as having nothing
  // hitched.
  const VehicleHitches* hitches = vehicle.hitching.get();
  if (hitches && (hitches->connected_implement || hitches->fh_connected_implement)) {
    engine::log::Error("a machine with an implement on it is not moved by hand");
    return false;
  }
  const std::optional<engine::Vector3> at = DropPoint(vehicle.scene(), x, z);
  if (!at) return false;
  // The result is ignored because the physics reset below runs either way, whereas TakeSeat resets
  // only when this call returns true.
  if (VehicleParent* vp = vehicle.VP.get()) vp->EnableWheels();
  // Only the heading goes into the new rotation, so a tipped machine ends up level.
  vehicle.transform().SetPositionAndRotation(*at, engine::Quaternion::Euler(0, heading, 0));
  vehicle.ResetVehiclePhysics();
  return true;
}

bool PlaceImplement(ImplementController& implement, float x, float z, float heading) {
  // The flag or the vehicle reference alone is enough to refuse.
  if (implement.is_connected || implement.connected_vehicle) {
    engine::log::Error("a hitched implement is not moved by hand");
    return false;
  }
  const std::optional<engine::Vector3> at = DropPoint(implement.scene(), x, z);
  // Leaves before the transform is touched, so a refused implement stays where it was.
  if (!at) return false;
  implement.transform().SetPositionAndRotation(*at, engine::Quaternion::Euler(0, heading, 0));
  implement.ResetVehiclePhysics();
  return true;
}

}  // namespace game
