/*
 * These are stateless calculations on plain arguments, so a result depends only on what is passed
 * in, except for the randomly drawn identifier. Several tests are phrased so that a NaN falls on
 * the refusing side, and divisors that arrive as arguments are checked before use. Functions
 * taking a time step return the change for that step, which the caller adds up or applies.
 */
#include "vehicles/vehicle_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/random/guid.h"

namespace game {

namespace m = engine::math;

bool OutsideMap(float x, float z) {
  const auto inside = [](float v) { return v >= 0 && v <= kMapSide; };  // false for NaN
  return !inside(x) || !inside(z);
}

// x weighs 4 and z weighs 1: (300, 600) gives column 1 and row 2, so tile 6.
std::optional<int> FieldTileNumber(float x, float z) {
  const auto on_map = [](float v) { return v >= 0 && v < kMapSide; };
  if (!on_map(x) || !on_map(z)) return std::nullopt;
  const int column = std::min(kTilesPerSide - 1, static_cast<int>(std::floor(x / kTileSide)));
  const int row = std::min(kTilesPerSide - 1, static_cast<int>(std::floor(z / kTileSide)));
  return kTilesPerSide * column + row;
}

float FuelBurned(float dt, float rate, float rpm, float max_rpm_k, float torque) {
  // Negated so that a NaN top speed also returns 0.
  if (!(max_rpm_k > 0)) return 0;
  // At zero torque the factor is held at 0.5, so a turning engine without load still burns fuel.
  return dt * rate * std::fabs(rpm) / (max_rpm_k * 1000) * m::Clamp(torque + 0.25f, 0.5f, kFullLoadFuelFactor);
}

float AgeGained(float dt, float accel) { return std::fabs(accel * dt * 32); }

bool LightsOnAt(float hour) { return hour < 6 || hour > 18; }

std::string NewVehicleUid() {
  std::string uid = engine::NewGuid().substr(0, 8);
  // toupper is undefined for a negative char, hence the cast to unsigned char.
  for (char& c : uid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return uid;
}

bool IsVehicleUid(const std::string& uid) {
  return uid.size() == 8 && std::all_of(uid.begin(), uid.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

float AngleSigned(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis) {
  return std::atan2(engine::Vector3::Dot(axis, engine::Vector3::Cross(from, to)), engine::Vector3::Dot(from, to)) *
         m::Rad2Deg;
}

float ArticulationStep(float current, float steer, float max_degrees, float dt) {
  // A negative dt counts as no time; 0.02 s allows at most 0.4 degrees.
  return m::MoveTowards(current, steer * max_degrees, kArticulationRate * std::max(dt, 0.0f));
}

float GrainFill(int storage, int max_storage) {
  if (max_storage <= 0) return 0;
  return m::Clamp01(static_cast<float>(storage) / static_cast<float>(max_storage));
}

float MudFactor(float mud_capability, RunningGear gear) {
  float c = mud_capability;
  // Tracks outrank duals and duals outrank narrow, so only one adjustment applies.
  if (gear.tracks) c -= 0.2f;
  else if (gear.duals) c -= 0.1f;
  else if (gear.narrow) c += 0.1f;
  return std::exp(c);
}

std::optional<float> SnowMud(float snow_level) {
  const float mud = (snow_level - 40) / 200 * 4 - 0.1f;
  // Snow 45 gives about 0, and 95 reaches the cap for a share of 0.5.
  if (!(mud >= 0)) return std::nullopt;
  return std::min(mud, 1.0f) * 0.5f;
}

float FieldMud(float global_moisture, bool easy_mud) {
  const float mud = m::Clamp(global_moisture - 50, 0.0f, 50.0f) / 50;
  return easy_mud ? mud * 0.5f : mud;
}

float MudEase(float dt, float body_speed) { return m::Clamp(dt * body_speed * 0.1f, 0.0f, 1.0f); }

float MudDrag(float a, float k, bool winter, float base) {
  // k matters only in winter; in summer a = 1 gives about 5.96, just under the cap.
  const float target = winter ? std::exp(k * a * 6.39f) * 0.01f : std::exp(a * 6.39f) * 0.01f;
  const float cap = winter ? 10.0f : 6.0f;
  return target < base ? base : std::min(target, cap);
}

}  // namespace game
