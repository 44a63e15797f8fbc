/*
 * Simulates an engine as the first link of the drive chain. Each physics step turns throttle into
 * a speed and torque on targetDrive, hands them to the output drives and averages the speed they
 * report, which limits the torque of the next step. StartEngine has to run first, as it sets
 * maxRPM and the shared curve. The frame step derives power and sound pitch from the same state.
 */
#include "vehicles/gas_motor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "vehicles/drive_force.h"
#include "vehicles/gearbox_transmission.h"
#include "vehicles/transmission.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace m = engine::math;

float GasMotor::RpmRate() const { return targetDrive ? std::fabs(targetDrive->rpm) : 0.0f; }
float GasMotor::EngineRpm() const { return targetDrive ? std::fabs(targetDrive->feedbackRPM) : 0.0f; }

void GasMotor::StartEngine() {
  Motor::StartEngine();
  maxRPM = GetMaxRPM();
  if (!targetDrive) targetDrive = GetComponent<DriveForce>();
  if (!targetDrive) targetDrive = object().AddComponent<DriveForce>();
  // A snapshot: later edits to torqueCurve reach the links only when the engine is started again.
  shared_curve_ = std::make_shared<const engine::AnimationCurve>(torqueCurve);
  targetDrive->curve = shared_curve_;
  if (!transmission) transmission = vp ? vp->GetComponentInChildren<GearboxTransmission>(true) : nullptr;
  for (auto& out : outputDrives) {
    if (!out) continue;
    out->curve = shared_curve_;
    if (Transmission* t = out->GetComponent<Transmission>()) t->ResetMaxRPM();
  }
}

void GasMotor::PhysicsStep() {
  VehicleParent* v = vp.get();
  DriveForce* drive = targetDrive.get();
  if (!v || !drive) return;
  health = m::Clamp(health, 0.0005f, 1.0f);
  boosting = false;  // boost needs the boost button, which nothing presses

  // While the brake pedal is used for reversing, it acts as the throttle.
  const float a = v->brakeIsReverse && v->reversing && v->accelInput <= 0 ? v->brakeInput : v->accelInput;
  // Burnout blends towards the stronger input: throttle 0.2 with burnout 0.5 gives 0.35.
  actualAccel = m::Lerp(a, std::max(v->accelInput, v->burnout), m::Clamp01(v->burnout));
  const float i = canReverse ? actualAccel : m::Clamp(actualAccel, 0.0f, 1.0f);
  // The curve sees only the size of the input; the sign is put back afterwards.
  actualInput = (i < 0 ? -1.0f : 1.0f) * inputCurve.Evaluate(std::fabs(i));
  drive->curve = shared_curve_;

  if (!ignition) {
    drive->rpm = 0;
    drive->torque = 0;
    drive->feedbackRPM = 0;
    shifting = false;
    // The zeros are passed on so that no link keeps its last torque.
    for (auto& out : outputDrives)
      if (out) out->SetDrive(*drive);
    return;
  }

  // Inertia 0.9 at time scale 1 gives 0.1, so with maxRPM 6 full input takes the speed from 0 to
  // 600 in one step.
  const float f = m::Clamp01((1 - inertia) * v->step().time_scale);
  drive->rpm = m::Lerp(drive->rpm, actualInput * maxRPM * 1000, f);
  // The engine stops pushing once the wheels run faster than it aims, in whichever direction it
  // drives (a plain comparison would starve an engine that runs backwards).
  const float direction = drive->rpm < 0 ? -1.0f : 1.0f;
  if (drive->feedbackRPM * direction <= std::fabs(drive->rpm)) {
    drive->torque = torqueCurve.Evaluate(std::fabs(drive->feedbackRPM) * 0.001f) *
                    m::Lerp(drive->torque, power * (actualInput == 0 ? 0.0f : 1.0f), f) * health;
  } else {
    drive->torque = 0;
  }

  // No output drives: nothing to drive and nothing fed back.
  const int n = static_cast<int>(std::count_if(outputDrives.begin(), outputDrives.end(), [](auto& d) { return bool(d); }));
  float feedback = 0;
  if (n > 0) {
    // With two outputs, a driveDividePower of 1 gives each half the torque, and 0 gives each all
    // of it.
    const float share = std::pow(1.0f / n, driveDividePower);
    for (auto& out : outputDrives) {
      if (!out) continue;
      out->SetDrive(*drive, share);
      feedback += out->feedbackRPM;
    }
    feedback /= n;
  }
  drive->feedbackRPM = feedback;
  shifting = transmission && transmission->shiftTime > 0;
}

void GasMotor::FrameStep() {
  VehicleParent* v = vp.get();
  if (!v) return;
  // Starts from start_power each frame, so the reduction does not compound.
  power = start_power * (v->highrange ? 0.15f : 1.0f);
  if (!ignition) {
    targetPitch = 0;
    return;
  }
  const float dt = time().delta_time();
  const bool airborne = v->groundedWheels == 0;
  // Airborne without throttle, the factor fades from 1 to 0 in two seconds; otherwise it returns
  // to 1 at once.
  airPitch = airborne && actualAccel == 0 ? m::MoveTowards(airPitch, 0, std::max(dt * 0.5f, 0.0f)) : 1.0f;
  float shift = 1;
  if (shifting && transmission && transmission->shiftDelay > 0) {
    const float st = transmission->shiftTime;
    const float sd = transmission->shiftDelay;
    // The sine peaks halfway through the shift and is 0 at both ends; the other form falls as
    // shiftTime runs down.
    shift = pitchIncreaseBetweenShift ? std::sin(m::PI * st / sd) : std::min(sd, st * st) / sd;
  }
  pitchFactor = (actualAccel != 0 || airborne ? 1.0f : 0.5f) * shift * airPitch;
  const float rpm = targetDrive ? targetDrive->rpm : 0.0f;
  const float torque = targetDrive ? targetDrive->torque : 0.0f;
  // A speed of 3000 with maxRPM 6 gives 0.5.
  const float speed = maxRPM > 0 ? std::fabs(rpm * 0.001f / maxRPM) : 0.0f;
  targetPitch = m::Lerp(targetPitch, pitchFactor * speed / m::Clamp(torque, 1.0f, 1.5f), m::Clamp01(dt * 1.1f));
}

}  // namespace game
