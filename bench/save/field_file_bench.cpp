// Writing and reading one field file: "is_purchased", five 256 x 256 layers of UInt16 and the
// 256 x 256 crop grid of enumeration values (about 0.9 MB). Target: under 5 ms each way, and within
// twice the raw figures measured beside them (BM_Raw...: the same bytes through fwrite, fsync and
// rename, or one fread). `faults` counts first-touch page faults per iteration.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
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

// The field file's bytes as the writer stores them, for the raw baselines.
const std::vector<std::uint8_t>& FieldBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    game::TaggedFileWriter w;
    w.OpenPath("unused");
    Field().WriteRecords(w);
    return std::vector<std::uint8_t>(w.Records().begin(), w.Records().end());
  }();
  return bytes;
}

long MinorFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Reports the page faults taken between construction and the end of the benchmark loop.
class FaultCounter {
 public:
  explicit FaultCounter(benchmark::State& state) : state_(state), start_(MinorFaults()) {}
  ~FaultCounter() {
    state_.counters["faults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - start_), benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  long start_;
};

std::filesystem::path FolderOf(std::int64_t arg) {
  return arg == 0 ? std::filesystem::temp_directory_path() : std::filesystem::path("/dev/shm");
}

// Encoding, merging over the previous file and the atomic replace, with its flushes to disk
// (argument 0: the temporary folder on disk) or in memory (argument 1: /dev/shm), which leaves the
// game's own work.
void BM_WriteFieldFile(benchmark::State& state) {
  BenchFolder folder(FolderOf(state.range(0)));
  if (!folder.Ok()) state.SkipWithError("no folder");
  FaultCounter faults(state);
  for (auto _ : state) {
    game::TaggedFileWriter w;
    w.Open("field_0.txt");
    Field().WriteRecords(w);
    if (!w.Commit()) state.SkipWithError("commit failed");
  }
  state.SetBytesProcessed(state.iterations() * 917532);
}
BENCHMARK(BM_WriteFieldFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The least a safe replace of those bytes costs: fwrite to a temporary file, fsync, rename.
void BM_RawWriteFieldFile(benchmark::State& state) {
  BenchFolder folder(FolderOf(state.range(0)));
  if (!folder.Ok()) state.SkipWithError("no folder");
  const auto& bytes = FieldBytes();
  const auto target = engine::storage::PathOf("field_0.txt");
  const auto temp = engine::storage::PathOf("field_0.txt.tmp");
  FaultCounter faults(state);
  for (auto _ : state) {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                    ::fsync(::fileno(f)) == 0;
    if (f) std::fclose(f);
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) state.SkipWithError("raw write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteFieldFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
  FaultCounter faults(state);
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

// One fread of the whole file into a buffer of its size.
void BM_RawReadFieldFile(benchmark::State& state) {
  BenchFolder folder(std::filesystem::temp_directory_path());
  const auto path = engine::storage::PathOf("field_read.txt");
  if (!engine::storage::WriteFileAtomic(path, FieldBytes())) state.SkipWithError("write failed");
  FaultCounter faults(state);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
      state.SkipWithError("open failed");
      break;
    }
    std::fseek(f, 0, SEEK_END);
    const auto size = static_cast<std::size_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    if (std::fread(buffer.get(), 1, size, f) != size) state.SkipWithError("read failed");
    std::fclose(f);
    benchmark::DoNotOptimize(buffer.get());
  }
}
BENCHMARK(BM_RawReadFieldFile)->Unit(benchmark::kMillisecond);

}  // namespace
