// A tile's worker passes: one growth pass, one texture pass, and a whole frame of 16 tiles whose
// growth and texture passes all start in it, waited for to their end.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "fields/field_controller.h"
#include "fields/field_texture.h"
#include "fields/growth_pass.h"
#include "platform/core/engine.h"

namespace game {
namespace {

using L = FieldLayer;

// A tile with every crop of the game in bands, each at its own stage, as a summer field holds them.
void FillMixedTile(FieldCells& cells) {
  constexpr CropType kBands[] = {CropType::none,     CropType::corn,  CropType::soybeans, CropType::wheat,
                                 CropType::barley,   CropType::hay,   CropType::grass,    CropType::hay_mound,
                                 CropType::harvested, CropType::straw_mound};
  const auto lock = cells.LockForEdit();
  for (int x = 0; x < kTileCells; ++x)
    for (int z = 0; z < kTileCells; ++z) {
      const CropType crop = kBands[(x / 8 + z / 32) % std::size(kBands)];
      cells.SetFoliageTypeUnchecked(lock, x, z, crop);
      cells.SetGrowthDataUnchecked(lock, x, z, L::growth_time, static_cast<std::uint16_t>((x * 131 + z * 17) % 30000));
      cells.SetGrowthDataUnchecked(lock, x, z, L::moisture, 40);
      cells.SetGrowthDataUnchecked(lock, x, z, L::ground_type, 2);
      cells.SetGrowthDataUnchecked(lock, x, z, L::yield, 100);
      cells.SetGrowthDataUnchecked(lock, x, z, L::fertilized, static_cast<std::uint16_t>(z % 11));
      cells.SetGrowthDataUnchecked(lock, x, z, L::angle, static_cast<std::uint16_t>((x % 72) * 5));
    }
}

// Arg 0: a pass between edges (growth and stages); 1: a pass that takes a day step (yield,
// melting, marks) as well.
void BM_GrowthPassOfATile(benchmark::State& state) {
  FieldCells cells;
  FillMixedTile(cells);
  SeasonInputs season{4, 1, 60, state.range(0) != 0, 0, 1};
  for (auto _ : state) benchmark::DoNotOptimize(RunGrowthPass(cells, season, {}));
}
BENCHMARK(BM_GrowthPassOfATile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TexturePassOfATile(benchmark::State& state) {
  FieldCells cells;
  FillMixedTile(cells);
  std::vector<engine::Color32> colors(FieldCells::kCellCount), new_colors(FieldCells::kCellCount);
  for (auto _ : state) {
    PaintFieldTexture(cells, 37, colors, new_colors);
    benchmark::DoNotOptimize(new_colors.data());
  }
}
BENCHMARK(BM_TexturePassOfATile)->Unit(benchmark::kMicrosecond);

class BenchHost : public engine::Component, public FieldHost {
 public:
  int month() const override { return 4; }
  int day() const override { return 1; }
  bool is_daytime() const override { return true; }
  int weather_type() const override { return 8; }
  float global_moisture() const override { return 60; }
  float growth_speed() const override { return 1; }
  bool playing_multiplayer() const override { return false; }
  void AddMessage(std::string_view, std::string_view, float) override {}
};

// The farm's 16 tiles (from the generated assets) with every tile's growth pass and, on the 14 with
// a field, its texture pass started in the frame (and the last frame's textures uploaded).
// Arg 0: the frame and the passes to their end; 1: the main thread's frame alone.
void BM_FrameWithSixteenTilesPassing(benchmark::State& state) {
  engine::Engine engine;
  engine.scene().CreateObject("LevelController")->AddComponent<BenchHost>();
  engine.scene().objects().front()->SetTag(std::string(kFieldHostTag));
  std::vector<FieldController*> tiles;
  for (int n = 0; n < kFieldTiles; ++n) {
    auto* object = engine.scene().CreateObject(fmt::format("FieldTile_{}", n));
    auto* tile = object->AddComponent<FieldController>();
    tile->mask_name = fmt::format("Terrain_{}_{}_Mask", n / kFieldTilesPerSide, n % kFieldTilesPerSide);
    tile->asset_dir = FARM_BUILD_FIELD_ASSETS_DIR;
    tile->map_offset = {static_cast<float>(kTileCells * (n / kFieldTilesPerSide)),
                        static_cast<float>(kTileCells * (n % kFieldTilesPerSide))};
    tile->start_crop = CropType::corn;
    tile->growth_speed_time = 1000;
    tile->update_timer_limit = 1;
    if (n != 3 && n != 5) {
      tile->texture2 = std::make_shared<engine::Texture2D>(kTileCells, kTileCells);
      object->AddComponent<engine::MeshRenderer>();
    } else {
      tile->no_field = true;
    }
    tiles.push_back(tile);
  }
  engine.Step(1.0f / 30);
  for (FieldController* t : tiles)
    if (!t->start_finished) {
      state.SkipWithError("the field tile assets are missing: build the field_assets target");
      return;
    }
  const bool main_thread_only = state.range(0) != 0;
  const auto wait_for_passes = [&] {
    for (FieldController* t : tiles)
      while (t->growth_pass_running() || t->texture_pass_running()) std::this_thread::yield();
  };
  for (auto _ : state) {
    for (FieldController* t : tiles) {
      t->grow_timer = static_cast<float>(t->growth_speed_time) + 1;  // both passes due now
      t->update_timer = 11;
    }
    engine.Step(1.0f / 30);
    if (main_thread_only) state.PauseTiming();
    wait_for_passes();
    if (main_thread_only) state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameWithSixteenTilesPassing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace game
