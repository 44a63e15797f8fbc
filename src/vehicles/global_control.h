#pragma once
// The scene's shared settings of the vehicle physics: what wheels stand on, the ground mask, the
// hard colliders' material and the tire marks' length, gap, height and fade time. The bodies and
// mark creators of its scene read it at start (there is at most one; without one they take these
// defaults).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace game {

struct TireMarkSettings {
  int length = 50;       // vertices a mark may use (at least 2)
  float gap = 0.05f;     // seconds between segments
  float height = 0.02f;  // above the ground
  float fadeTime = 30;   // seconds a finished mark stays before fading
};

class GlobalControl : public engine::Component {
 public:
  std::uint32_t wheelCastMask = ~0u;  // ~0u: every layer but the hard colliders' and "Ignore Raycast"
  std::uint32_t groundMask = 1u << 8;
  std::uint32_t damageMask = 0;
  engine::PhysicsMaterial frictionlessMat = engine::PhysicsMaterial::Frictionless();
  int tireMarkLength = 50;
  float tireMarkGap = 0.05f;
  float tireMarkHeight = 0.02f;
  float tireFadeTime = 30;

  // The shared mark settings: a scene length below 3 becomes 2.
  TireMarkSettings MarkSettings() const;

  // The scene's settings, or null.
  static GlobalControl* Of(const engine::Scene& scene);
};

}  // namespace game
