/*
 * Sells a building once: the money is taken before the flag is set, and the sign's visibility
 * follows from the flag.
 */
#include "farm/building_sale.h"

#include "level/level_controller.h"
#include "platform/core/scene_object.h"
#include "platform/math/vector3.h"

namespace game {

bool BuildingSale::Purchase(LevelController& level) {
  // The flag is tested first, so a repeated purchase never reaches SubtractMoney.
  if (is_purchased || !level.SubtractMoney(purchase_price)) return false;
  is_purchased = true;
  ShowSign();
  return true;
}

void BuildingSale::TurnSign(float seconds) {
  if (engine::Transform* sign = purchase_transform.get())
    sign->Rotate(engine::Vector3::Up(), kSignTurnRate * seconds, engine::Space::Self);
}

void BuildingSale::ShowSign() {
  if (engine::Transform* sign = purchase_transform.get()) sign->object().SetActive(!is_purchased);
}

}  // namespace game
