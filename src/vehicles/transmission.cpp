#include "vehicles/transmission.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "vehicles/drive_force.h"
#include "vehicles/vehicle_parent.h"

namespace game {

void Transmission::Awake() { RegisterWithBody(*this, vp); }
void Transmission::OnDestroy() { UnregisterFromBody(*this, vp); }

void Transmission::StartTransmission() {
  if (!targetDrive) targetDrive = GetComponent<DriveForce>();
  if (!targetDrive) targetDrive = object().AddComponent<DriveForce>();
  newDrive = object().AddComponent<DriveForce>();
  if (legacyTorqueMultiplier)
    engine::log::Warning("Legacy torque multiplier is obsolete and will be removed in a future update.");
}

void Transmission::SetOutputDrives(float ratio) {
  DriveForce* in = newDrive.get();
  DriveForce* target = targetDrive.get();
  if (!in || !target) return;
  int n = 0;
  for (auto& d : outputDrives)
    if (d && d->active) ++n;
  // No active output: nothing is driven and nothing comes back.
  if (n == 0) {
    target->feedbackRPM = 0;
    return;
  }
  const float share = std::pow(1.0f / n, driveDividePower);
  const float entry_rpm = in->rpm;
  const float steer = vp ? vp->steerInput : 0.0f;
  // Open differential: each output aims at the entry speed scaled by how fast the ground turns it
  // against the others, so in a turn the outer wheels run faster than the inner ones instead of
  // all being held to one speed (which makes some pull and the others brake).
  float mean = 0;
  for (auto& d : outputDrives)
    if (d && d->active) mean += d->feedbackRPM;
  mean /= n;
  const bool split = differential && !skidsteersteering && !skidSteerDrive && std::fabs(mean) > 1;
  float feedback = 0;
  for (std::size_t k = 0; k < outputDrives.size(); ++k) {
    DriveForce* d = outputDrives[k].get();
    if (!d || !d->active) continue;
    feedback += skidSteerDrive ? std::fabs(d->feedbackRPM) : d->feedbackRPM;
    if (split) in->rpm = entry_rpm * std::clamp(d->feedbackRPM / mean, 0.5f, 1.5f);
    if (skidsteersteering) {
      if (k >= 4) continue;  // only two pairs split by steering
      in->rpm = entry_rpm;
      const bool slowed = k >= 2 ? steer > 0.05f : steer < -0.05f;
      if (slowed) in->rpm = (1 - std::fabs(steer)) * (1 - std::fabs(steer)) * entry_rpm;
    }
    d->SetDrive(*in, share);
  }
  in->rpm = entry_rpm;
  target->feedbackRPM = feedback / n * ratio;
}

}  // namespace game
