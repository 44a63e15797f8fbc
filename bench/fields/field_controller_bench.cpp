// A field tile's own work: one field action of an implement's trigger, and creating a tile's cells
// from its assets.
#include <benchmark/benchmark.h>

#include "fields/field_controller.h"
#include "platform/core/engine.h"

namespace game {
namespace {

FieldTileAssets FieldEverywhere() {
  FieldTileAssets t{HeightGrid(kTileCells, kTileCells), TypeGrid(kTileCells, kTileCells, 2)};
  for (std::size_t k = 0; k < t.height.values.size(); ++k) t.height.values[k] = static_cast<std::uint16_t>(2000 + k % 700);
  return t;
}

// A 12 m wide, 2 m deep trigger (48 × 8 samples) sowing corn on a bare strip or cultivating a sown
// one, as a planter or a cultivator calls it once per work tick.
void BM_FieldActionTwelveMetreTrigger(benchmark::State& state) {
  engine::Engine engine;
  auto* tile = engine.scene().CreateObject("FieldTile")->AddComponent<FieldController>();
  tile->is_purchased = true;
  tile->can_plant_corn = true;
  tile->CreateCells(FieldEverywhere());
  const FieldTrigger trigger{{128, 0, 128}, {6, 1, 1}, 90};
  const auto action = static_cast<FieldActionType>(state.range(0));
  float total = 0;
  for (auto _ : state) {
    total += tile->FieldAction(action, CropType::corn, trigger).x;
    // Undo outside the timing so every call works a sown or bare strip as the first did.
    state.PauseTiming();
    tile->FieldAction(action == FieldActionType::plant ? FieldActionType::cultivate : FieldActionType::plant,
                      CropType::corn, trigger);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_FieldActionTwelveMetreTrigger)
    ->Arg(static_cast<int>(FieldActionType::plant))
    ->Arg(static_cast<int>(FieldActionType::cultivate))
    ->Unit(benchmark::kMicrosecond);

// Creating a tile's cells from its two grids (already read), with its colour buffers.
void BM_CreateTileCells(benchmark::State& state) {
  const FieldTileAssets assets = FieldEverywhere();
  engine::Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    auto* object = engine.scene().CreateObject("FieldTile");
    auto* tile = object->AddComponent<FieldController>();
    tile->start_crop = CropType::wheat;
    state.ResumeTiming();
    benchmark::DoNotOptimize(tile->CreateCells(assets));
    state.PauseTiming();
    engine.scene().DestroyImmediate(object);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateTileCells)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
