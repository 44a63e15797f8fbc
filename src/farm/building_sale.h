#pragma once
// A farm building that is bought once: its bought flag, its price and its turning for-sale sign,
// as the dairy and the feedlot have them.
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace game {

class LevelController;

class BuildingSale {
 public:
  static constexpr float kSignTurnRate = 45;  // degrees a second of frame time

  bool is_purchased = false;  // saved
  // Scene values.
  float purchase_price = 0;
  engine::Ref<engine::Transform> purchase_transform;  // the for-sale sign

  // Takes the price with the level's SubtractMoney and, when paid, marks the building bought and
  // hides the sign. False, with nothing changed, when already bought or the money does not cover
  // it.
  bool Purchase(LevelController& level);
  // Turns the sign about its own up axis by frame time `seconds`.
  void TurnSign(float seconds);
  // Hides the sign once bought (after a load sets the flag).
  void ShowSign();
};

}  // namespace game
