/*
 * Lends a header direct references into the vehicle controller's load, moisture and dirt, or into
 * the spare fields when no controller is linked.
 */
#include "world/machine_tank.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "vehicles/vehicle_controller.h"

namespace game {

CropType& MachineTank::tank_crop() { return vc ? vc->crop_type : spare_crop_; }
int& MachineTank::tank_storage() { return vc ? vc->storage : spare_storage_; }
// Zero without a controller, although tank_storage() still returns a writable spare.
int MachineTank::tank_capacity() const { return vc ? vc->max_storage : 0; }
float& MachineTank::tank_moisture() { return vc ? vc->moisture_level : spare_float_; }
float& MachineTank::carrier_dirt() { return vc ? vc->dirt_level : spare_float_; }

engine::Vector3 MachineTank::straw_output() const {
  return straw_outlet ? straw_outlet->position() : transform().position();
}

// The last step may end slightly below zero, so test for greater than zero.
void MachineTank::Update() {
  if (particle_timer > 0) particle_timer -= time().delta_time();
}

}  // namespace game
