#pragma once
// The walking player's look: "Look_X" turns the character's body about the vertical, "Look_Y"
// pitches its camera, within limits. Driven each frame by the walking character.
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"

namespace game {

class MouseLook {
 public:
  float XSensitivity = 2;  // degrees per unit of the axis, per frame
  float YSensitivity = 2;
  bool clampVerticalRotation = true;
  float MinimumX = -90;  // degrees of pitch (negative looks up)
  float MaximumX = 90;
  bool smooth = false;
  float smoothTime = 5;
  engine::Quaternion m_CharacterTargetRot;
  engine::Quaternion m_CameraTargetRot;
  engine::Ref<engine::Transform> parent_trans;  // the character

  // Takes both local rotations as the targets.
  void Init(engine::Transform& character, engine::Transform& camera);
  // One frame of look input: `look_x`, `look_y` are the axes, `frame_time` seconds.
  void LookRotation(engine::Transform& character, engine::Transform& camera, float look_x, float look_y,
                    float frame_time);
  // The body takes the world yaw of `trans`, the camera its local pitch; without smoothing at once.
  void LookAt(const engine::Transform& trans, engine::Transform* camera);
};

}  // namespace game
