#pragma once
// The growth pass's rules for one cell, as pure functions of the cell's values and of the season:
// snowfall and melting, the yield's step with the ground moisture on each day and night edge,
// forced maturity in month 9, the new-year die-off, the winter yield loss, growth in months 1 to
// 8, then the stage and percentage. The pass (growth_pass.h) applies them to every cell, so they
// are defined here, inline.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fields/crop_growth.h"
#include "fields/crop_type.h"

namespace game {

// What one growth pass reads of the season; taken on the main thread when the pass is started
// and fixed for the whole pass.
struct SeasonInputs {
  int month = 1;                 // the clock's monthCounter, 1 (March) to 12 (February)
  int day = 1;                   // the clock's dayCounter, 1 or 2
  float global_moisture = 0;     // the level's ground moisture, 0 to 100
  bool day_step = false;         // a day or night edge passed: take the yield, snow and season step
  float snow_amount = 0;         // snowfall strength of the half day: 0, 1 or 2
  float grow_update_amount = 0;  // scaled seconds grown since the last pass
};

// The cell values the rules read and write, each a 16-bit layer value (0 to 65,535) held as an int.
struct GrowingCell {
  CropType crop = CropType::none;
  int growth_time = 0;
  int growth_stage = 0;
  int growth_percentage = 0;
  int moisture = 40;  // snow level; 40 is bare ground
  int fertilized = 0;
  int ground_type = 0;
  int yield = 0;
};

struct CellGrowthResult {
  bool mark = false;         // the other players must be sent the cell
  int full_growth_time = 0;  // of the growing crop whose stage was set; 0 when none was
};

namespace season_rules {

inline constexpr int kMaxGrowthTime = 50000;
inline constexpr int kMaxYield = 150;
inline constexpr int kForcedRipeTime = 36500;  // past every crop's ripe stage
inline constexpr int kMeltFloor = 90;          // a cell at or below becomes bare ground (40) in one edge
inline constexpr int kMeltCap = 250;           // deeper snow melts from here
inline constexpr int kMeltStep = 50;           // one metre
inline constexpr int kMaxLayerValue = 65535;
inline constexpr int kWinterLoss = 4;

constexpr bool IsWinter(int month) { return month >= 10 && month <= 12; }
constexpr bool EndsBeforeGrowth(CropType c) {
  return c == CropType::none || c == CropType::harvested || c == CropType::harvested_corn;
}
// The crops that are forced to maturity in month 9 and lose yield in winter.
constexpr bool IsSummerCrop(CropType c) {
  return c == CropType::corn || c == CropType::soybeans || c == CropType::barley;
}
// The crops that die when left standing into the new year.
constexpr bool IsGrain(CropType c) { return IsSummerCrop(c) || c == CropType::wheat; }

}  // namespace season_rules

// Snowfall strength by the weather type at an edge: 1 for light rain or snow (2), 2 for heavy rain
// or snow (3 and 12), else 0.
constexpr float SnowAmountOf(int weather_type) {
  return weather_type == 2 ? 1.0f : (weather_type == 3 || weather_type == 12) ? 2.0f : 0.0f;
}

// The yield's step on an edge at ground moisture `m`: -2 up to 25, -1 up to 45, 0 up to 55, +1 up
// to 75, +2 up to 90, -1 above (and for a NaN, which no level gives).
constexpr int YieldStepOf(float m) {
  if (m <= 25) return -2;
  if (m <= 45) return -1;
  if (m <= 55) return 0;
  if (m <= 75) return 1;
  if (m <= 90) return 2;
  return -1;
}

// Snow added to a cell outside the snow-free areas on an edge in months 10 to 12:
// trunc(snow_amount × global_moisture / 100 × 4) in single precision, so 0 to 8.
inline int SnowfallOf(float snow_amount, float global_moisture) {
  const float snow = snow_amount * global_moisture / 100.0f * 4.0f;
  return snow > 0 ? static_cast<int>(snow) : 0;
}

// Growth time added in months 1 to 8: trunc(grow_update_amount); a NaN adds nothing, and beyond
// the layer's range either way the sum is clamped anyway.
inline int GrowthStepOf(const SeasonInputs& in) {
  const float a = in.grow_update_amount;
  if (std::isnan(a)) return 0;
  constexpr float kLimit = season_rules::kMaxGrowthTime;
  return static_cast<int>(std::clamp(a, -kLimit, kLimit));
}

// The season's numbers for one pass, worked out once from its inputs.
struct SeasonStep {
  int month, day;
  bool day_step;
  bool moisture_above_half;  // the winter loss doubles
  int yield_step;            // YieldStepOf the moisture
  int snowfall;              // SnowfallOf the half day's snow at the moisture
  int growth;                // GrowthStepOf the pass

  SeasonStep(const SeasonInputs& in)  // NOLINT: implicit, so that the rules take either
      : month(in.month),
        day(in.day),
        day_step(in.day_step),
        moisture_above_half(in.global_moisture > 50),
        yield_step(YieldStepOf(in.global_moisture)),
        snowfall(SnowfallOf(in.snow_amount, in.global_moisture)),
        growth(GrowthStepOf(in)) {}
};

// One pass's rules for one cell. `snow_free`: the cell lies under a farm building.
inline CellGrowthResult GrowCell(GrowingCell& c, const SeasonStep& in, bool snow_free) {
  using namespace season_rules;
  CellGrowthResult r;
  if (in.day_step) {
    if (in.month < 10 || snow_free) {
      c.moisture = std::clamp(c.moisture, kMeltFloor, kMeltCap) - kMeltStep;
    } else {
      // No depth limit of its own; the layer saturates rather than wrapping to bare ground.
      c.moisture = std::min(c.moisture + in.snowfall, kMaxLayerValue);
    }
  }
  if (EndsBeforeGrowth(c.crop)) return r;

  if (in.day_step) {
    r.mark = true;
    if (in.month >= 1 && in.month <= 9 && c.growth_percentage <= 999) {
      c.yield = std::clamp(c.yield + in.yield_step, 0, kMaxYield);
      if (in.month == 9 && IsSummerCrop(c.crop)) {
        // The yield shrinks to the share grown; integer arithmetic keeps trunc(L2 / 1000 × L8) exact.
        c.yield = c.growth_percentage * c.yield / 1000;
        c.growth_time = kForcedRipeTime;
      }
    }
    if (in.month == 1 && in.day == 1 && IsGrain(c.crop) && c.growth_stage >= 2) {
      c.crop = CropType::harvested;
      c.growth_time = c.growth_stage = c.growth_percentage = c.fertilized = 0;
      return r;  // stubble now: it neither grows nor has a stage
    }
    if (IsWinter(in.month) && IsSummerCrop(c.crop)) {
      const int loss = kWinterLoss + (in.moisture_above_half ? kWinterLoss : 0);
      c.yield = std::max(c.yield - loss, 0);
    }
  }

  if (in.month >= 1 && in.month <= 8) c.growth_time = std::clamp(c.growth_time + in.growth, 0, kMaxGrowthTime);

  if (const CropGrowth* g = GrowthOf(c.crop)) {
    r.full_growth_time = g->full_growth_time;
    CropStage s{static_cast<std::uint16_t>(c.growth_time), static_cast<std::uint16_t>(c.growth_stage),
                static_cast<std::uint16_t>(c.growth_percentage)};
    if (ApplyCropStage(c.crop, static_cast<std::uint16_t>(c.ground_type), s)) r.mark = true;
    c.growth_time = s.growth_time;
    c.growth_stage = s.growth_stage;
    c.growth_percentage = s.growth_percentage;
  }
  return r;
}

}  // namespace game
