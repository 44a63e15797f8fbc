#pragma once
// Putting a machine or an implement into the running game: the operations the console, the
// dealership and a remote request call alike.
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class ImplementController;
class LevelController;
class VehicleController;

class VehicleParent;

// Height above the ground a spawned machine is dropped from, in metres.
inline constexpr float kVehicleSpawnClearance = 1.0f;

// Builds the "Vehicles/..." template `path` at world (x, z), kVehicleSpawnClearance above the
// terrain (above y 0 without one), facing `heading` degrees about the vertical. Null (logged,
// nothing left in the scene) for a path that is no vehicle template, a point off the terrain
// (there would be no ground to stand on), or a template that builds no vehicle body. The machine
// goes into the level controller's Vehicles. In a room (the offline one too) it is made through
// the network layer, so that its view has the id the hitch replays name it by.
VehicleParent* SpawnVehicle(engine::Engine& engine, std::string_view path, float x, float z, float heading);

// The same for an "Implements/..." template, which goes into the level's Implements.
ImplementController* SpawnImplement(engine::Engine& engine, std::string_view path, float x, float z, float heading);

// Moves a parked machine (nothing hitched to it) or a free implement by hand onto the ground at
// (x, z), as a spawn would put it there; false (logged, nothing moved) when something hangs on
// it, it hangs on a vehicle, or the point is off the map.
bool PlaceVehicle(VehicleController& vehicle, float x, float z, float heading);
bool PlaceImplement(ImplementController& implement, float x, float z, float heading);

// The scene's vehicles (bodies on a root tagged "Vehicle"), in the order the console numbers
// them and `--state` lists them; the wheeled implements' bodies are not among them.
std::vector<VehicleParent*> SceneVehicles(const engine::Scene& scene);
// The scene's implements, in the same sense.
std::vector<ImplementController*> SceneImplements(const engine::Scene& scene);

// The local player takes the seat of `vehicle`: it becomes the level's current vehicle and is
// driven (its rules read the virtual axes from the next frame); the machine the player sat in
// before is left parked.
void TakeSeat(LevelController& level, VehicleController& vehicle);


}  // namespace game
