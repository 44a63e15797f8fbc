#pragma once
// Putting a machine into the running game: the one operation the console, the dealership and a
// remote request call alike.
#include <string_view>

#include "platform/core/engine.h"

namespace game {

class VehicleParent;

// Height above the ground a spawned machine is dropped from, in metres.
inline constexpr float kVehicleSpawnClearance = 1.0f;

// Builds the "Vehicles/..." template `path` at world (x, z), kVehicleSpawnClearance above the
// terrain (above y 0 without one), facing `heading` degrees about the vertical. Null (logged,
// nothing left in the scene) for a path that is no vehicle template, a point off the terrain
// (there would be no ground to stand on), or a template that builds no vehicle body. The machine
// goes into the level controller's Vehicles.
VehicleParent* SpawnVehicle(engine::Engine& engine, std::string_view path, float x, float z, float heading);

}  // namespace game
