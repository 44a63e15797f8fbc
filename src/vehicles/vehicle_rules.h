#pragma once
// The arithmetic of the vehicle controller's rules, free of the scene: the map square and its
// field tiles, fuel, lights by the clock, identifiers, articulated steering, the grain heap, and
// the mud and snow model. VehicleController applies them each frame.
#include <optional>
#include <string>

#include "platform/math/vector3.h"

namespace game {

// --- The map.
inline constexpr float kMapSide = 1024;    // metres; the map square runs 0..1024 in x and z
inline constexpr float kTileSide = 256;    // metres of one field tile
inline constexpr int kTilesPerSide = 4;

// Whether a machine at (x, z) has left the map square: x or z above 1024 or below 0 (a point
// exactly on the edge is inside). Not a number counts as outside.
bool OutsideMap(float x, float z);
// The field tile number under (x, z): 4 × floor(x / 256) + floor(z / 256), for 0 <= x, z < 1024
// only; none elsewhere (the edge at 1024 and beyond belong to no tile).
std::optional<int> FieldTileNumber(float x, float z);

// --- Fuel and wear.
// Fuel used over `dt` seconds: dt × rate × |rpm| ÷ (max_rpm_k × 1000) × clamp(torque + 0.25,
// 0.5, 1.5), where rpm and torque are those of the engine's drive and max_rpm_k its top speed in
// thousands. The magnitude of the rpm: an engine driving backwards burns fuel as forwards.
// 0 for an engine without a top speed.
float FuelBurned(float dt, float rate, float rpm, float max_rpm_k, float torque);
// The load factor of the burn above at full load: torque at and above 1.25 burns at this.
inline constexpr float kFullLoadFuelFactor = 1.5f;
// Use that ages a machine over `dt` at throttle input `accel`: |accel × dt × 32|.
float AgeGained(float dt, float accel);
inline constexpr float kDirtPerSecond = 0.0006f;
// Fuel below which the road range is not available.
inline constexpr float kLowFuelRange = 0.5f;

// --- Lights.
// Work lights are on before 6:00 and after 18:00 (the clock's hour, fractional).
bool LightsOnAt(float hour);
inline constexpr float kLightsOnValue = 0.75f;  // the body material's "_Lights" while they are on

// --- Identity.
// An 8-character upper-case hexadecimal id from the first characters of a new random identifier.
std::string NewVehicleUid();
// Whether `uid` has that form.
bool IsVehicleUid(const std::string& uid);

// --- Parked machines.
// A parked machine keeps its wheel physics within this distance of the player (inclusive).
inline constexpr float kWheelPhysicsRange = 15;

// --- Steering and looks.
// The signed angle in degrees from `from` to `to` about `axis`.
float AngleSigned(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis);
// Articulation angle after `dt`: toward steer × max_degrees by at most 20 degrees a second.
float ArticulationStep(float current, float steer, float max_degrees, float dt);
inline constexpr float kArticulationRate = 20;  // degrees a second
// The combine's grain heap: the fill fraction clamp(storage ÷ max_storage, 0, 1) (0 without a
// capacity) blends its local position and scale from the empty to the full pose.
float GrainFill(int storage, int max_storage);

// --- Mud and snow.
struct RunningGear {
  bool tracks = false;
  bool duals = false;
  bool narrow = false;
};
// e^c of the running gear's capability c: mud_capability − 0.2 with tracks, else − 0.1 with
// duals, else + 0.1 with narrow wheels.
float MudFactor(float mud_capability, RunningGear gear);
// A winter wheel's share of the mud amount from its cell's snow level (40 bare): none below
// (snow − 40) ÷ 200 × 4 − 0.1 = 0, else half of that value capped at 1.
std::optional<float> SnowMud(float snow_level);
// The mud amount of a summer field cell from the ground moisture (percent): clamp(moisture − 50,
// 0, 50) ÷ 50, halved with easy mud.
float FieldMud(float global_moisture, bool easy_mud);
// The fraction a wheel's terrain_modifier eases by in a frame: clamp(dt × body speed × 0.1, 0, 1).
float MudEase(float dt, float body_speed);
// The body drag the mud amount `a` (> 0) asks for: in winter e^(k × a × 6.39) × 0.01 capped at
// 10, else e^(a × 6.39) × 0.01 capped at 6; never below `base`.
float MudDrag(float a, float k, bool winter, float base);

}  // namespace game
