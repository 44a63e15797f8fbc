// The weather forecast: slots, the morning and afternoon weather, season changes, the yearly roll
// with its odds, the multiplayer client, the three-day outlook and counters out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "level/level_fixture.h"
#include "level/weather_type.h"
#include "platform/core/log.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "platform/random/random.h"

namespace game::test {
namespace {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

TEST(ForecastTest, SlotsOfTheCalendar) {
  struct Case {
    int day, month, slot;
  };
  const Case cases[] = {{1, 1, 0}, {2, 1, 1}, {1, 2, 2}, {2, 6, 11}, {1, 10, 18}, {2, 12, 23}};
  for (const Case& c : cases) EXPECT_EQ(NimbrelWeatherForecast::SlotOf(c.day, c.month), c.slot);
}

TEST(ForecastTest, PrecipitationChanceWithAWorseQuarter) {
  struct Case {
    int slot;
    bool afternoon;
    int worse;
    float chance;
  };
  const Case cases[] = {
      {0, false, -1, 0.3f},          {0, true, -1, 0.4f},
      {19, false, 3, 0.85f * 1.5f},  // always wet
      {9, false, 1, 0.65f * 0.3f},   // a drought July
      {9, false, 2, 0.65f},          // another quarter's worse season changes nothing here
      {4, true, 0, 0.35f * 1.75f},   {12, false, 2, 0.35f * 1.3f}, {23, true, -1, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(NimbrelWeatherForecast::PrecipitationChance(c.slot, c.afternoon, c.worse), c.chance) << c.slot;
}

TEST(ForecastTest, MorningWeatherUntilNoonThenAfternoon) {
  LevelFixture f;
  f.Step();
  f.forecast->YearWeather[2] = weather::kFoggy;
  f.forecast->YearWeatherAfternoon[2] = weather::kHeavyRainSnow;
  f.level->daySpeed = 0;  // hold the clock where it is put
  f.clock->SetTimeOfDay(11, 59);
  f.Step(2);
  EXPECT_EQ(f.clock->dayCounter, 1);
  EXPECT_EQ(f.clock->monthCounter, 2);
  EXPECT_EQ(f.forecast->current_day, 2);
  EXPECT_EQ(f.clock->weatherForecaster, weather::kFoggy);
  EXPECT_EQ(f.clock->temperature, 50);

  f.clock->SetTimeOfDay(12, 0);
  f.Step();
  EXPECT_EQ(f.clock->weatherForecaster, weather::kFoggy) << "the hour counter lags a frame";
  f.Step(2);
  EXPECT_EQ(f.clock->weatherForecaster, weather::kHeavyRainSnow);
}

TEST(ForecastTest, SeasonChangesAtTheFirstMonthOfEachSeason) {
  struct Case {
    int from, to;
    bool change;
  };
  const Case cases[] = {{3, 4, true},  {6, 7, true},  {9, 10, true}, {12, 1, true}, {2, 3, false},
                        {4, 5, false}, {10, 11, false}, {1, 2, false}, {5, 4, false}};
  for (const Case& c : cases) {
    LevelFixture f;
    f.Step();
    f.level->daySpeed = 0;
    f.clock->monthCounter = c.from;
    f.Step();
    f.level->ChangeSeason(LevelController::SeasonChange::kRestored);  // clear anything raised so far
    f.clock->monthCounter = c.to;
    f.forecast->Update();
    EXPECT_EQ(f.forecast->change_season, c.change) << c.from << " -> " << c.to;
    EXPECT_EQ(f.forecast->current_month, c.to);
  }
}

TEST(ForecastTest, ANewYearRollsTheForecastOnce) {
  engine::log::CaptureSink log;
  LevelFixture f;
  f.engine.random().Seed(11);
  f.Step(3);
  EXPECT_EQ(log.Count("Generating Forecast"), 0) << "no roll at the start of a new game";
  EXPECT_EQ(f.forecast->current_year, 1);
  const std::vector<int> before = f.forecast->YearWeather;

  f.clock->yearCounter = 2;
  f.Step(3);
  EXPECT_EQ(log.Count("Generating Forecast"), 1);
  EXPECT_EQ(f.forecast->current_year, 2);
  EXPECT_NE(f.forecast->YearWeather, before);
  for (int s = 0; s < NimbrelWeatherForecast::kSlots; ++s) {
    for (int v : {f.forecast->YearWeather[s], f.forecast->YearWeatherAfternoon[s]}) {
      EXPECT_TRUE(Contains(f.forecast->PrecipitationWeatherTypes, v) || Contains(f.forecast->ClearWeatherTypes, v))
          << "slot " << s << ": " << v;
    }
  }
  EXPECT_EQ(f.forecast->YearTemp, std::vector<int>(NimbrelWeatherForecast::kDefaultTemperature.begin(),
                                                   NimbrelWeatherForecast::kDefaultTemperature.end()))
      << "temperatures are never rolled";
}

TEST(ForecastTest, RolledOddsFollowTheBaseChances) {
  engine::log::CaptureSink log;  // a forecast without its clock says so
  engine::Engine engine;
  engine.random().Seed(5);
  NimbrelWeatherForecast& forecast = *engine.scene().CreateObject("Forecast")->AddComponent<NimbrelWeatherForecast>();
  constexpr int kRolls = 400;
  std::array<int, NimbrelWeatherForecast::kSlots> wet_mornings{};
  int worse_seen = 0;
  for (int i = 0; i < kRolls; ++i) {
    forecast.GenerateForecast();
    if (forecast.worse_season >= 0) ++worse_seen;
    for (int s = 0; s < NimbrelWeatherForecast::kSlots; ++s)
      if (weather::IsPrecipitation(forecast.YearWeather[s])) ++wet_mornings[s];
  }
  EXPECT_GT(worse_seen, kRolls / 2) << "a worse quarter is chosen with odds 0.6 and then kept";
  // December day 2 (base 0.85) against October day 1 (base 0.15), each a little moved by the
  // worse quarters.
  EXPECT_GT(wet_mornings[19], kRolls * 0.8);
  EXPECT_LT(wet_mornings[14], kRolls * 0.25);
  EXPECT_GT(wet_mornings[14], kRolls * 0.08);
}

TEST(ForecastTest, AMultiplayerClientKeepsItsTablesButTakesTheYear) {
  // A room on an in-process hub: the host made it, this game joined it.
  engine::LocalHub hub;
  engine::NetworkClient host(hub.NewClient());
  LevelFixture f;
  engine::NetworkScene* net = f.engine.AddSubsystem(
      std::make_unique<engine::NetworkScene>(f.engine, std::make_unique<engine::NetworkClient>(hub.NewClient())));
  auto frames = [&](auto done) {
    for (int i = 0; i < 100 && !done(); ++i) {
      hub.Advance(0.1);
      host.Service(0.1);
      f.Step();
    }
  };
  host.ConnectUsingSettings("test");
  net->client().ConnectUsingSettings("test");
  frames([&] { return host.IsConnected() && net->client().IsConnected(); });
  host.JoinOrCreateRoom("R00M");
  frames([&] { return host.InRoom(); });
  net->client().JoinOrCreateRoom("R00M");
  frames([&] { return net->client().InRoom(); });
  ASSERT_TRUE(net->client().InRoom());
  ASSERT_FALSE(net->client().IsMasterClient());

  engine::log::CaptureSink log;
  f.forecast->is_multiplayer = true;
  const std::vector<int> before = f.forecast->YearWeather;
  const std::vector<int> before_afternoon = f.forecast->YearWeatherAfternoon;
  f.clock->yearCounter += 4;
  f.Step();
  EXPECT_EQ(log.Count("Generating Forecast"), 1);
  EXPECT_EQ(f.forecast->YearWeather, before);
  EXPECT_EQ(f.forecast->YearWeatherAfternoon, before_afternoon);
  EXPECT_EQ(f.forecast->current_year, f.clock->yearCounter);

  // Once the host has left, this game is the master and rolls.
  host.LeaveRoom();
  frames([&] { return net->client().IsMasterClient(); });
  ASSERT_TRUE(net->client().IsMasterClient());
  f.clock->yearCounter += 1;
  f.Step();
  EXPECT_EQ(log.Count("Generating Forecast"), 2);
  EXPECT_NE(f.forecast->YearWeather, before);
}

TEST(ForecastTest, TablesOfTheWrongLengthAreRepaired) {
  engine::log::CaptureSink log;
  LevelFixture f;
  f.Step();
  f.forecast->YearWeather.assign(24, weather::kFoggy);
  f.forecast->YearTemp.resize(3);
  f.Step();
  const std::vector<int> defaults(NimbrelWeatherForecast::kDefaultWeather.begin(),
                                  NimbrelWeatherForecast::kDefaultWeather.end());
  EXPECT_EQ(f.forecast->YearWeather, defaults);
  EXPECT_EQ(f.forecast->YearWeatherAfternoon, defaults);
  EXPECT_EQ(f.forecast->YearTemp.size(), 24u);
  EXPECT_TRUE(log.Contains("replaced by the default tables"));
}

TEST(ForecastTest, ThreeDayOutlookStaysInsideTheYear) {
  struct Case {
    int current_day;
    std::array<int, 3> slots;
  };
  const Case cases[] = {{22, {22, 23, 23}}, {23, {23, 23, 23}}, {0, {0, 1, 2}}, {-1, {0, 0, 1}}, {40, {23, 23, 23}}};
  NimbrelWeatherForecast forecast;
  for (int s = 0; s < NimbrelWeatherForecast::kSlots; ++s) {
    forecast.YearWeather[s] = 100 + s;
    forecast.YearWeatherAfternoon[s] = 200 + s;
  }
  for (const Case& c : cases) {
    forecast.current_day = c.current_day;
    const auto three = forecast.GetWeatherThree();
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(three[k][0], 100 + c.slots[k]) << c.current_day << " row " << k;
      EXPECT_EQ(three[k][1], 200 + c.slots[k]) << c.current_day << " row " << k;
    }
  }
}

TEST(ForecastTest, CountersOutsideTheCalendarUseAValidSlot) {
  struct Case {
    int day, month, slot;
  };
  // (Counters above the calendar are carried back into it by the clock before the forecast reads them.)
  const Case cases[] = {{0, 1, 0}, {-5, -5, 0}, {1, 0, 0}, {2, -3, 0}};
  for (const Case& c : cases) {
    engine::log::CaptureSink log;
    LevelFixture f;
    f.Step();
    f.level->daySpeed = 0;
    f.clock->dayCounter = c.day;
    f.clock->monthCounter = c.month;
    f.Step(3);
    EXPECT_EQ(f.forecast->current_day, c.slot) << c.day << "/" << c.month;
    EXPECT_EQ(f.clock->temperature, NimbrelWeatherForecast::kDefaultTemperature[c.slot]) << c.day << "/" << c.month;
    EXPECT_EQ(log.Count("outside the year"), 1) << "logged once, not every frame";
  }
}

TEST(ForecastTest, TheClockStartsBeforeTheForecastReadsIt) {
  // The forecast added before the clock on the same object starts first: it must still see the
  // clock's started year, or the first frame rolls a forecast for the change from 0 to 1.
  engine::log::CaptureSink log;
  engine::Engine engine;
  NimbrelWeatherForecast* forecast = nullptr;
  NimbrelMobileWeatherSystem_C* clock = nullptr;
  engine.scene().Build([&](engine::Scene& scene) {
    engine::SceneObject* nimbrel = scene.CreateObject("Nimbrel");
    nimbrel->SetTag(kNimbrelTag);
    forecast = nimbrel->AddComponent<NimbrelWeatherForecast>();
    clock = nimbrel->AddComponent<NimbrelMobileWeatherSystem_C>();
    clock->numberOfDaysInMonth = 2;
  });
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(clock->UWF.get(), forecast);
  EXPECT_TRUE(clock->staticWeather);
  EXPECT_EQ(clock->yearCounter, 1);
  EXPECT_EQ(forecast->current_year, 1);
  EXPECT_EQ(log.Count("Generating Forecast"), 0);
}

TEST(ForecastTest, ALoadAdoptsItsCalendarWithoutASeasonChangeOrRoll) {
  engine::log::CaptureSink log;
  LevelFixture f;
  f.Step();
  f.level->daySpeed = 0;
  f.clock->monthCounter = 12;
  f.Step();
  // As the weather load restores day 1 of March, year 4.
  ASSERT_TRUE(f.clock->SetCalendar(1, 1, 4));
  f.forecast->AdoptCalendar();
  f.level->globalMoisture = 70;
  f.level->ChangeSeason(LevelController::SeasonChange::kRestored);
  f.Step(2);
  EXPECT_FALSE(f.forecast->change_season);
  EXPECT_EQ(log.Count("Generating Forecast"), 0);
  EXPECT_EQ(log.Count("Changing Season To Spring!"), 1) << "only the load's own call";
  EXPECT_FLOAT_EQ(f.level->globalMoisture, 70) << "the loaded moisture stays";
}

}  // namespace
}  // namespace game::test
