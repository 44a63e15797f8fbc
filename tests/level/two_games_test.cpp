// Two games side by side in one process (as the in-process hub's rooms run them): each engine
// draws from its own random source and keeps its own preferences in its own data folder.
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "platform/prefs/preferences.h"

namespace game::test {
namespace {

TEST(TwoGamesTest, RandomDrawsPreferencesAndFilesStayApart) {
  LevelFixture a, b;
  a.engine.random().Seed(9);
  b.engine.random().Seed(9);
  // Interleaved: `a` starts, rolls a forecast and draws on before `b` starts.
  a.Step();
  a.forecast->GenerateForecast();
  a.engine.random().NextU64();
  b.Step();
  b.forecast->GenerateForecast();

  ASSERT_EQ(a.level->distance_values.size(), 256u * 256u);
  EXPECT_EQ(a.level->distance_values, b.level->distance_values) << "the same seed gives the same start-up draws";
  EXPECT_EQ(a.forecast->YearWeather, b.forecast->YearWeather);
  EXPECT_EQ(a.forecast->YearWeatherAfternoon, b.forecast->YearWeatherAfternoon);

  LevelFixture c;
  c.engine.random().Seed(10);
  c.Step();
  EXPECT_NE(c.level->distance_values, a.level->distance_values) << "another seed, other draws";

  // Each start-up stored its device id in its own folder's file.
  EXPECT_NE(&a.prefs, &b.prefs);
  EXPECT_NE(a.prefs.File(), b.prefs.File());
  for (LevelFixture* f : {&a, &b}) {
    EXPECT_EQ(f->prefs.File(), f->data / engine::Preferences::kFileName);
    const std::string id = f->prefs.GetString("device_id");
    EXPECT_EQ(id.size(), 4u);
    EXPECT_EQ(engine::Preferences(f->prefs.File()).GetString("device_id"), id);
  }
  a.prefs.SetInt("only_a", 1);
  ASSERT_TRUE(a.prefs.Save());
  EXPECT_FALSE(b.prefs.HasKey("only_a"));
  EXPECT_FALSE(engine::Preferences(b.prefs.File()).HasKey("only_a"));
  EXPECT_EQ(engine::Preferences(a.prefs.File()).GetInt("only_a"), 1);
}

}  // namespace
}  // namespace game::test
