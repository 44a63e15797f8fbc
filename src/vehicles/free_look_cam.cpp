/*
 * Adds look input to a yaw and a tilt angle and writes them as the rig's local rotation. Setup
 * must seed both angles from the placed pose before the first frame is handled.
 */
#include "vehicles/free_look_cam.h"

#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/math/mathf.h"

namespace game {

namespace m = engine::math;

namespace {

// Euler degrees of a local rotation as signed angles (-180, 180].
float Signed(float degrees) { return m::DeltaAngle(0, degrees); }

}  // namespace

void FreeLookCam::Setup() {
  // A call made before Start fixes the starting pose; Start then changes nothing.
  if (awake_called) return;
  awake_called = true;
  const engine::Vector3 e = transform().local_euler_angles();
  // Signed form is needed for the tilt limits: a pitch of 350 becomes -10.
  start_angle = m_TiltAngle = Signed(e.x);
  m_LookAngle = Signed(e.y);
  m_PivotEulers = e;
  m_PivotTargetRot = m_TransformTargetRot = transform().local_rotation();
}

void FreeLookCam::Update() {
  if (!is_enabled || !(time().time_scale() > std::numeric_limits<float>::min())) return;
  HandleRotation(time().delta_time());
}

void FreeLookCam::HandleRotation(float frame_time) {
  if (!std::isfinite(frame_time) || frame_time < 0) frame_time = 0;
  const engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  const float x = input.GetAxis(engine::axis::kLookX);
  const float y = input.GetAxis(engine::axis::kLookY);
  cooldown180timer -= frame_time;
  if (input.GetAxis(engine::axis::kCameraClick) > 0.5f && cooldown180timer < 0) {
    // The flip replaces stick yaw for this frame. From 170 the sum 350 is wrapped to -10 below.
    m_LookAngle += 180;
    cooldown180timer = 1;
  } else {
    m_LookAngle += x * m_TurnSpeed;
  }
  m_LookAngle = Signed(m_LookAngle);
  if (m_VerticalAutoReturn) {
    // At rest the tilt snaps back at once; with no stick and no time the fraction is still 1,
    // never 0 / 0.
    if (std::abs(y) < 5) {
      const float ay = std::abs(y);
      // With y at 2 and a 0.02 s frame the tilt moves 1% of the way back.
      const float fraction = ay > 0 ? m::Clamp01(frame_time / ay) : 1.0f;
      m_TiltAngle = m::Lerp(m_TiltAngle, start_angle, fraction);
    }
  } else {
    m_TiltAngle = m::Clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
  }
  m_TransformTargetRot = engine::Quaternion::Euler(m_TiltAngle, m_LookAngle, 0);
  // Smoothing 5 over 0.02 s covers a tenth of the remaining turn.
  if (m_TurnSmoothing > 0)
    transform().SetLocalRotation(
        engine::Quaternion::Slerp(transform().local_rotation(), m_TransformTargetRot, m_TurnSmoothing * frame_time));
  else
    transform().SetLocalRotation(m_TransformTargetRot);
}

}  // namespace game
