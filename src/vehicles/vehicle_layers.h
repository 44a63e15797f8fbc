#pragma once
// The layer of the wheels' hard colliders, which the wheels' ground casts never hit.
#include <string_view>

#include "platform/core/layer_mask.h"
#include "platform/core/layer_table.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_types.h"
#include "vehicles/global_control.h"

namespace game {

inline constexpr std::string_view kIgnoreWheelCastLayerName = "Ignore Wheel Cast";

// The named layer, or "Ignore Raycast" when the game has not named one.
inline int HardColliderLayer(const engine::LayerTable& layers) {
  const int layer = layers.NameToLayer(kIgnoreWheelCastLayerName);
  return layer >= 0 ? layer : engine::kIgnoreRaycastLayer;
}

// What wheels stand on by default: everything but the hard colliders and "Ignore Raycast".
inline std::uint32_t DefaultWheelCastMask(const engine::LayerTable& layers) {
  return (~engine::LayerMask::Of(engine::kIgnoreRaycastLayer) & ~engine::LayerMask::Of(HardColliderLayer(layers)))
      .value;
}

// The material of the wheels' hard colliders: the scene's, or none at all.
inline engine::PhysicsMaterial HardColliderMaterial(const engine::Scene& scene) {
  const GlobalControl* shared = GlobalControl::Of(scene);
  return shared ? shared->frictionlessMat : engine::PhysicsMaterial::Frictionless();
}

}  // namespace game
