#include "fields/crop_growth.h"

#include <algorithm>

namespace game {
namespace {

constexpr CropGrowth kCorn{36000, {5401, 16201, 27001, 36001}, 4};
constexpr CropGrowth kSoybeans{33600, {11189, 22378, 33601, 0}, 3};
constexpr CropGrowth kWheat{36000, {11989, 23977, 36001, 0}, 3};
constexpr CropGrowth kBarley{24000, {7993, 15985, 24001, 0}, 3};
constexpr CropGrowth kHay{14400, {2400, 7201, 0, 0}, 2};  // grass grows on the same table

constexpr std::uint16_t kRipePercentage = 1001;
constexpr std::uint16_t kGrassRipeTime = 7200;
constexpr std::uint16_t kWoodsGround = 4;

}  // namespace

const CropGrowth* GrowthOf(CropType crop) {
  switch (crop) {
    case CropType::corn: return &kCorn;
    case CropType::soybeans: return &kSoybeans;
    case CropType::wheat: return &kWheat;
    case CropType::barley: return &kBarley;
    case CropType::hay:
    case CropType::grass: return &kHay;
    default: return nullptr;
  }
}

bool PlantingWindowOpen(CropType seed, int month, int day) {
  const bool late = day >= 2;  // the second day of the month
  switch (seed) {
    case CropType::corn: return (month == 2 && late) || month == 3 || (month == 4 && !late);
    case CropType::soybeans: return (month == 2 && late) || month == 3 || month == 4 || (month == 5 && !late);
    case CropType::wheat: return (month == 7 && late) || month == 8;
    case CropType::barley: return (month == 2 && late) || month == 3;
    case CropType::hay: return (month == 2 && late) || (month >= 3 && month <= 7);
    case CropType::grass:
    case CropType::hay_mound:
    case CropType::hay_mound_dry: return true;
    default: return false;
  }
}

bool ApplyCropStage(CropType crop, std::uint16_t ground_type, CropStage& cell) {
  const CropGrowth* g = GrowthOf(crop);
  if (!g) return false;
  cell.growth_percentage =
      static_cast<std::uint16_t>(std::min(static_cast<long>(cell.growth_time) * 1000 / g->full_growth_time, 1000L));
  if (crop == CropType::grass) {
    if (cell.growth_time >= g->stage_start[1]) {
      cell.growth_time = kGrassRipeTime;
      cell.growth_stage = 2;
      cell.growth_percentage = kRipePercentage;
    } else if (cell.growth_time >= g->stage_start[0] && cell.growth_stage != 1) {
      cell.growth_stage = 1;
    }
    if (ground_type == kWoodsGround) cell.growth_percentage = std::min<std::uint16_t>(cell.growth_percentage, 500);
    return false;
  }
  int reached = 0;
  for (int s = 0; s < 4; ++s)
    if (g->stage_start[s] != 0 && cell.growth_time >= g->stage_start[s]) reached = s + 1;
  bool changed = false;
  if (reached > 0 && reached != cell.growth_stage) {
    cell.growth_stage = static_cast<std::uint16_t>(reached);
    changed = true;
  }
  if (cell.growth_stage == g->ripe_stage) cell.growth_percentage = kRipePercentage;
  return changed;
}

}  // namespace game
