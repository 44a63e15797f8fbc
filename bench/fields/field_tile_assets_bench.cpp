// Creating a tile's grids from its two assets: reading both files and checking them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "fields/field_tile_assets.h"
#include "fields/nrbf_grid.h"
#include "platform/storage/storage.h"

namespace game {
namespace {

// Times turning stored height and type grids back into tile assets, once from files and once from
// bytes in memory, so the gap between the two results is mostly the cost of file access. Both
// benchmarks encode the same synthetic tile before their loop and decode into a fresh object each
// time, so allocating the grids is part of the cost.
FieldTileAssets SampleTile() {
  FieldTileAssets t{HeightGrid(kTileCells, kTileCells), TypeGrid(kTileCells, kTileCells)};
  for (std::size_t k = 0; k < t.height.values.size(); ++k) {
    // Heights stay within 2000 to 3499 and types within 1 to 8: cell 41 gets 2000 + 1517 % 1500 =
    // 2017 and type 2.
    t.height.values[k] = static_cast<std::uint16_t>(2000 + (k * 37) % 1500);
    t.type.values[k] = static_cast<std::uint8_t>(1 + k % 8);
  }
  return t;
}

void BM_LoadFieldTileAssets(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "bench_field_tile_assets";
  const FieldTileAssets tile = SampleTile();
  // The two file names are the mask name given to the loader plus _height and _type.
  engine::storage::WriteFileAtomic(dir / "Terrain_1_1_Mask_height", WriteNrbfGrid(tile.height));
  engine::storage::WriteFileAtomic(dir / "Terrain_1_1_Mask_type", WriteNrbfGrid(tile.type));
  for (auto _ : state) {
    FieldTileAssets out;
    if (!LoadFieldTileAssets(dir, "Terrain_1_1_Mask", out)) state.SkipWithError("tile assets rejected");
    benchmark::DoNotOptimize(out.height.values.data());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFieldTileAssets)->Unit(benchmark::kMicrosecond);

// The same without the file reads: decoding and checking only.
void BM_ReadTileGrids(benchmark::State& state) {
  const FieldTileAssets tile = SampleTile();
  const auto height = WriteNrbfGrid(tile.height), type = WriteNrbfGrid(tile.type);
  for (auto _ : state) {
    FieldTileAssets out;
    const bool ok = ReadHeightGrid(height, "h", out.height) && ReadTypeGrid(type, "t", out.type);
    if (!ok) state.SkipWithError("tile grids rejected");
    benchmark::DoNotOptimize(out.type.values.data());
  }
  // Throughput counts the encoded bytes of both grids.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (height.size() + type.size()));
}
BENCHMARK(BM_ReadTileGrids)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
