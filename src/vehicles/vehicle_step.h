#pragma once
// Values every part of a vehicle reads in one physics step, computed once by its body.
#include "platform/math/vector3.h"

namespace engine {
class Physics;
}  // namespace engine

namespace game {

struct VehicleStep {
  float fixed_dt = 0.02f;          // the physics step, seconds
  float time_scale = 1;            // game time scale
  float fixedTimeFactor = 0.5f;    // 0.01 / the physics step
  float inverseFixedTimeFactor = 2;  // 1 / fixedTimeFactor: hundredths of a second per step
  engine::Vector3 world_up{0, 1, 0};  // against gravity (straight up without gravity)
  engine::Physics* physics = nullptr;  // the engine's, which the wheels cast into; set from the first step
};

}  // namespace game
