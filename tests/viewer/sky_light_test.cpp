#include <gtest/gtest.h>

#include <cmath>

#include "viewer/sky_light.h"

namespace game {
namespace {

float Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// What a flat ground facing up receives.
float GroundLight(const engine::SceneLight& l) {
  return Luminance(l.ambient) + Luminance(l.sun) * std::max(l.to_sun.y, 0.0f);
}

TEST(SkyLight, FollowsTheClock) {
  struct Case {
    float hour;
    bool sun_up;  // the light comes from the east in the morning, the west in the evening
  };
  const Case cases[] = {{0, false}, {3, false}, {5.9f, false}, {7, true}, {10, true}, {13, true},
                        {16, true}, {19.5f, true}, {21, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    const engine::SceneLight l = SkyLightAt(c.hour, 0);
    EXPECT_NEAR(l.to_sun.Magnitude(), 1, 1e-4f);
    EXPECT_GT(l.to_sun.y, 0) << "lit from above the horizon";
    if (c.sun_up && c.hour < 13) { EXPECT_GT(l.to_sun.x, 0) << "morning sun in the east"; }
    if (c.sun_up && c.hour > 13) { EXPECT_LT(l.to_sun.x, 0) << "evening sun in the west"; }
    if (c.sun_up) { EXPECT_LT(l.to_sun.z, 0) << "the sun passes in the south"; }
  }
  // Brighter towards midday, darkest at night, and the sky blue by day.
  const float hours[] = {2, 6.3f, 8, 10, 13};
  for (int i = 1; i < 5; ++i) EXPECT_GT(GroundLight(SkyLightAt(hours[i], 0)), GroundLight(SkyLightAt(hours[i - 1], 0))) << hours[i];
  EXPECT_LT(GroundLight(SkyLightAt(19.8f, 0)), GroundLight(SkyLightAt(16, 0)));
  EXPECT_LT(GroundLight(SkyLightAt(22, 0)), 0.25f * GroundLight(SkyLightAt(13, 0)));
  const engine::Color noon = SkyLightAt(13, 0).sky, night = SkyLightAt(1, 0).sky;
  EXPECT_GT(noon.b, noon.r);
  EXPECT_LT(Luminance(night), 0.1f * Luminance(noon));
  // The day wraps: hour 24 is midnight, and out-of-range hours are read on the clock's face.
  EXPECT_EQ(SkyLightAt(24, 0).sky, SkyLightAt(0, 0).sky);
  EXPECT_EQ(SkyLightAt(37, 0).sky, SkyLightAt(13, 0).sky);
  EXPECT_EQ(SkyLightAt(NAN, 0).sky, SkyLightAt(12, 0).sky);
}

TEST(SkyLight, SnowCoverIsTheSnowLevelClamped) {
  const struct {
    float level, cover;
  } cases[] = {{0, 0}, {0.4f, 0.4f}, {1, 1}, {3, 1}, {-1, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SkyLightAt(12, c.level).snow, c.cover) << c.level;
}

}  // namespace
}  // namespace game
