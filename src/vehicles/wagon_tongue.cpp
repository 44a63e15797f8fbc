/*
 * Each frame the wagon's steering input is set from how far its tongue is turned against its body.
 * The angle is signed about the body's own up axis, so it follows the wagon on a slope. Without a
 * body or a tongue the last input stays.
 */
#include "vehicles/wagon_tongue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "vehicles/vehicle_parent.h"

namespace game {

float WagonTongue::AngleSigned(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis) {
  return std::atan2(engine::Vector3::Dot(axis, engine::Vector3::Cross(from, to)), engine::Vector3::Dot(from, to)) *
         engine::math::Rad2Deg;
}

float WagonTongue::SteerFor(float angle, float max_angle) {
  // Handled apart because the division below needs a non-zero angle; with 30, a 15 degree tongue
  // steers 0.5.
  if (max_angle == 0) return angle > 0 ? 1.0f : (angle < 0 ? -1.0f : 0.0f);
  return std::clamp(angle / max_angle, -1.0f, 1.0f);
}

void WagonTongue::Start() {
  if (!vp) vp = GetComponent<VehicleParent>();
}

void WagonTongue::Update() {
  VehicleParent* body = vp.get();
  if (!body || !tongue) return;
  const engine::Transform& t = body->transform();
  tongue_angle = AngleSigned(t.forward(), tongue->forward(), t.up());
  body->SetSteer(SteerFor(tongue_angle, max_wheel_angle));
}

}  // namespace game
