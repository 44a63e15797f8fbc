/*
 * Hands out references to the vehicle controller's UID and dirt level, or to spare members while
 * there is no controller.
 */
#include "vehicles/vehicle_identity.h"

#include "vehicles/vehicle_controller.h"

namespace game {

void VehicleIdentity::Awake() {
  if (!VC) VC = GetComponent<VehicleController>();
}

std::string& VehicleIdentity::uid() {
  VehicleController* vc = VC.get();
  return vc ? vc->UID : spare_uid_;
}

float& VehicleIdentity::dirt_level() {
  VehicleController* vc = VC.get();
  return vc ? vc->dirt_level : spare_dirt_;
}

}  // namespace game
