// One frame of every livestock building with its fullest stock: the pastures' 100 head in each of
// the three pens (a bull among them), grazing the cells of four field tiles, feeders full, at a day
// speed that runs a step every frame, each step grazing the pastures' cells down.
#include <benchmark/benchmark.h>

#include <memory>

#include "farm/barn_controller.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"

namespace {

using game::Animal;

constexpr int kHeadPerPasture = 100;

void BM_LivestockFrame(benchmark::State& state) {
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  engine.SetDataFolder("/dev/null/unwritable");
  engine.random().Seed(5);
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  game::LevelController* level = nullptr;
  game::BarnController* barn = nullptr;
  engine.scene().Build([&](engine::Scene& scene) {
    engine::SceneObject* lo = scene.CreateObject("LevelController");
    lo->SetTag(game::kLevelControllerTag);
    level = lo->AddComponent<game::LevelController>();
    barn = scene.CreateObject("Pastures")->AddComponent<game::BarnController>();
    barn->LC = level;
    // Tiles without assets: their cells are there, with no growth passes of their own.
    barn->FC_01 = scene.CreateObject("Tile1")->AddComponent<game::FieldController>();
    barn->FC_02 = scene.CreateObject("Tile2")->AddComponent<game::FieldController>();
    barn->FC_10 = scene.CreateObject("Tile4")->AddComponent<game::FieldController>();
    barn->FC_11 = scene.CreateObject("Tile5")->AddComponent<game::FieldController>();
    for (auto& breed : barn->templates) breed = {"Cow", "Steer", "Bull", "Calf"};
  });
  for (const char* name : {"Cow", "Steer", "Bull", "Calf"})
    engine.templates().Register(name, [name](engine::Scene& s) { return s.CreateObject(name); });
  engine.Step(1.0f / 30);
  for (auto* tile : {barn->FC_01.get(), barn->FC_02.get(), barn->FC_10.get(), barn->FC_11.get()}) {
    const auto lock = tile->cells.LockForEdit();
    for (int x = 0; x < game::kTileCells; ++x)
      for (int z = 0; z < game::kTileCells; ++z) tile->cells.SetGrowthData(lock, x, z, game::FieldLayer::growth_time, 60000);
  }
  for (int pen = 0; pen < game::BarnController::kPastures; ++pen)
    for (int i = 0; i < kHeadPerPasture; ++i) {
      Animal a;
      a.animal_id = game::NewAnimalId(game::IdsOf({barn->cows}));
      a.animal_type = i % 2 ? Animal::AnimalType::beef_cow_angus : Animal::AnimalType::beef_cow_hereford;
      a.animal_sex = i == 0 ? Animal::AnimalSex::bull : i % 3 ? Animal::AnimalSex::cow : Animal::AnimalSex::steer;
      a.production = 900;
      a.hunger = 50;
      a.barn_number = pen;
      barn->AddAnimal(std::move(a));
    }
  level->daySpeed = 60;  // two age units a frame
  for (auto _ : state) {
    barn->feed_level_feeder = {1e9f, 1e9f, 1e9f};
    barn->pasture_removal_amount = {1, 1, 1};  // every step grazes its cells down, the dearer case
    engine.Step(1.0f / 30);
  }
  benchmark::DoNotOptimize(barn->pasture_grass_amount);
}
BENCHMARK(BM_LivestockFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
