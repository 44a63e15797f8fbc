/*
 * Turns a weather type and temperature into a readable name; only the three precipitation types
 * depend on temperature: type 3 is "Heavy Snow" at 32 °F and "Thunderstorm" at 33 °F.
 */
#include "level/weather_type.h"

namespace game::weather {

std::string_view WeatherName(int type, int temperature_f) {
  const bool snow = PrecipitationIsSnow(temperature_f);
  switch (type) {
    case kFoggy: return "Foggy";
    case kLightRainSnow: return snow ? "Light Snow" : "Light Rain";
    case kHeavyRainSnow: return snow ? "Heavy Snow" : "Thunderstorm";
    case kPartlyCloudy: return "Partly Cloudy";
    case kMostlyClear: return "Mostly Clear";
    case kClear: return "Clear";
    case kMostlyCloudy: return "Mostly Cloudy";
    case kHeavyRain: return snow ? "Heavy Snow" : "Heavy Rain";
    default: return "Unknown";
  }
}

}  // namespace game::weather
