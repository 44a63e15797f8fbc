#pragma once
// The console's number of a machine (its place in SceneVehicles, as --state lists them); -1 for
// none.
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {

inline int VehicleIndexOf(const engine::Scene& scene, const engine::SceneObject* root) {
  if (!root) return -1;
  const auto bodies = game::SceneVehicles(scene);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (&bodies[i]->object() == root) return static_cast<int>(i);
  return -1;
}

}  // namespace app
