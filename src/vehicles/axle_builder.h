#pragma once
// The suspensions and wheels of a body's axles, shared by the machines and the wheeled implements.
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/animation_curve.h"
#include "vehicles/vehicle_definition.h"

namespace game {

class Suspension;

struct WheelSetup {
  engine::AnimationCurve forward_friction_curve;   // empty: the wheel's own
  engine::AnimationCurve sideways_friction_curve;
  float friction_smoothness = 0.5f;
  float feedback_rpm_bias = 0.8f;
  bool skidsteering = false;  // wheels numbered side by side (the left side first) instead of axle by axle
};

struct AxleEnd {
  Suspension* suspension;
  const AxleDefinition* axle;
};

// A suspension with its wheel (rim, tyre, tyre marks) at each end of every axle, under `root`:
// front pair first (left, right), or for skid steering the whole left side first. Steering and
// drive are left to the caller.
std::vector<AxleEnd> AddAxleWheels(engine::Scene& scene, engine::SceneObject& root,
                                   const std::vector<AxleDefinition>& axles, const WheelSetup& setup);

}  // namespace game
