#pragma once
// Two views flipped by the gamepad: each frame in which a gamepad's d-pad left went down,
// `ExternalCamera` and `InteriorCamera` each turn from shown to hidden or back. Either may be
// null, and the press then flips only the other. In the game the player's seat hands it the
// follow camera and the driven machine's cab camera while one of them is the view (see
// PlayerSeat); with no pair the press is the camera button's.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class CameraSwitcher : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kCameras;

  engine::Ref<engine::SceneObject> ExternalCamera;
  engine::Ref<engine::SceneObject> InteriorCamera;

  // Whether a press would flip anything.
  bool has_pair() const { return ExternalCamera || InteriorCamera; }
  // Flips both now (what a press does).
  void Flip();

  void Update() override;
};

}  // namespace game
