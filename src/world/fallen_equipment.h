#pragma once
// Equipment that fell through the ground or off the map's low edges (x, y or z below 0) goes back
// to the home lot, on the level controller's object: each frame every vehicle of the level's list
// and then every implement is checked, and one found there is put 0.1 m above the first free home
// lot space with the space's rotation, its body still. With no space free it stays and is tried
// again the next frame. (A machine beyond the map's high edges is sent home by its own rules.)
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class InterfaceController;
class LevelController;

class FallenEquipment final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kLevelController + 1;
  static constexpr float kLift = 0.1f;  // metres above the space

  engine::Ref<LevelController> level;
  engine::Ref<InterfaceController> interface;

  // Sends `equipment` home when it has fallen; false when it has not or no space is free.
  bool ReturnIfFallen(engine::SceneObject& equipment);

  void Update() override;
};

void AddFallenEquipment(LevelController& level, InterfaceController& interface);

}  // namespace game
