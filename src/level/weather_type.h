#pragma once
// Weather types: the values of the clock's `weatherForecaster`. Precipitation (types 2, 3 and 12)
// falls as snow at 32 °F or below. The values 0, 5, 6, 9, 10 and 13 are not weather types of the
// game; nothing sets them, and the rules that read the type treat them as their "any other" case.
#include <string_view>

namespace game::weather {

inline constexpr int kFoggy = 1;
inline constexpr int kLightRainSnow = 2;
inline constexpr int kHeavyRainSnow = 3;   // with thunder when it rains
inline constexpr int kPartlyCloudy = 4;
inline constexpr int kMostlyClear = 7;
inline constexpr int kClear = 8;
inline constexpr int kMostlyCloudy = 11;
inline constexpr int kHeavyRain = 12;      // without thunder; never forecast, treated like 3

// Precipitation at or below this temperature (°F) is snow.
inline constexpr int kFreezingFahrenheit = 32;

constexpr bool IsPrecipitation(int type) {
  return type == kLightRainSnow || type == kHeavyRainSnow || type == kHeavyRain;
}
constexpr bool PrecipitationIsSnow(int temperature_f) { return temperature_f <= kFreezingFahrenheit; }

// What a person would call the weather of `type` at `temperature_f` ("Light Snow", "Clear");
// "Unknown" for a value that is not a weather type.
std::string_view WeatherName(int type, int temperature_f);

}  // namespace game::weather
