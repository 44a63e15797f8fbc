/*
 * Moves the camera after its target in one pass per frame. Player input first settles `distance`,
 * `rotation` and `height`; the second half then eases yaw and height toward them, places the
 * camera and sets its pitch. With `enabled` off only the second half runs, using the last values.
 * Without a target nothing moves.
 */
#include "vehicles/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/layer_mask.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"

namespace game {

namespace m = engine::math;

void SmoothFollow::SetTarget(engine::Transform& new_target, engine::Vector2 heights, engine::Vector2 distances) {
  target = new_target;
  min_height = heights.x;
  max_height = heights.y;
  min_distance = distances.x;
  max_distance = distances.y;
}

void SmoothFollow::LateUpdate() { Follow(time().delta_time()); }

void SmoothFollow::Follow(float frame_time) {
  const engine::Transform* t = target.get();
  if (!t) return;
  // A negative or non-finite time would upset the easing and could spread into the position, so it
  // counts as no time.
  if (!std::isfinite(frame_time) || frame_time < 0) frame_time = 0;
  engine::Transform& self = transform();
  const engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  // Limits given the wrong way round still make a range.
  const float near = std::min(min_distance, max_distance);
  const float far = std::max(min_distance, max_distance);
  if (enabled) {
    if (input.GetAxis(engine::axis::kCameraReset) > 0.5f) {
      distance = near;
      rotation = 0;
      adjusted_height = 0;
    }
    engine::RaycastHit hit;
    const engine::Vector3 at = self.position();
    // The ray starts 50 above the camera and reaches 10 below it, so ground overhead is found and
    // the camera is set `min_height` over it.
    if (engine::Physics::Of(engine()).Raycast(at + engine::Vector3(0, kGroundProbeHeight, 0), engine::Vector3::Down(), hit,
                                              kGroundProbeLength, engine::LayerMask::Of(engine::kGroundLayer)) &&
        at.y < hit.point.y)
      self.SetPosition({at.x, hit.point.y + min_height, at.z});

    cooldown180timer -= frame_time;
    if (input.GetAxis(engine::axis::kCameraClick) > 0.5f && cooldown180timer < 0) {
      rotation -= 180;
      cooldown180timer = 1;
    } else {
      rotation += -120 * frame_time * input.GetAxis(engine::axis::kLookX);
    }
    rotation = m::Repeat(rotation, 360);
    adjusted_height = m::Clamp(adjusted_height + 2.5f * frame_time * input.GetAxis(engine::axis::kLookY), 0.0f,
                               kMaxAdjustedHeight);
    const float pinch = input.GetAxis(engine::axis::kPinchValue);
    distance = m::Clamp(distance - frame_time * (std::isfinite(pinch) ? pinch : 0.0f), near, far);
    // Equal limits leave no range to place the distance in: the camera stands at the low height.
    const float share = far > near ? m::Clamp01((distance - near) / (far - near)) : 0.0f;
    // Zoom sets the base height: distance 12 within 8 to 16 is a share of 0.5, so heights 3 to 6
    // give 4.5.
    height = min_height + (max_height - min_height) * share + adjusted_height;
  }

  const engine::Vector3 to = t->position();
  const float wanted_yaw = t->euler_angles().y + rotation;
  const float wanted_height = to.y + height;
  const engine::Vector3 from = self.position();
  // Each frame closes part of the gap, 3 * 0.02 = 0.06 of it at 0.02 s; the clamp keeps a long
  // frame from overshooting.
  const float yaw = m::LerpAngle(self.euler_angles().y, wanted_yaw, m::Clamp01(rotationDamping * frame_time));
  const float y = m::Lerp(from.y, wanted_height, m::Clamp01(heightDamping * frame_time));
  const engine::Vector3 back = engine::Quaternion::Euler(0, yaw, 0) * engine::Vector3::Forward();
  engine::Vector3 place = to - back * distance;
  place.y = y;
  self.SetPosition(place);
  if ((to - place).SqrMagnitude() > 1e-8f) self.LookAt(to);
  engine::Vector3 e = self.local_euler_angles();
  // This replaces the pitch LookAt gave: a raise of 1 out of 2 tilts the camera 10 degrees down.
  e.x = kMaxDownPitch * m::Clamp01(adjusted_height / kMaxAdjustedHeight);
  self.SetLocalEulerAngles(e);
}

}  // namespace game
