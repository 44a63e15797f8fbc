#pragma once
// The level's follow camera: after each frame it trails its target (the driven vehicle) at
// `distance` behind and `height` above it, eased in yaw and height, kept above the ground, and
// looking at it. While `enabled` the player turns it ("Look_X", a half turn on "CameraClick" at
// most once a second), raises it ("Look_Y", up to 2 m and 20 degrees down), zooms it
// ("PinchValue") within its distance limits and resets it ("CameraReset").
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"

namespace game {

class SmoothFollow : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kCameras;
  // The ground the camera keeps above is searched from this high over it, this far down.
  static constexpr float kGroundProbeHeight = 50;
  static constexpr float kGroundProbeLength = 60;
  static constexpr float kMaxAdjustedHeight = 2;
  static constexpr float kMaxDownPitch = 20;  // degrees at the top of the adjusted height

  engine::Ref<engine::Transform> target;
  float distance = 10;
  float rotation = 0;  // yaw offset from the target's, degrees
  float height = 5;
  float min_height = 3;
  float max_height = 6;
  float min_distance = 8;
  float max_distance = 16;
  float adjusted_height = 0;  // 0..2
  float rotationDamping = 3;
  float heightDamping = 2;
  bool enabled = true;  // the camera takes the player's input
  float cooldown180timer = 0;

  // Follows `new_target` with heights (x min, y max) and distances (x min, y max).
  void SetTarget(engine::Transform& new_target, engine::Vector2 heights, engine::Vector2 distances);
  // One frame over `frame_time` seconds (what LateUpdate does).
  void Follow(float frame_time);

  void LateUpdate() override;
};

}  // namespace game
