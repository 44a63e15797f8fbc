#include "world/vehicle_spawn.h"

#include <string>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "vehicles/vehicle_parent.h"

namespace game {

VehicleParent* SpawnVehicle(engine::Engine& engine, std::string_view path, float x, float z, float heading) {
  if (!path.starts_with("Vehicles/") || !engine.templates().Contains(path)) {
    engine::log::Error("no vehicle template \"{}\"", path);
    return nullptr;
  }
  engine::Scene& scene = engine.scene();
  const engine::Terrain* terrain = engine::Terrain::Active(scene);
  if (terrain) {
    const engine::Vector3 lo = terrain->transform().position();
    const engine::Vector3 size = terrain->size();
    if (!(x >= lo.x && x <= lo.x + size.x && z >= lo.z && z <= lo.z + size.z)) {
      engine::log::Error("({}, {}) is off the map, which spans x {}..{} and z {}..{}", x, z, lo.x, lo.x + size.x, lo.z,
                         lo.z + size.z);
      return nullptr;
    }
  }
  const float ground = terrain ? terrain->SampleHeight({x, 0, z}) + terrain->transform().position().y : 0.0f;
  engine::SceneObject* o = scene.Instantiate(path, {x, ground + kVehicleSpawnClearance, z},
                                             engine::Quaternion::Euler(0, heading, 0));
  VehicleParent* vp = o ? o->GetComponent<VehicleParent>() : nullptr;
  if (!vp) {
    engine::log::Error("\"{}\" built no vehicle body", path);
    if (o) scene.Destroy(o);
    return nullptr;
  }
  // As a purchase does, the new machine goes into the level's list of vehicles.
  if (engine::SceneObject* lc = scene.FindWithTag(kLevelControllerTag))
    if (auto* level = lc->GetComponent<LevelController>()) level->AddVehicle(*o);
  return vp;
}

}  // namespace game
