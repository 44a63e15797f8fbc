#pragma once
// A machine's identity and dirt as the equipment options and the small scripts reach them (the
// wash hose, the dirt an implement's work throws up, a new UID): its vehicle controller's.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "vehicles/equipment_identity.h"

namespace game {

class VehicleController;

class VehicleIdentity : public engine::Component, public EquipmentIdentity {
 public:
  engine::Ref<VehicleController> VC;  // on the same object, found at creation

  std::string& uid() override;
  float& dirt_level() override;

  void Awake() override;

 private:
  // Stand-ins while the controller is gone, so that callers never write through a null.
  std::string spare_uid_;
  float spare_dirt_ = 0;
};

}  // namespace game
