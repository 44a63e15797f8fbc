#pragma once
// The machines of the farm as templates under "Vehicles/...": bodies with wheels, engines and
// transmissions (the vehicle controller joins them later).
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "vehicles/vehicle_definition.h"

namespace game {

// Every machine's definition, by template path.
const std::vector<VehicleDefinition>& VehicleDefinitions();

// Registers each definition as a template and names the wheels' hard-collider layer.
void RegisterVehicleTemplates(engine::Engine& engine);

}  // namespace game
