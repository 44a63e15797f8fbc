#pragma once
// "weather.txt" (the ground moisture, snow, clock, calendar and the forecast's two weather tables)
// and "market.txt" (the walks of the grain elevator and of the livestock market yard).
#include "save/save_routines.h"

namespace game {

inline constexpr char kWeatherFile[] = "weather.txt";
inline constexpr char kMarketFile[] = "market.txt";

bool SaveWeather(LevelController& level);
// Nothing with beta_reset. Without a file: "No Weather" and the forecast's day 1. Then, only when
// the whole file was read, the clock resumes at the saved time and the season is applied again.
// A calendar value out of its range is logged and not applied.
bool LoadWeather(LevelController& level);
bool SaveMarket(LevelController& level);
// Without a file: "No Market". A saved history replaces the current one from its first entry on
// (at most the history's length; an empty one or one with a value that is not finite is refused);
// a quantity multiplier that is not a finite positive number is refused.
bool LoadMarket(LevelController& level);

}  // namespace game
