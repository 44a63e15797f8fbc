#pragma once
// The cab camera rig of a vehicle: turned by "Look_X" (yaw) and "Look_Y" (tilt), by 180 degrees
// on "CameraClick" at most once a second, its tilt either held within limits or returned to its
// starting pitch. The rig turns itself (there is no separate pivot). Each frame while
// `is_enabled` and the game runs; the vehicle's cab drives it.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

class FreeLookCam : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kCameras;

  float m_MoveSpeed = 1;
  float m_TurnSpeed = 1.5f;      // degrees per unit of the look axis, per frame
  float m_TurnSmoothing = 0;     // 0: turns at once
  float m_TiltMax = 75;          // degrees down
  float m_TiltMin = 45;          // degrees up
  bool m_VerticalAutoReturn = false;
  float m_LookAngle = 0;
  float m_TiltAngle = 0;
  engine::Vector3 m_PivotEulers;
  engine::Quaternion m_PivotTargetRot;
  engine::Quaternion m_TransformTargetRot;
  float start_angle = 0;
  bool is_enabled = true;  // the input gate
  float cooldown180timer = 0;
  bool awake_called = false;

  // Once: takes the rig's local pitch as its starting and current tilt, its yaw as the look angle.
  void Setup();
  // One frame of look input over `frame_time` seconds (what Update does while enabled).
  void HandleRotation(float frame_time);

  void Start() override { Setup(); }
  void Update() override;
};

}  // namespace game
