#pragma once
// The engine: turns the accelerator into a target speed and a torque on its drive record and
// hands both to its output drives (a transmission or the suspensions); the outputs' feedback
// speed comes back as the engine's own.
#include <memory>
#include <vector>

#include "vehicles/motor.h"

namespace game {

class DriveForce;
class GearboxTransmission;

class GasMotor : public Motor {
 public:
  // Torque by engine speed in thousands of rpm; its last key's time is the top speed.
  engine::AnimationCurve torqueCurve = engine::AnimationCurve::Once([] { return engine::AnimationCurve::EaseInOut(0, 0, 8, 1); });
  float inertia = 0;  // 0..1: how slowly speed and torque follow
  bool canReverse = false;
  engine::Ref<DriveForce> targetDrive;  // on the engine's object; made at start when missing
  float maxRPM = 0;  // thousands
  std::vector<engine::Ref<DriveForce>> outputDrives;
  float driveDividePower = 3;
  float actualAccel = 0;
  engine::Ref<GearboxTransmission> transmission;
  bool shifting = false;
  bool pitchIncreaseBetweenShift = false;

  float GetMaxRPM() const { return torqueCurve.EndTime(); }
  // The engine's speed as a rate (fuel use, sound): its magnitude, since it runs negative when
  // the engine drives backwards.
  float RpmRate() const;
  // What the driveline turns the engine at, in revolutions a minute (the speed its torque curve
  // reads): the target above is only where the accelerator aims it, 0 with the pedal up.
  float EngineRpm() const;

  void StartEngine() override;
  void PhysicsStep() override;
  void FrameStep() override;

 private:
  std::shared_ptr<const engine::AnimationCurve> shared_curve_;
};

}  // namespace game
