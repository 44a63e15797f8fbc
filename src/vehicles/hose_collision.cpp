/*
 * Walks from the object hit up to its root, lets through two tags only, and takes one frame's
 * share of dirt off the first component there that keeps it.
 */
#include "vehicles/hose_collision.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "vehicles/equipment_identity.h"

namespace game {

bool HoseCollision::OnHit(const engine::SceneObject& hit) {
  engine::SceneObject& root = const_cast<engine::SceneObject&>(hit).root();
  if (root.tag() != "Vehicle" && root.tag() != "Implement") return false;
  for (engine::Component* c : root.components())
    if (auto* identity = dynamic_cast<EquipmentIdentity*>(c)) {
      identity->dirt_level() -= time().delta_time() * kWashRate;
      return true;
    }
  return false;
}

}  // namespace game
