#pragma once
// A machine for the interface's stages whose own rules do not run: its flags and hitches stay as
// a case sets them.
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game::test {

class StillVehicle final : public VehicleController {
 public:
  void Awake() override {}
  void Start() override {}
  void Update() override {}
  void LateUpdate() override {}
};
class StillHitches final : public VehicleHitches {
 public:
  void Awake() override {}
  void Start() override {}
  void Update() override {}
};

}  // namespace game::test
