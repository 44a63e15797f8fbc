// Writing and reading one field file: "is_purchased", five 256 x 256 layers of UInt16 and the
// 256 x 256 crop grid of enumeration values (about 0.9 MB). Target: under 5 ms each way.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/storage.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"

namespace {

enum class CropType : std::int32_t { None, Wheat, Corn, Soybeans };

constexpr int kSize = 256;
const char* const kLayers[] = {"growth_data_0", "growth_data_3", "growth_data_4", "growth_data_5", "growth_data_8"};

// A data folder of its own under `base`, made the engine's data folder while it lives.
class BenchFolder {
 public:
  explicit BenchFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "farm-bench-XXXXXX").string();
    ok_ = ::mkdtemp(pattern.data()) != nullptr;
    folder_ = pattern;
    previous_ = engine::storage::DataFolder();
    engine::storage::SetDataFolder(folder_);
  }
  ~BenchFolder() {
    engine::storage::SetDataFolder(previous_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path folder_, previous_;
  bool ok_ = false;
};

class FieldFile {
 public:
  FieldFile() : layer_(kSize, kSize), crops_(kSize, kSize) {
    for (int a = 0; a < kSize; ++a)
      for (int b = 0; b < kSize; ++b) {
        layer_.At(a, b) = static_cast<std::uint16_t>(a * 131 + b);
        crops_.At(a, b) = static_cast<CropType>((a / 16 + b / 16) % 4);
      }
  }
  void WriteRecords(game::TaggedFileWriter& w) const {
    w.Write("is_purchased", true);
    for (int i = 0; i < 2; ++i) w.Write(kLayers[i], layer_);
    w.Write(kLayers[2], layer_);
    w.Write("foliage_type", crops_);
    for (int i = 3; i < 5; ++i) w.Write(kLayers[i], layer_);
  }

 private:
  game::SaveGrid<std::uint16_t> layer_;
  game::SaveGrid<CropType> crops_;
};

FieldFile& Field() {
  static FieldFile field;
  return field;
}

// Encoding, merging over the previous file and the atomic replace, with its flushes to disk
// (argument 0: the temporary folder on disk) or in memory (argument 1: /dev/shm), which leaves the
// game's own work.
void BM_WriteFieldFile(benchmark::State& state) {
  BenchFolder folder(state.range(0) == 0 ? std::filesystem::temp_directory_path() : "/dev/shm");
  if (!folder.Ok()) state.SkipWithError("no folder");
  for (auto _ : state) {
    game::TaggedFileWriter w;
    w.Open("field_0.txt");
    Field().WriteRecords(w);
    if (!w.Commit()) state.SkipWithError("commit failed");
  }
  state.SetBytesProcessed(state.iterations() * 917532);
}
BENCHMARK(BM_WriteFieldFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Encoding alone: what the save routine spends on the main thread before the disk.
void BM_EncodeFieldFile(benchmark::State& state) {
  for (auto _ : state) {
    game::TaggedFileWriter w;
    w.OpenPath("unused");
    Field().WriteRecords(w);
    benchmark::DoNotOptimize(w.Records().data());
  }
}
BENCHMARK(BM_EncodeFieldFile)->Unit(benchmark::kMillisecond);

void BM_ReadFieldFile(benchmark::State& state) {
  BenchFolder folder(std::filesystem::temp_directory_path());
  {
    game::TaggedFileWriter w;
    w.Open("field_read.txt");
    Field().WriteRecords(w);
    if (!w.Commit()) state.SkipWithError("commit failed");
  }
  for (auto _ : state) {
    game::TaggedFileReader r;
    r.Open("field_read.txt");
    bool purchased = false;
    game::SaveGrid<std::uint16_t> layer;
    game::SaveGrid<CropType> crops;
    bool ok = r.HasTag("is_purchased") && r.Read("is_purchased", purchased);
    for (const char* tag : kLayers) ok = ok && r.HasTag(tag) && r.Read(tag, layer);
    ok = ok && r.HasTag("foliage_type") && r.Read("foliage_type", crops);
    if (!ok) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(crops.values.data());
  }
}
BENCHMARK(BM_ReadFieldFile)->Unit(benchmark::kMillisecond);

}  // namespace
