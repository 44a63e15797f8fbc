// One repaint of the field map's overlay: a quadrant of four farmland tiles (262,144 pixels)
// coloured by each colouring into the one preallocated array. It runs every 2 s while the fields
// tab is open and at once after a button; target: 2 ms on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "ui/field_map_paint.h"

namespace {

using game::FieldLayer;

void BM_PaintFieldMapQuadrant(benchmark::State& state) {
  engine::Engine engine;
  std::array<const game::FieldController*, game::kFieldTiles> tiles{};
  for (int n = 0; n < game::kFieldTiles; ++n) {
    auto* t = engine.scene().CreateObject("Tile")->AddComponent<game::FieldController>();
    t->map_offset = {256.0f * static_cast<float>(n / 4), 256.0f * static_cast<float>(n % 4)};
    // Mostly farmland of mixed crops and growth, with grass strips between the fields.
    const auto lock = t->cells.LockForEdit();
    for (int x = 0; x < game::kTileCells; ++x)
      for (int z = 0; z < game::kTileCells; ++z) {
        const bool field = (x % 64) > 4;
        t->cells.SetGrowthData(lock, x, z, FieldLayer::ground_type, field ? 2 : 1);
        t->cells.SetFoliageType(lock, x, z, static_cast<game::CropType>(2 + (x / 64 + z / 64) % 5));
        const auto growth = static_cast<std::uint16_t>((x * 7 + z) % 1002);
        t->cells.SetGrowthData(lock, x, z, FieldLayer::growth_percentage, growth);
        t->cells.SetGrowthData(lock, x, z, FieldLayer::fertilized, static_cast<std::uint16_t>(z % 12));
        t->cells.SetGrowthData(lock, x, z, FieldLayer::moisture, static_cast<std::uint16_t>(10 + x % 40));
      }
    tiles[static_cast<std::size_t>(n)] = t;
  }
  std::vector<engine::Color32> colors(game::kFieldMapPixels);
  const int field_type = static_cast<int>(state.range(0));
  int quadrant = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::PaintFieldMap(quadrant, field_type, tiles, colors));
    benchmark::ClobberMemory();
    quadrant = (quadrant + 1) % game::kFieldMapQuadrants;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(game::kFieldMapPixels));
}
BENCHMARK(BM_PaintFieldMapQuadrant)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
