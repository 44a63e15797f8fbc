/*
 * Holds the arithmetic and the choices behind harvesting, header height, mower arms and bale
 * kinds. Each function works from its arguments alone, so callers store the result and pass it
 * back in as the current value next time. HeaderAction is the one place that says which crop may
 * join a tank, and ReadHarvest relies on it.
 */
#include "vehicles/harvest_rules.h"

#include <algorithm>
#include <cmath>

namespace game::harvest {

// An average weighted by quantity: 300 units at 10 joined by 100 at 18 give (3000 + 1800) / 400 =
// 12. A negative storage counts as empty.
float MixMoisture(float tank_moisture, int tank_storage, float amount, float crop_moisture) {
  if (!(amount > 0)) return tank_moisture;
  const float s = static_cast<float>(std::max(tank_storage, 0));
  return (tank_moisture * s + amount * crop_moisture) / (amount + s);
}

std::optional<CropType> CropOfHarvestCode(float code) {
  if (code >= 90 && code <= 180) return CropType::wheat;
  if (code >= 190 && code <= 280) return CropType::soybeans;
  if (code >= 290) return CropType::barley;
  return std::nullopt;
}

// An empty tank takes the mixed grain action; once it holds a grain, only that grain's own action
// is run, so crops do not mix.
std::optional<FieldActionType> HeaderAction(bool corn_header, CropType tank_crop) {
  using A = FieldActionType;
  if (corn_header) {
    if (tank_crop == CropType::none || tank_crop == CropType::corn) return A::harvest_corn;
    return std::nullopt;
  }
  switch (tank_crop) {
    case CropType::none: return A::harvest_wsb;
    case CropType::soybeans: return A::harvest_soybeans;
    case CropType::wheat: return A::harvest_wheat;
    case CropType::barley: return A::harvest_barley;
    default: return std::nullopt;
  }
}

TriggerHarvest ReadHarvest(bool corn_header, CropType tank_crop, float amount, float code) {
  if (!HeaderAction(corn_header, tank_crop) || !(amount >= 1)) return {.crop = tank_crop};
  // Fractions are cut off for each result: 3.7 adds 3.
  const int whole = static_cast<int>(std::trunc(amount));
  if (corn_header) return {.counted = true, .amount = whole, .crop = CropType::corn};
  if (tank_crop != CropType::none) return {.counted = true, .amount = whole, .crop = tank_crop};
  // An untyped tank takes only a grain the result names; anything else is not this header's.
  const std::optional<CropType> named = CropOfHarvestCode(code);
  if (!named) return {.crop = tank_crop};
  return {.counted = true, .amount = whole, .crop = *named};
}

float RaiseLowerTarget(FeederMachine machine, float current, float header_angle_down) {
  float down = 0;
  switch (machine) {
    case FeederMachine::combine: down = header_angle_down; break;
    case FeederMachine::swather: down = -15; break;
    case FeederMachine::forage_harvester: down = -4; break;
    case FeederMachine::tractor:
    case FeederMachine::truck: return current;
  }
  // With a combine's low target of -12, a hinge at 0 goes to -12 and one at -12 goes to 0. A hinge
  // at -0.5 still counts as raised and goes down.
  return current <= -1 ? 0.0f : down;
}

float AdjustHeaderTarget(float target, float dt, int amount, float speed, float header_angle_down) {
  if (!(target < 0)) return target;
  const float moved = target + dt * static_cast<float>(amount) * (std::abs(speed) + 2);
  // From -5, with dt 0.02, amount 2 and speed 3, the target moves to -5 + 0.02 * 2 * 5 = -4.8. The
  // upper limit stays just below 0 because a target of 0 would count as raised and end the height
  // control. The inner min keeps the clamp's bounds in order when the low angle is 0 or more.
  return std::clamp(moved, std::min(header_angle_down, -0.01f), -0.01f);
}

float AdjustForageHeaderTarget(float target, float dt, int amount, float speed) {
  if (!(target < 0)) return target;
  return std::clamp(target + dt * static_cast<float>(amount) * (std::abs(speed) + 0.5f), -4.0f, -0.05f);
}

// The order of the loops matters: missing heights are ruled out before the values are read, and
// raising wins over lowering. Heights of 0.03, 0.2 and 0.07 give 2.
int ClearanceAdjust(const std::array<std::optional<float>, 3>& heights) {
  for (const auto& h : heights)
    if (!h) return 0;
  for (const auto& h : heights)
    if (*h < 0.05f) return 2;
  for (const auto& h : heights)
    if (*h > 0.1f) return -1;
  return 0;
}

// Any crop other than dry hay, none included, makes a straw bale.
BaleKind BaleKindOf(bool round, CropType baled_crop) {
  const bool hay = baled_crop == CropType::hay_mound_dry;
  if (round) return hay ? BaleKind::round_hay : BaleKind::round_straw;
  return hay ? BaleKind::square_hay : BaleKind::square_straw;
}

const char* BaleTemplateName(BaleKind kind) {
  switch (kind) {
    case BaleKind::round_hay: return "HVXA_Round_Bale_Hay";
    case BaleKind::round_straw: return "HVXA_Round_Bale_Straw";
    case BaleKind::square_hay: return "HVXA_Square_Bale_Hay";
    case BaleKind::square_straw: return "HVXA_Square_Bale_Straw";
  }
  return "";
}

float ArmSideTarget(const engine::Vector3& forward, float arm_max_angle, float current) {
  constexpr float kDeadBand = 0.05f;
  // A heading exactly diagonal takes the x rule.
  const bool along_z = std::abs(forward.z) > std::abs(forward.x);
  // The larger horizontal component decides, so the dead band is reached only when the tool points
  // almost straight up or down.
  const float f = along_z ? -forward.z : forward.x;
  if (f > kDeadBand) return arm_max_angle;
  if (f < -kDeadBand) return -arm_max_angle;
  return current;
}

const char* BaleKindName(BaleKind kind) {
  switch (kind) {
    case BaleKind::round_hay: return "round_hay";
    case BaleKind::round_straw: return "round_straw";
    case BaleKind::square_hay: return "square_hay";
    case BaleKind::square_straw: return "square_straw";
  }
  return "";
}

}  // namespace game::harvest
