/*
 * Registers the motor with its vehicle body for its lifetime and records its starting power.
 */
#include "vehicles/motor.h"

#include "platform/core/scene_object.h"
#include "vehicles/vehicle_parent.h"

namespace game {

void Motor::Awake() { RegisterWithBody(*this, vp); }
void Motor::OnDestroy() { UnregisterFromBody(*this, vp); }

void Motor::StartEngine() { start_power = power; }

void Motor::PhysicsStep() {}

}  // namespace game
