#pragma once
// How each crop grows: its full growth time, the growth time at which each stage begins, its ripe
// stage, and the months in which it may be planted. Shared by planting, the load step and the
// growth pass.
#include <algorithm>
#include <array>
#include <cstdint>

#include "fields/crop_type.h"

namespace game {

struct CropGrowth {
  int full_growth_time;            // scaled seconds to 100 %
  std::array<int, 4> stage_start;  // growth_time at which stages 1..4 begin; 0 = no such stage
  int ripe_stage;
};

namespace crop_tables {

inline constexpr CropGrowth kCorn{36000, {5401, 16201, 27001, 36001}, 4};
inline constexpr CropGrowth kSoybeans{33600, {11189, 22378, 33601, 0}, 3};
inline constexpr CropGrowth kWheat{36000, {11989, 23977, 36001, 0}, 3};
inline constexpr CropGrowth kBarley{24000, {7993, 15985, 24001, 0}, 3};
inline constexpr CropGrowth kHay{14400, {2400, 7201, 0, 0}, 2};  // grass grows on the same table

inline constexpr std::uint16_t kRipePercentage = 1001;
inline constexpr std::uint16_t kGrassRipeTime = 7200;
inline constexpr std::uint16_t kWoodsGround = 4;

}  // namespace crop_tables

// The growing crops (corn, soybeans, wheat, barley, hay, grass); nullptr for every other kind.
inline const CropGrowth* GrowthOf(CropType crop) {
  using namespace crop_tables;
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

// Whether `seed` may be planted on month 1..12, day 1..2. Grass and the two hay swaths may
// always be; crops without a window never.
bool PlantingWindowOpen(CropType seed, int month, int day);

// The three layers the stage step reads and writes.
struct CropStage {
  std::uint16_t growth_time;
  std::uint16_t growth_stage;
  std::uint16_t growth_percentage;
};

// The stage step of a growth pass for one cell: the percentage from the growth time, the stage
// raised to the highest one reached, ripe crops at 1001, grass held at its ripe growth time and,
// on ground type 4 (woods), at half. Crops that do not grow are left as they are. Returns true
// when the stage of a crop other than grass changed (the other players must see it).
// Inline, with GrowthOf: the growth pass runs it for every cell.
inline bool ApplyCropStage(CropType crop, std::uint16_t ground_type, CropStage& cell) {
  using namespace crop_tables;
  const CropGrowth* g = GrowthOf(crop);
  if (!g) return false;
  cell.growth_percentage =
      static_cast<std::uint16_t>(std::min(static_cast<int>(cell.growth_time) * 1000 / g->full_growth_time, 1000));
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
