/*
 * Each frame turns every part a fraction of the way toward its commanded rotation, then measures
 * how far it has come as a share of the angle between its two end rotations. Update picks the
 * direction from go_in and go_out, while Force skips the easing and writes the end state at once.
 * Reached looks at the first part alone, so other parts may still be moving when it says done.
 */
#include "vehicles/hydraulic_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace game {

using engine::Quaternion;

float HydraulicController::AngleBetween(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negative are the same rotation, so the sign is dropped; the cap at 1
  // keeps rounding from giving acos a value it has no answer for.
  const float dot = std::min(std::fabs(Quaternion::Dot(a, b)), 1.0f);
  if (dot > 0.999999f) return 0;
  return 2.0f * std::acos(dot) * engine::math::Rad2Deg;
}

float HydraulicController::Progress(const Quaternion& from, const Quaternion& target, const Quaternion& current) {
  const float span = AngleBetween(from, target);
  if (span <= 0) return 1;  // in and out alike: the part is where either way would take it
  // With 90 degrees between the ends and 9 left to go this gives 1 - 9/90 = 0.9, still outside the
  // 0.05 tolerance.
  return 1.0f - AngleBetween(target, current) / span;
}

void HydraulicController::Awake() { EnsureProgress(); }

void HydraulicController::EnsureProgress() {
  if (progress.size() != transforms.size()) progress.assign(transforms.size(), 0.0f);
}

bool HydraulicController::Reached() const {
  return progress.empty() || std::fabs(1.0f - progress.front()) < kReachedTolerance;
}

void HydraulicController::Update() {
  EnsureProgress();
  const engine::Vector3 up = transform().up();
  const std::size_t cylinders = std::min(cylinder.size(), pivot_lookat.size());
  for (std::size_t i = 0; i < cylinders; ++i)
    if (engine::Transform* c = cylinder[i].get(); c && pivot_lookat[i]) c->LookAt(*pivot_lookat[i], up);
  if (go_in)
    Move(true, time().delta_time());
  else if (go_out)
    Move(false, time().delta_time());
}

void HydraulicController::Move(bool in, float dt) {
  for (std::size_t i = 0; i < transforms.size(); ++i) {
    engine::Transform* part = transforms[i].get();
    if (!part || i >= in_angles.size() || i >= out_angles.size()) continue;
    const Quaternion r_in = Quaternion::Euler(in_angles[i]);
    const Quaternion r_out = Quaternion::Euler(out_angles[i]);
    const Quaternion& target = in ? r_in : r_out;
    const float rate = i < speed.size() ? speed[i] : 0.0f;
    // The blend covers a share of what is left, so parts slow as they arrive: rate 2 over 0.02 s
    // takes 4% of the remaining angle.
    part->SetLocalRotation(Quaternion::Lerp(part->local_rotation(), target, std::clamp(rate * dt, 0.0f, 1.0f)));
    progress[i] = Progress(in ? r_out : r_in, target, part->local_rotation());
  }
}

void HydraulicController::Force(bool in) {
  EnsureProgress();
  go_in = in;
  go_out = !in;
  for (std::size_t i = 0; i < transforms.size(); ++i) {
    engine::Transform* part = transforms[i].get();
    const std::vector<engine::Vector3>& angles = in ? in_angles : out_angles;
    if (part && i < angles.size()) part->SetLocalRotation(Quaternion::Euler(angles[i]));
    progress[i] = 1;
  }
}

void HydraulicController::ForceIn() { Force(true); }
void HydraulicController::ForceOut() { Force(false); }

}  // namespace game
