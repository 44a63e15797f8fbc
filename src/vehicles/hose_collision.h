#pragma once
// On the wash hose's water: each frame the water hits a vehicle or an implement, that machine's
// dirt falls by frame time × kWashRate. The particle system that reports the hits calls OnHit
// with the object hit.
#include "platform/core/component.h"

namespace game {

class HoseCollision : public engine::Component {
 public:
  static constexpr float kWashRate = 0.05f;  // dirt per second of water

  // The root of `hit` is washed when it is tagged "Vehicle" or "Implement" and keeps its dirt
  // (an EquipmentIdentity); false when nothing was washed.
  bool OnHit(const engine::SceneObject& hit);
};

}  // namespace game
