/*
 * Works out wheel-side speed ranges for a gear list and decides from them when an automatic
 * gearbox changes gear. The ranges have to be set first, since the shift rule compares the
 * feedback speed with them. The rules keep no state: the gearbox passes in its own gear numbers
 * and stores the outcome.
 */
#include "vehicles/gear.h"

#include <algorithm>
#include <cmath>

namespace game {

// Neighbouring gears of one direction overlap by half the gap between their top speeds. With an
// engine top of 8 and ratios -2, 0, 2, 1, the gear of ratio 2 gets 0 to 4000, and the gear of
// ratio 1 gets 4000 - 0.5 * (8000 - 4000) = 2000 to 8000. Reverse gets -4000 to 0.
void CalculateGearRpmRanges(std::span<Gear> gears, float engine_max_rpm_thousands) {
  if (gears.empty()) return;
  const float R = engine_max_rpm_thousands * 1000.0f;
  const int last = static_cast<int>(gears.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    Gear& g = gears[i];
    const Gear& prev = gears[std::max(i - 1, 0)];
    const Gear& next = gears[std::min(i + 1, last)];
    if (g.ratio < 0) {
      g.minRPM = R / g.ratio;
      g.maxRPM = next.ratio == 0 ? 0.0f : R / next.ratio + 0.5f * (R / next.ratio - R / g.ratio);
    } else if (g.ratio > 0) {
      g.maxRPM = R / g.ratio;
      g.minRPM = prev.ratio == 0 ? 0.0f : R / prev.ratio - 0.5f * (R / g.ratio - R / prev.ratio);
    } else {
      g.minRPM = 0;
      g.maxRPM = 0;
    }
  }
}

int FirstGearAfterNeutral(std::span<const Gear> gears) {
  for (int i = 0; i < static_cast<int>(gears.size()); ++i)
    if (gears[i].ratio == 0) return i + 1;
  return 0;
}

// A neutral gear at either end of the list can still be returned, because the skipping stops
// there. With `skip_neutral`, `direction` must not be 0, or the loop would never leave an inner
// neutral gear.
int NeighbourGear(std::span<const Gear> gears, int current, int direction, bool skip_neutral) {
  const int last = static_cast<int>(gears.size()) - 1;
  if (last < 0) return 0;
  int g = std::clamp(current + direction, 0, last);
  while (skip_neutral && gears[g].ratio == 0 && g > 0 && g < last) g += direction;
  return std::clamp(g, 0, last);
}

AutoShift DecideAutoShift(std::span<const Gear> gears, const AutoShiftInput& in) {
  const int last = static_cast<int>(gears.size()) - 1;
  if (last < 0) return AutoShift::None;
  if (in.skidSteerDrive || in.burnout != 0)
    return in.currentGear != in.firstGear ? AutoShift::ToFirstGear : AutoShift::None;

  const bool standing = std::fabs(in.v) <= 1 && in.accelInput <= 0 && (in.brakeInput <= 0 || !in.brakeIsReverse);
  if (standing) return AutoShift::None;

  const Gear& cur = gears[std::clamp(in.currentGear, 0, last)];
  const Gear& upper = gears[std::clamp(in.upperGear, 0, last)];
  const Gear& lower = gears[std::clamp(in.lowerGear, 0, last)];
  const float r = cur.ratio;
  const float T = in.shiftThreshold;
  // For two forward gears of 0 to 4000 and 2000 to 8000 the overlap is 2000. A threshold of 0.8
  // shifts up from 3600 and down at 2400 or below. Above 0.5 the up point stays over the down
  // point, which keeps the gearbox from hunting between the two.
  const float upshiftDifference = cur.maxRPM - upper.minRPM;
  const float downshiftDifference = lower.maxRPM - cur.minRPM;

  if (in.currentGear < last && in.currentGear < in.maxGear) {
    const float k = (T > 1 && r < 0) ? 1.0f : T;
    const bool too_slow_for_upper =
        upper.minRPM + upshiftDifference * k - in.c > 0 &&
        (r > 0 || upper.ratio <= 0 || (in.reversing && (in.v <= r * 10 || in.accelInput <= 0)));
    const bool braking_to_reverse = in.brakeInput > 0 && in.brakeIsReverse && upper.ratio >= 0;
    const bool rolling_back_idle = in.v < 0 && in.accelInput == 0;
    if (!too_slow_for_upper && !braking_to_reverse && !rolling_back_idle) return AutoShift::Up;
  }

  if (in.currentGear == 0) return AutoShift::None;
  const bool too_fast_for_lower =
      in.c - (lower.maxRPM - downshiftDifference * T) > 0 &&
      (r < 0 || lower.ratio >= 0 ||
       (!in.reversing && ((in.accelInput >= 0 && (in.brakeInput <= 0 || !in.brakeIsReverse)) || in.v >= r * 10)));
  // With the accelerator pressed, or while rolling forwards at 1 or more, the gearbox does not
  // drop into neutral or reverse, however low the feedback speed is.
  const bool lower_is_reverse_while_driving = in.accelInput > 0 && lower.ratio <= 0;
  const bool lower_is_reverse_while_rolling = in.v >= 1 && lower.ratio <= 0;
  if (too_fast_for_lower || lower_is_reverse_while_driving || lower_is_reverse_while_rolling) return AutoShift::None;
  return AutoShift::Down;
}

}  // namespace game
