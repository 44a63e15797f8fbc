#pragma once
// A combine's grain tank as its header fills it: the vehicle controller's load, dirt and the
// straw outlet behind the machine. On the combine's root object beside its VehicleController.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "vehicles/header_carrier.h"

namespace game {

class VehicleController;

class MachineTank final : public engine::Component, public HeaderCarrier {
 public:
  engine::Ref<VehicleController> vc;
  engine::Ref<engine::Transform> straw_outlet;
  float particle_timer = 0;  // seconds the straw and chaff still show

  CropType& tank_crop() override;
  int& tank_storage() override;
  int tank_capacity() const override;
  float& tank_moisture() override;
  float& carrier_dirt() override;
  engine::Vector3 straw_output() const override;
  void ShowChaff() override { particle_timer = 1; }

  void Update() override;

 private:
  // Stands in when the controller is gone, so a header never writes through a dead link.
  CropType spare_crop_ = CropType::none;
  int spare_storage_ = 0;
  float spare_float_ = 0;
};

}  // namespace game
