#pragma once
// What the machines read of the level and the interface (see vehicles/vehicle_host.h), on the level
// controller's object.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "vehicles/vehicle_host.h"

namespace game {

class InterfaceController;
class LevelController;

class LevelVehicleHost final : public engine::Component, public VehicleHost {
 public:
  engine::Ref<LevelController> level;
  engine::Ref<InterfaceController> interface;

  FieldController* FieldTile(int number) const override;
  float hour() const override;
  bool is_winter() const override;
  float global_moisture() const override;
  bool easy_mud() const override;
  bool highrange() const override;
  bool playing_multiplayer() const override;
  bool is_driving() const override;
  VehicleController* current_vehicle() const override;
  engine::Transform* player() const override;
  engine::SceneObject* tow_rope_end(int end) const override;
  void ResetEquipmentHome(VehicleController& vehicle) override;
  const GamepadMode* gamepad_mode() const override;
  void ShowCrossPromotion() override;
};

// Adds the host to the level controller's object, answering for `level` and `interface`.
LevelVehicleHost& AddLevelVehicleHost(LevelController& level, InterfaceController& interface);

}  // namespace game
