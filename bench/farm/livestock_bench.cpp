// One frame of every livestock building with its fullest stock, and the animals walking about:
// the pastures' 100 head in each of the three pens (a bull among them), grazing the cells of four
// field tiles, feeders full, at a day speed that runs a step every frame, each step grazing the
// pastures' cells down; the hog barns' 1000 hogs in each barn eating; the dairy's 200 cows at
// its ten mounds; the feedlot's 20 head in each of its two pens at five mounds each; every cattle object
// wandering its pen with its ground snaps against a terrain (every 0.1 s in pasture 2); a flock of
// 12 chickens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "farm/animal_ai.h"
#include "farm/barn_controller.h"
#include "farm/chicken_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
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

// Builds one scene with the level controller, terrain and livestock buildings, then times whole
// engine steps over it. Order matters: the scene is wired and the animal templates registered, one
// step lets the components start, and only then are cells, herds and bunks filled through pointers
// kept from the build. Untimed steps follow so that the cattle spread out. The measured loop tops
// up pasture and hog feed before each step, so late frames cost what early ones do, and a closing
// count rejects the run if dairy or feedlot animals are gone.
constexpr int kHeadPerPasture = 100;
constexpr int kDairyCows = 200;
constexpr int kHeadPerFeedlotPen = 20;
constexpr float kMoundFill = 1e9f;  // never eaten down in a run
constexpr int kSamples = 257;  // the map's terrain, one sample every 4 m
constexpr float kGroundHeight = 24;

void AddTerrain(engine::Scene& scene) {
  auto data = std::make_shared<engine::HeightFieldData>();
  data->columns = data->rows = kSamples;
  data->size_x = data->size_z = 1024;
  data->heights.resize(static_cast<std::size_t>(kSamples) * kSamples);
  // Samples lie row by row along x, at z * 257 + x. The ripple adds 0 to 0.49 m: x = 10, z = 5
  // gives 85 % 50 = 35, a height of 24.35, so the ground is not flat.
  for (int x = 0; x < kSamples; ++x)
    for (int z = 0; z < kSamples; ++z)
      data->heights[static_cast<std::size_t>(z) * kSamples + x] = kGroundHeight + 0.01f * static_cast<float>((x * 7 + z * 3) % 50);
  engine::SceneObject* ground = scene.CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  ground->AddComponent<engine::Terrain>()->SetData(std::move(data));
  ground->AddComponent<engine::TerrainCollider>();
}

// The six waypoints run diagonally from (330, 420) to (340, 470) in x and z, while the twelve
// chickens start in a line at x = 335, from z = 420 to 475.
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

// A bunk of `count` mounds under `parent`.
engine::Transform* Bunk(engine::Scene& scene, engine::SceneObject& parent, const std::string& name, int count) {
  // The mounds hang under this root, named with their index (DairyMound0 to DairyMound9), and the
  // caller gets the root alone. The scene owns it, so the pointer is not to be deleted.
  engine::SceneObject* root = scene.CreateObject(name, &parent.transform());
  for (int i = 0; i < count; ++i) scene.CreateObject(name + std::to_string(i), &root->transform());
  return &root->transform();
}

// The id is requested with the ids already in `herd`, so pass the herd the animal is about to
// join, and add it there before making the next one.
Animal Head(Animal::AnimalType type, Animal::AnimalSex sex, float production, int pen, const std::vector<Animal>& herd) {
  Animal a;
  a.animal_id = game::NewAnimalId(game::IdsOf({herd}));
  a.animal_type = type;
  a.animal_sex = sex;
  a.production = production;
  a.hunger = 50;
  a.barn_number = pen;
  return a;
}

void BM_LivestockFrame(benchmark::State& state) {
  // Declared before the engine and so destroyed after it: the sink is still there while the engine
  // is torn down.
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  // /dev/null is not a directory, so nothing can be created below it and a run leaves no saved
  // data behind.
  engine.SetDataFolder("/dev/null/unwritable");
  // A fixed seed starts each run from the same random sequence, which keeps timings comparable.
  engine.random().Seed(5);
  engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1920, 1080}));
  game::LevelController* level = nullptr;
  game::BarnController* barn = nullptr;
  game::HogBarnController* hogs = nullptr;
  game::DairyFarmController* dairy = nullptr;
  game::FeedLotController* lot = nullptr;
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
    // These names must match the ones registered with engine.templates() below.
    for (auto& breed : barn->templates) breed = {"Cow", "Steer", "Bull", "Calf"};
    hogs = scene.CreateObject("HogBarns")->AddComponent<game::HogBarnController>();
    hogs->LC = level;
    for (int i = 0; i < 3; ++i) hogs->fans.emplace_back(&scene.CreateObject("Fan")->transform());
    AddChickens(scene);
    engine::SceneObject* d = scene.CreateObject("Dairy");
    dairy = d->AddComponent<game::DairyFarmController>();
    dairy->LC = level;
    dairy->feed_mound_root = Bunk(scene, *d, "DairyMound", 10);
    dairy->bunk.max_feed_per_mound = 2 * kMoundFill;
    dairy->dairy_cow_template = "Cow";
    dairy->manure_bunk_pile = &scene.CreateObject("Pile", &d->transform())->transform();
    engine::SceneObject* f = scene.CreateObject("Feedlot");
    lot = f->AddComponent<game::FeedLotController>();
    lot->LC = level;
    for (std::size_t pen = 0; pen < 2; ++pen) {
      lot->feed_mound_root[pen] = Bunk(scene, *f, "LotMound" + std::to_string(pen), 5);
      lot->bunks[pen].max_feed_per_mound = 2 * kMoundFill;
      lot->manure_bunk_pile[pen] = &scene.CreateObject("Pile", &f->transform())->transform();
    }
    lot->manure_pit_texture = &scene.CreateObject("Pit", &f->transform())->transform();
    lot->templates = {{{"Cow", "Steer"}, {"Cow", "Steer"}}};
  });
  // Each factory captures `name` by value. The pointer outlives the loop because it refers to a
  // string literal, so the factory can be called at any later step.
  for (const char* name : {"Cow", "Steer", "Bull", "Calf"})
    engine.templates().Register(name, [name](engine::Scene& s) {
      engine::SceneObject* o = s.CreateObject(name);
      o->AddComponent<game::AnimalAI>();
      return o;
    });
  // Lets the components start before their cells, herds and feed stores are written from outside.
  engine.Step(1.0f / 30);
  for (auto* tile : {barn->FC_01.get(), barn->FC_02.get(), barn->FC_10.get(), barn->FC_11.get()}) {
    // The lock is scoped to one tile: it is taken once for the whole grid, passed to each write
    // and released before the next tile.
    const auto lock = tile->cells.LockForEdit();
    for (int x = 0; x < game::kTileCells; ++x)
      for (int z = 0; z < game::kTileCells; ++z) tile->cells.SetGrowthData(lock, x, z, game::FieldLayer::growth_time, 60000);
  }
  for (int pen = 0; pen < game::BarnController::kPastures; ++pen)
    for (int i = 0; i < kHeadPerPasture; ++i) {
      Animal a;
      a.animal_id = game::NewAnimalId(game::IdsOf({barn->cows}));
      a.animal_type = i % 2 ? Animal::AnimalType::beef_cow_angus : Animal::AnimalType::beef_cow_hereford;
      // The first head of each pen is the bull; after it, multiples of 3 are steers and the rest
      // cows. With 100 head that makes 1 bull, 33 steers and 66 cows.
      a.animal_sex = i == 0 ? Animal::AnimalSex::bull : i % 3 ? Animal::AnimalSex::cow : Animal::AnimalSex::steer;
      a.production = 900;
      a.hunger = 50;
      a.barn_number = pen;
      barn->AddAnimal(std::move(a));
    }
  for (int b = 0; b < game::HogBarnController::kBarns; ++b)
    for (int i = 0; i < game::HogBarnController::kMaxHogsPerBarn; ++i) {
      Animal a;
      // Hogs go straight into the vector, with no template behind them, and their ids are
      // requested without a herd to compare against.
      a.animal_id = game::NewAnimalId();
      a.animal_sex = Animal::AnimalSex::cow;
      a.production = 125;
      a.hunger = 50;
      a.barn_number = b;
      hogs->hogs.push_back(std::move(a));
    }
  for (int i = 0; i < kDairyCows; ++i)
    dairy->AddAnimal(Head(Animal::AnimalType::dairy_cow, Animal::AnimalSex::cow, 50, 0, dairy->dairy_cows));
  // Breeds alternate, and indices divisible by 3 become heifers: 7 heifers and 13 steers among the
  // 20 head of a pen.
  for (int pen = 0; pen < game::FeedLotController::kPens; ++pen)
    for (int i = 0; i < kHeadPerFeedlotPen; ++i)
      lot->AddAnimal(Head(i % 2 ? Animal::AnimalType::beef_cow_angus : Animal::AnimalType::beef_cow_hereford,
                          i % 3 ? Animal::AnimalSex::steer : Animal::AnimalSex::heifer, 700, pen, lot->feedlot_cows));
  // std::fill writes only elements that already exist, so the bunks must have their sizes by now.
  // The fill is half of the limit set per mound above.
  for (game::FeedBunk* bunk : {&dairy->bunk, &lot->bunks[0], &lot->bunks[1]}) {
    std::fill(bunk->feed_mounds_storage.begin(), bunk->feed_mounds_storage.end(), kMoundFill);
    std::fill(bunk->feed_mound_quality.begin(), bunk->feed_mound_quality.end(), 0.999f);
  }
  // 60 units a second over 30 frames a second gives the 2 per frame.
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
  benchmark::DoNotOptimize(dairy->milk_storage);
  benchmark::DoNotOptimize(lot->manure_level);
  // Expects 200 dairy cows and 2 * 20 = 40 feedlot head. Fewer animals would make the frame look
  // cheaper than it is, so the result is reported as an error instead.
  if (dairy->dairy_cows.size() != kDairyCows || lot->feedlot_cows.size() != 2 * kHeadPerFeedlotPen)
    state.SkipWithError("a herd lost animals: the frame measured is not the full stock's");
}
BENCHMARK(BM_LivestockFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
