#pragma once
// How each crop grows: its full growth time, the growth time at which each stage begins, its ripe
// stage, and the months in which it may be planted. Shared by planting, the load step and the
// growth pass.
#include <array>
#include <cstdint>

#include "fields/crop_type.h"

namespace game {

struct CropGrowth {
  int full_growth_time;            // scaled seconds to 100 %
  std::array<int, 4> stage_start;  // growth_time at which stages 1..4 begin; 0 = no such stage
  int ripe_stage;
};

// The growing crops (corn, soybeans, wheat, barley, hay, grass); nullptr for every other kind.
const CropGrowth* GrowthOf(CropType crop);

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
bool ApplyCropStage(CropType crop, std::uint16_t ground_type, CropStage& cell);

}  // namespace game
