/*
 * Keeps the walking player's view as two target rotations, yaw for the body and pitch for the
 * camera, which Init seeds and LookRotation turns by a frame's input. LookAt replaces both
 * targets, so the next LookRotation goes on from the new direction. Init has to run first, since
 * it also stores the body that LookAt turns.
 */
#include "level/mouse_look.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace game {

namespace m = engine::math;

namespace {

// The pitch of a rotation about x alone, kept within limits.
engine::Quaternion ClampPitch(const engine::Quaternion& q, float min_deg, float max_deg) {
  // A pitch of 10 degrees up can read back as 350; DeltaAngle makes it -10, which limits of -90 to
  // 90 keep instead of cutting it to 90.
  const float pitch = m::DeltaAngle(0, q.EulerAngles().x);
  return engine::Quaternion::Euler(m::Clamp(pitch, min_deg, max_deg), 0, 0);
}

}  // namespace

void MouseLook::Init(engine::Transform& character, engine::Transform& camera) {
  m_CharacterTargetRot = character.local_rotation();
  m_CameraTargetRot = camera.local_rotation();
  parent_trans = character;
}

void MouseLook::LookRotation(engine::Transform& character, engine::Transform& camera, float look_x, float look_y,
                             float frame_time) {
  if (!std::isfinite(frame_time) || frame_time < 0) frame_time = 0;
  // Later frames multiply onto the targets, so a single non-finite axis value would stay in them;
  // it counts as 0 instead.
  const float yaw = (std::isfinite(look_x) ? look_x : 0.0f) * XSensitivity;
  const float pitch = (std::isfinite(look_y) ? look_y : 0.0f) * YSensitivity;
  m_CharacterTargetRot = m_CharacterTargetRot * engine::Quaternion::Euler(0, yaw, 0);
  m_CameraTargetRot = m_CameraTargetRot * engine::Quaternion::Euler(-pitch, 0, 0);
  if (clampVerticalRotation) m_CameraTargetRot = ClampPitch(m_CameraTargetRot, MinimumX, MaximumX);
  if (smooth) {
    // The weight is a share of the turn still left: smoothTime 5 and a 0.02 s frame give a tenth.
    character.SetLocalRotation(
        engine::Quaternion::Slerp(character.local_rotation(), m_CharacterTargetRot, smoothTime * frame_time));
    camera.SetLocalRotation(engine::Quaternion::Slerp(camera.local_rotation(), m_CameraTargetRot, smoothTime * frame_time));
  } else {
    character.SetLocalRotation(m_CharacterTargetRot);
    camera.SetLocalRotation(m_CameraTargetRot);
  }
}

void MouseLook::LookAt(const engine::Transform& trans, engine::Transform* camera) {
  m_CharacterTargetRot = engine::Quaternion::Euler(0, trans.euler_angles().y, 0);
  m_CameraTargetRot = engine::Quaternion::Euler(trans.local_euler_angles().x, 0, 0);
  if (clampVerticalRotation) m_CameraTargetRot = ClampPitch(m_CameraTargetRot, MinimumX, MaximumX);
  // With smoothing only the targets change here, and later LookRotation calls ease the transforms
  // towards them.
  if (smooth) return;
  if (engine::Transform* character = parent_trans.get()) character->SetLocalRotation(m_CharacterTargetRot);
  if (camera) camera->SetLocalRotation(m_CameraTargetRot);
}

}  // namespace game
