#include "vehicles/motor.h"

#include "platform/core/scene_object.h"
#include "vehicles/vehicle_parent.h"

namespace game {

void Motor::StartEngine() {
  vp = GetTopmostParentComponent<VehicleParent>(transform());
  if (!vp) vp = GetComponent<VehicleParent>();
  start_power = power;
}

void Motor::PhysicsStep() {}

}  // namespace game
