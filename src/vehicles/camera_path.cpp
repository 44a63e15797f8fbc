/*
 * Samples a pose between neighbouring waypoints and places the target there. Step advances the
 * position and hands over to Apply, which asks PoseAt for a pose in the path's frame and converts
 * it to world space.
 */
#include "vehicles/camera_path.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace game {

namespace {

engine::Quaternion WaypointRotation(const engine::Transform& frame, const CameraWaypoint& w) {
  if (const engine::Transform* look = w.look_at.get()) {
    // The direction is taken in the path's frame, because Apply multiplies the frame's rotation in
    // afterwards. A look-at target practically on the waypoint gives no direction, so the Euler
    // angles serve instead.
    const engine::Vector3 to = frame.InverseTransformPoint(look->position()) - w.position;
    if (to.SqrMagnitude() > 1e-8f) return engine::Quaternion::LookRotation(to);
  }
  return engine::Quaternion::Euler(w.rotation);
}

}  // namespace

std::optional<std::pair<engine::Vector3, engine::Quaternion>> CameraPath::PoseAt(const engine::Transform& frame,
                                                                                  float at) const {
  if (waypoints.empty()) return std::nullopt;
  if (waypoints.size() == 1) return std::pair{waypoints[0].position, WaypointRotation(frame, waypoints[0])};
  const float span = static_cast<float>(waypoints.size() - 1) * engine::math::Clamp01(at);
  // With four waypoints, 0.5 gives a span of 1.5: segment 1, halfway. At 1 the span is 3, and the
  // cap picks segment 2 with a blend of 1, so `i + 1` stays in range.
  const std::size_t i = std::min(static_cast<std::size_t>(span), waypoints.size() - 2);
  const float t = span - static_cast<float>(i);
  const CameraWaypoint& a = waypoints[i];
  const CameraWaypoint& b = waypoints[i + 1];
  return std::pair{engine::Vector3::Lerp(a.position, b.position, t),
                   engine::Quaternion::Slerp(WaypointRotation(frame, a), WaypointRotation(frame, b), t)};
}

void CameraPath::Apply(const engine::Transform& frame) const {
  engine::Transform* t = target.get();
  const auto pose = PoseAt(frame, position);
  if (!t || !pose) return;
  t->SetPositionAndRotation(frame.TransformPoint(pose->first), frame.rotation() * pose->second);
}

void CameraPath::Step(const engine::Transform& frame, float dt) {
  if (!playing) return;
  if (std::isfinite(dt) && dt > 0 && seconds > 0 && std::isfinite(speed)) {
    position = engine::math::Clamp01(position + speed * dt / seconds);
    // Playing ends here, but Apply still runs below, so the target reaches the exact end pose.
    if ((speed > 0 && position >= 1) || (speed < 0 && position <= 0) || speed == 0) playing = false;
  }
  Apply(frame);
}

}  // namespace game
