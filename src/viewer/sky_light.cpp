#include "viewer/sky_light.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kSunrise = 6, kSunset = 20;  // the clock's daylight hours
constexpr engine::Color kNightSky{0.02f, 0.03f, 0.08f}, kDuskSky{0.80f, 0.48f, 0.34f}, kDaySky{0.45f, 0.67f, 0.92f};
constexpr engine::Color kMoon{0.10f, 0.12f, 0.20f}, kLowSun{1.0f, 0.55f, 0.30f}, kHighSun{1.0f, 0.96f, 0.88f};
constexpr engine::Color kNightAmbient{0.05f, 0.06f, 0.10f}, kDuskAmbient{0.22f, 0.18f, 0.18f},
    kDayAmbient{0.36f, 0.38f, 0.42f};

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

engine::SceneLight SkyLightAt(float hour, float snow_level) {
  engine::SceneLight light;
  light.snow = std::clamp(std::isfinite(snow_level) ? snow_level : 0.0f, 0.0f, 1.0f);
  if (!std::isfinite(hour)) hour = 12;
  hour = std::fmod(std::fmod(hour, 24.0f) + 24.0f, 24.0f);
  // The sun's arc from the east through the south (-z) to the west; below the horizon outside the
  // daylight hours.
  const float arc = std::numbers::pi_v<float> * (hour - kSunrise) / (kSunset - kSunrise);
  const float elevation = std::sin(arc);
  const bool day = hour >= kSunrise && hour < kSunset;
  // How far day has come: 0 in the dark, through dusk, to 1 with the sun well up.
  const float twilight = day ? Smooth(0.0f, 0.12f, elevation) : 0.0f;
  const float high = day ? Smooth(0.1f, 0.45f, elevation) : 0.0f;
  const auto blend = [&](engine::Color night, engine::Color dusk, engine::Color noon) {
    return engine::Color::Lerp(engine::Color::Lerp(night, dusk, twilight), noon, high);
  };
  light.sky = blend(kNightSky, kDuskSky, kDaySky);
  light.ambient = blend(kNightAmbient, kDuskAmbient, kDayAmbient);
  light.sun = blend(kMoon, kLowSun, kHighSun);
  if (day && elevation > 0) {
    light.to_sun = engine::Vector3(std::cos(arc), elevation, -0.45f * elevation).Normalized();
  } else {
    light.to_sun = engine::Vector3(0.3f, 0.8f, 0.5f).Normalized();  // the moon, high in the north
  }
  // Thicker air at night and dusk: the far ground fades sooner.
  light.fog_distance = 500 + 500 * high;
  return light;
}

}  // namespace game
