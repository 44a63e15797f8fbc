/*
 * Picks a ratio within a range each physics step and passes the engine's speed and torque through
 * it. The range is rebuilt every time from the limits saved at start, then the target fraction
 * selects a point in it, and the sign carries the direction.
 */
#include "vehicles/continuous_transmission.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "vehicles/drive_force.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace m = engine::math;

RatioRange ContinuousRatioRange(float start_min, float start_max, bool highrange, float low_range_amount,
                                bool reversing_ratio) {
  RatioRange r;
  const float span = start_max - start_min;
  // For a scene range of 1 to 5, the high range gives 1 to 2, and the low range with an amount of
  // 0.5 gives 3 to 5.
  if (highrange) {
    r.min = start_min;
    r.max = start_max - 0.75f * span;
  } else {
    r.min = start_min + low_range_amount * span;
    r.max = start_max;
  }
  if (reversing_ratio) r.min = r.max - 0.5f;
  return r;
}

void ContinuousTransmission::StartTransmission() {
  Transmission::StartTransmission();
  // Saved because PhysicsStep overwrites both limits; narrowing those instead would shrink the
  // range further at every step.
  startminratio = minRatio;
  startmaxratio = maxRatio;
}

void ContinuousTransmission::PhysicsStep() {
  VehicleParent* v = vp.get();
  DriveForce* drive = targetDrive.get();
  DriveForce* out = newDrive.get();
  if (!v || !drive || !out) return;
  health = m::Clamp01(health);
  // -1 means not yet set. The curve's time axis is in thousands of rpm, so an end time of 2.5
  // gives 2500.
  if (maxRPM == -1) maxRPM = (drive->curve ? drive->curve->EndTime() : 0.0f) * 1000;

  if (health > 0) {
    if (automatic) {
      // Faster feedback lowers the target: 75% of the maximum gives 0.25, and the cap keeps it at
      // 0.05 or more. With no wheel grounded the last target holds.
      if (v->groundedWheels > 0 && maxRPM > 0)
        targetRatio = 1 - std::min(std::fabs(drive->feedbackRPM) / maxRPM, 0.95f);
    } else {
      targetRatio = m::Clamp01(targetRatio + (v->upshiftHold - v->downshiftHold) * manualShiftRate * time().delta_time());
    }
    const RatioRange range =
        ContinuousRatioRange(startminratio, startmaxratio, v->highrange, low_range_amount, currentRatio < 0);
    minRatio = range.min;
    maxRatio = range.max;
  }

  reversing = canReverse && v->burnout == 0 && v->localVelocity.z < 1 &&
              (v->accelInput < 0 || (v->brakeIsReverse && v->brakeInput > 0));
  currentRatio = (reversing ? -1.0f : 1.0f) * m::Lerp(minRatio, maxRatio, m::Clamp01(targetRatio));

  out->curve = drive->curve;
  // A ratio of 2 halves the speed and doubles the torque. Reversing flips the sign of the speed
  // only, and a zero ratio gives zero speed instead of a division by zero.
  out->rpm = currentRatio != 0 ? drive->rpm / currentRatio : 0.0f;
  out->torque = std::fabs(currentRatio) * drive->torque;
  if (legacyTorqueMultiplier && drive->curve)
    out->torque *= drive->curve->Evaluate(std::fabs(currentRatio) * drive->feedbackRPM * 0.001f);
  SetOutputDrives(currentRatio);
}

}  // namespace game
