// One frame of the level rules (clock speed, seasons, moisture) with the clock and the forecast.
#include <benchmark/benchmark.h>

#include <memory>

#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  engine.SetDataFolder("/dev/null/unwritable");  // the start-up's preferences save fails quietly
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  game::LevelController* level = nullptr;
  engine.scene().Build([&](engine::Scene& scene) {
    engine::SceneObject* lo = scene.CreateObject("LevelController");
    lo->SetTag(game::kLevelControllerTag);
    level = lo->AddComponent<game::LevelController>();
    engine::SceneObject* nimbrel = scene.CreateObject("Nimbrel");
    nimbrel->SetTag(game::kNimbrelTag);
    auto* clock = nimbrel->AddComponent<game::NimbrelMobileWeatherSystem_C>();
    clock->numberOfDaysInMonth = 2;
    nimbrel->AddComponent<game::NimbrelWeatherForecast>();
    level->weather = clock;
    level->snow_plane = scene.CreateObject("SnowPlane");
  });
  engine.Step(1.0f / 30);  // start-up
  level->daySpeed = 300;   // the sleeping speed: days, months and seasons change during the run
  for (auto _ : state) engine.Step(1.0f / 30);
  benchmark::DoNotOptimize(level->globalMoisture);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kNanosecond);

}  // namespace
