// One work step of the widest field implements over a sown or bare field: a 12-row planter's
// twelve row units planting and a 24 m sprayer's three boom sections spraying. Target: under
// 50 us each on one core.
#include <benchmark/benchmark.h>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/planter_controller.h"
#include "vehicles/sprayer_controller.h"
#include "world/templates.h"

namespace game {
namespace {

FieldController* FieldTile(engine::Engine& engine) {
  FieldTileAssets t{HeightGrid(kTileCells, kTileCells), TypeGrid(kTileCells, kTileCells, 2)};
  for (std::size_t k = 0; k < t.height.values.size(); ++k) t.height.values[k] = static_cast<std::uint16_t>(2000 + k % 700);
  auto* tile = engine.scene().CreateObject("FieldTile")->AddComponent<FieldController>();
  tile->is_purchased = true;
  tile->can_plant_corn = true;
  tile->CreateCells(t);
  return tile;
}

// The implement of `path` standing over the middle of a tile, its work volumes placed. The tile
// is made after the one frame that places them, so it never looks for asset files.
template <class T>
T* OverTile(engine::Engine& engine, const char* path, FieldController*& tile) {
  RegisterTemplates(engine);
  engine::SceneObject* o = engine.scene().Instantiate(path, {128, 0.5f, 128}, engine::Quaternion::Identity());
  T* ic = o ? o->GetComponent<T>() : nullptr;
  if (!ic) return nullptr;
  if (auto* body = o->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
  engine.Step(0.02f);
  tile = FieldTile(engine);
  ic->FC = tile;
  return ic;
}

void BM_PlanterTwelveRowWorkStep(benchmark::State& state) {
  engine::Engine engine;
  FieldController* tile = nullptr;
  auto* planter = OverTile<PlanterController>(engine, "Implements/Planter_12Row", tile);
  if (!planter) {
    state.SkipWithError("no 12-row planter");
    return;
  }
  planter->crop_type = static_cast<int>(CropType::corn);
  for (auto _ : state) {
    planter->storage = 1 << 30;
    planter->Plant();
    if (planter->storage == 1 << 30) state.SkipWithError("the planter sowed nothing");
    // Cultivated again outside the timing, so every step sows a bare strip as the first did.
    state.PauseTiming();
    for (const auto& t : planter->triggers) tile->FieldAction(FieldActionType::cultivate, CropType::none, *t);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(planter->storage);
}
BENCHMARK(BM_PlanterTwelveRowWorkStep)->Unit(benchmark::kMicrosecond);

void BM_SprayerTwentyFourMetreWorkStep(benchmark::State& state) {
  engine::Engine engine;
  FieldController* tile = nullptr;
  auto* sprayer = OverTile<SprayerController>(engine, "Implements/Sprayer_24m", tile);
  if (!sprayer) {
    state.SkipWithError("no 24 m sprayer");
    return;
  }
  for (auto _ : state) {
    sprayer->storage = 1 << 30;
    sprayer->Spray();
    if (sprayer->storage == 1 << 30) state.SkipWithError("the sprayer sprayed nothing");
    // The fertiliser cleared again outside the timing, so every step sprays fresh ground.
    state.PauseTiming();
    {
      const auto lock = tile->cells.LockForEdit();
      for (int x = 110; x <= 146; ++x)
        for (int z = 118; z <= 132; ++z) tile->cells.SetGrowthData(lock, x, z, FieldLayer::fertilized, 0);
    }
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sprayer->storage);
}
BENCHMARK(BM_SprayerTwentyFourMetreWorkStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
