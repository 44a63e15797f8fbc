#pragma once
// One link of a drivetrain: the engine, a transmission, each suspension and each wheel carries one.
// Speed and torque flow from the engine towards the wheels; the wheels' speed flows back as
// feedbackRPM (read by the link above in the next physics step).
#include <memory>

#include "platform/core/component.h"
#include "platform/math/animation_curve.h"

namespace game {

class DriveForce : public engine::Component {
 public:
  float rpm = 0;     // target speed (negative backwards)
  float torque = 0;  // share of drive
  // The engine's torque curve, shared along the chain (its last key's time is the engine's top
  // speed in thousands). Null until an engine hands it down.
  std::shared_ptr<const engine::AnimationCurve> curve;
  float feedbackRPM = 0;  // speed that flows back toward the engine
  bool active = true;

  void SetDrive(const DriveForce& from) {
    rpm = from.rpm;
    torque = from.torque;
    curve = from.curve;
  }
  void SetDrive(const DriveForce& from, float multiplier) {
    SetDrive(from);
    torque *= multiplier;
  }
};

}  // namespace game
