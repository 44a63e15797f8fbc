// One frame of every livestock building with its fullest stock, and the animals walking about:
// the pastures' 100 head in each of the three pens (a bull among them), grazing the cells of four
// field tiles, feeders full, at a day speed that runs a step every frame, each step grazing the
// pastures' cells down; the hog barns' 1000 hogs in each barn eating; every cattle object
// wandering its pen with its ground snaps against a terrain (every 0.1 s in pasture 2); a flock of
// 12 chickens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "farm/animal_ai.h"
#include "farm/barn_controller.h"
#include "farm/chicken_controller.h"
#include "farm/hog_barn_controller.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace {

using game::Animal;

constexpr int kHeadPerPasture = 100;
constexpr int kSamples = 257;  // the map's terrain, one sample every 4 m
constexpr float kGroundHeight = 24;

void AddTerrain(engine::Scene& scene) {
  auto data = std::make_shared<engine::HeightFieldData>();
  data->columns = data->rows = kSamples;
  data->size_x = data->size_z = 1024;
  data->heights.resize(static_cast<std::size_t>(kSamples) * kSamples);
  for (int x = 0; x < kSamples; ++x)
    for (int z = 0; z < kSamples; ++z)
      data->heights[static_cast<std::size_t>(z) * kSamples + x] = kGroundHeight + 0.01f * static_cast<float>((x * 7 + z * 3) % 50);
  engine::SceneObject* ground = scene.CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  ground->AddComponent<engine::Terrain>()->SetData(std::move(data));
  ground->AddComponent<engine::TerrainCollider>();
}

void AddChickens(engine::Scene& scene) {
  auto* flock = scene.CreateObject("Chickens")->AddComponent<game::ChickenController>();
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject* spot = scene.CreateObject("Spot");
    spot->transform().SetPosition({330 + 2.0f * static_cast<float>(i), kGroundHeight, 420 + 10.0f * static_cast<float>(i)});
    flock->waypoints.emplace_back(&spot->transform());
  }
  for (int i = 0; i < 12; ++i) {
    engine::SceneObject* chicken = scene.CreateObject("Chicken");
    chicken->transform().SetPosition({335, kGroundHeight, 420 + 5.0f * static_cast<float>(i)});
    flock->chickens.emplace_back(&chicken->transform());
  }
}

void BM_LivestockFrame(benchmark::State& state) {
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  engine.SetDataFolder("/dev/null/unwritable");
  engine.random().Seed(5);
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  game::LevelController* level = nullptr;
  game::BarnController* barn = nullptr;
  game::HogBarnController* hogs = nullptr;
  engine.scene().Build([&](engine::Scene& scene) {
    engine::SceneObject* lo = scene.CreateObject("LevelController");
    lo->SetTag(game::kLevelControllerTag);
    level = lo->AddComponent<game::LevelController>();
    AddTerrain(scene);
    barn = scene.CreateObject("Pastures")->AddComponent<game::BarnController>();
    barn->LC = level;
    // Tiles without assets: their cells are there, with no growth passes of their own.
    barn->FC_01 = scene.CreateObject("Tile1")->AddComponent<game::FieldController>();
    barn->FC_02 = scene.CreateObject("Tile2")->AddComponent<game::FieldController>();
    barn->FC_10 = scene.CreateObject("Tile4")->AddComponent<game::FieldController>();
    barn->FC_11 = scene.CreateObject("Tile5")->AddComponent<game::FieldController>();
    for (auto& breed : barn->templates) breed = {"Cow", "Steer", "Bull", "Calf"};
    hogs = scene.CreateObject("HogBarns")->AddComponent<game::HogBarnController>();
    hogs->LC = level;
    for (int i = 0; i < 3; ++i) hogs->fans.emplace_back(&scene.CreateObject("Fan")->transform());
    AddChickens(scene);
  });
  for (const char* name : {"Cow", "Steer", "Bull", "Calf"})
    engine.templates().Register(name, [name](engine::Scene& s) {
      engine::SceneObject* o = s.CreateObject(name);
      o->AddComponent<game::AnimalAI>();
      return o;
    });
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
  for (int b = 0; b < game::HogBarnController::kBarns; ++b)
    for (int i = 0; i < game::HogBarnController::kMaxHogsPerBarn; ++i) {
      Animal a;
      a.animal_id = game::NewAnimalId();
      a.animal_sex = Animal::AnimalSex::cow;
      a.production = 125;
      a.hunger = 50;
      a.barn_number = b;
      hogs->hogs.push_back(std::move(a));
    }
  level->daySpeed = 60;  // two age units a frame
  for (int i = 0; i < 300; ++i) engine.Step(1.0f / 30);  // ten seconds: the cattle out walking
  for (auto _ : state) {
    barn->feed_level_feeder = {1e9f, 1e9f, 1e9f};
    barn->pasture_removal_amount = {1, 1, 1};  // every step grazes its cells down, the dearer case
    hogs->feed_level_barn = {1e9, 1e9};
    engine.Step(1.0f / 30);
  }
  benchmark::DoNotOptimize(barn->pasture_grass_amount);
  benchmark::DoNotOptimize(hogs->manure_level);
}
BENCHMARK(BM_LivestockFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
