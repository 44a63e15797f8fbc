/*
 * Passes the engine's drive through the current gear to the output drives once per physics step,
 * and changes gear by the automatic rule or the driver's buttons. Both ways of shifting set the
 * new gear at once and start shiftTime; the physics step then holds back rpm and torque until that
 * time has run out. Speed ranges are filled in on the first step that has its drives.
 */
#include "vehicles/gearbox_transmission.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/math/mathf.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/vehicle_parent.h"

namespace game {

namespace m = engine::math;

void GearboxTransmission::StartTransmission() {
  Transmission::StartTransmission();
  const int last = static_cast<int>(gears.size()) - 1;
  currentGear = std::clamp(startGear, 0, std::max(last, 0));
  firstGear = GetFirstGear();
}

// The delay starts even when the gear is held at the end of the list, so callers check for the end
// first. A gearbox without health does not shift.
void GearboxTransmission::Shift(int direction) {
  if (!(health > 0) || gears.empty()) return;
  shiftTime = shiftDelay;
  const int last = static_cast<int>(gears.size()) - 1;
  currentGear = (skipNeutral || automatic) ? NeighbourGear(gears, currentGear, direction, true)
                                           : std::clamp(currentGear + direction, 0, last);
}

void GearboxTransmission::ShiftToGear(int gear) {
  if (!(health > 0) || gears.empty()) return;
  shiftTime = shiftDelay;
  currentGear = std::clamp(gear, 0, static_cast<int>(gears.size()) - 1);
}

void GearboxTransmission::CalculateRpmRanges() {
  GasMotor* motor = vp ? vp->GetComponentInChildren<GasMotor>(true) : nullptr;
  if (!motor) {
    engine::log::Warning("There is no <GasMotor> in the vehicle to get RPM info from.");
    return;
  }
  maxRPM = motor->GetMaxRPM();
  CalculateGearRpmRanges(gears, maxRPM);
}

void GearboxTransmission::PhysicsStep() {
  VehicleParent* v = vp.get();
  DriveForce* drive = targetDrive.get();
  DriveForce* out = newDrive.get();
  if (!v || !drive || !out || gears.empty()) return;
  const VehicleStep& st = v->step();
  const int last = static_cast<int>(gears.size()) - 1;
  currentGear = std::clamp(currentGear, 0, last);

  health = m::Clamp01(health);
  shiftTime = std::max(0.0f, shiftTime - st.time_scale * st.inverseFixedTimeFactor);
  curGearRatio = gears[currentGear].ratio;
  // Neutral has no ratio to divide by, so its feedback speed counts as 0.
  const float c = curGearRatio != 0 ? drive->feedbackRPM / std::fabs(curGearRatio) : 0.0f;
  const bool skip = skipNeutral || automatic;
  upperGear = NeighbourGear(gears, currentGear, 1, skip);
  lowerGear = NeighbourGear(gears, currentGear, -1, skip);
  // A maxRPM of -1 marks ranges not worked out yet. It is overwritten before CalculateRpmRanges
  // runs, so a vehicle without a GasMotor is warned about once and not on each step.
  if (maxRPM == -1) {
    maxRPM = drive->curve ? drive->curve->EndTime() : 0.0f;
    if (autoCalculateRpmRanges) CalculateRpmRanges();
  }

  out->curve = drive->curve;
  if (curGearRatio == 0 || shiftTime > 0) {
    out->rpm = 0;
    out->torque = 0;
  } else {
    float rpm = drive->rpm;
    // Skid steering takes the direction from the pedals and drops the sign of the engine's target.
    // During a full burnout (1) the brake no longer counts as reverse.
    if (automatic && skidSteerDrive) {
      const bool backwards = v->brakeIsReverse ? v->accelInput - v->brakeInput * (1 - v->burnout) < 0
                                               : v->accelInput < 0;
      rpm = std::fabs(rpm) * (backwards ? -1.0f : 1.0f);
    }
    // Speed is divided by the ratio and torque multiplied by its magnitude: rpm 6 and torque 1
    // through ratio -2 give rpm -3 and torque 2. Only the speed carries the direction.
    out->rpm = rpm / curGearRatio;
    out->torque = std::fabs(curGearRatio) * drive->torque;
    if (legacyTorqueMultiplier && drive->curve) out->torque *= drive->curve->Evaluate(c * 0.001f);
  }

  upshiftDifference = gears[currentGear].maxRPM - gears[upperGear].minRPM;
  downshiftDifference = gears[lowerGear].maxRPM - gears[currentGear].minRPM;

  // The comparison with exactly 0 works because the countdown above is clamped at 0.
  if (automatic && shiftTime == 0 && v->groundedWheels > 0) {
    AutoShiftInput in;
    in.v = v->localVelocity.z;
    in.accelInput = v->accelInput;
    in.brakeInput = v->brakeInput;
    in.burnout = v->burnout;
    in.brakeIsReverse = v->brakeIsReverse;
    in.reversing = v->reversing;
    in.skidSteerDrive = skidSteerDrive;
    in.c = c;
    in.shiftThreshold = shiftThreshold;
    in.currentGear = currentGear;
    in.firstGear = firstGear;
    in.maxGear = maxGear;
    in.upperGear = upperGear;
    in.lowerGear = lowerGear;
    switch (DecideAutoShift(gears, in)) {
      case AutoShift::ToFirstGear: ShiftToGear(firstGear); break;
      case AutoShift::Up: Shift(1); break;
      case AutoShift::Down: Shift(-1); break;
      case AutoShift::None: break;
    }
  }
  // curGearRatio is still the ratio from before a shift made in this step; the new gear and its
  // pause take effect in the next one.
  SetOutputDrives(curGearRatio);
}

void GearboxTransmission::FrameStep() {
  VehicleParent* v = vp.get();
  // The buttons count only in a manual gearbox. At either end of the list nothing is called, so a
  // useless press does not interrupt the drive.
  if (!v || automatic || gears.empty()) return;
  const int last = static_cast<int>(gears.size()) - 1;
  if (v->upshiftPressed && currentGear < last)
    Shift(1);
  else if (v->downshiftPressed && currentGear > 0)
    Shift(-1);
}

}  // namespace game
