#pragma once
// The player on foot: a first-person character on the object the level knows as `Player`, with
// its camera as a child at eye height. Each frame "Walk_X" (right) and "Walk_Y" (forward) move
// it along its heading at `walk_speed`, it stands `centre_height` over the ground below it, and
// "Look_X" / "Look_Y" turn it and pitch its camera (MouseLook). An inactive character (the
// player sits in a vehicle) does nothing.
#include "level/mouse_look.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace game {

class PlayerWalker : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kPlayer;
  // The ground under the character is searched from this high over it, this far down.
  static constexpr float kGroundProbeHeight = 50;
  static constexpr float kGroundProbeLength = 100;

  float walk_speed = 4;        // metres a second at full stick
  float centre_height = 1;     // the character's origin over the ground
  engine::Ref<engine::Transform> camera;  // the player's camera, a child
  MouseLook look;

  // The character's origin over the ground (layer "Ground") under `at`; `at` itself off the ground.
  engine::Vector3 OnGround(const engine::Vector3& at) const;

  void Start() override;
  void Update() override;
};

}  // namespace game
