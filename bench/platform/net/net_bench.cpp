// Encoding and decoding one tick of observed states, and gzip of a field layer.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/net/gzip.h"
#include "platform/net/wire.h"

namespace engine {
namespace {

// Times the wire codec and gzip on fixed inputs prepared before each loop. TwentyViews feeds both
// codec benchmarks, and FieldLayer both gzip ones. The decoding and decompressing sides first
// produce their input with the matching encoder or compressor, outside the timing.
StateMessage TwentyViews() {
  StateMessage s{123.5, {}};
  for (int i = 0; i < 20; ++i) {
    ViewState v;
    // Views are dealt to actors 1 to 4 in turn, and adding i keeps the ids of one actor apart: i =
    // 1 and i = 5 both go to actor 2.
    v.view = FirstViewIdOf(1 + i % 4) + i;
    v.position = {100.0f + i, 25.5f, 300.0f - i};
    v.rotation = Quaternion::Euler(0, 18.0f * i, 0);
    v.has_body = i % 2 == 0;
    v.velocity = {1, 0, 2};
    v.angular_velocity = {0, 0.1f, 0};
    s.views.push_back(v);
  }
  return s;
}

void BM_EncodeStatesOf20Views(benchmark::State& st) {
  const Message m{TwentyViews()};
  for (auto _ : st) benchmark::DoNotOptimize(EncodeClientPacket(Route::Others, kNoActor, m));
}
BENCHMARK(BM_EncodeStatesOf20Views);

void BM_DecodeStatesOf20Views(benchmark::State& st) {
  const auto packet = EncodeServerPacket(2, Message{TwentyViews()});
  st.counters["bytes"] = static_cast<double>(packet.size());
  for (auto _ : st) benchmark::DoNotOptimize(DecodeServerPacket(packet));
}
BENCHMARK(BM_DecodeStatesOf20Views);

// One layer of a field tile: 256 x 256 16-bit cells in runs (argument 0), or with one cell in
// eight scattered (argument 1), a harder case than real layers.
std::vector<std::uint8_t> FieldLayer(bool scattered) {
  std::vector<std::uint8_t> b(131072);
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < b.size(); i += 2) {
    // A row is 256 cells or 512 bytes, so i / 512 is the row and the whole row shares a value: row
    // 3 holds 75, and row 40 starts again at 0. The noise adds at most 999 to 975, well within 16
    // bits.
    auto v = static_cast<std::uint16_t>((i / 512) % 40 * 25 + (scattered && rng() % 8 == 0 ? rng() % 1000 : 0));
    b[i] = static_cast<std::uint8_t>(v);
    b[i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  return b;
}

void BM_CompressFieldLayer(benchmark::State& st) {
  const auto raw = FieldLayer(st.range(0) != 0);
  for (auto _ : st) benchmark::DoNotOptimize(gzip::Compress(raw));
  // Compresses once more after the loop to report the packed size without timing it.
  st.counters["packed"] = static_cast<double>(gzip::Compress(raw).size());
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * raw.size()));
}
BENCHMARK(BM_CompressFieldLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecompressFieldLayer(benchmark::State& st) {
  const auto raw = FieldLayer(st.range(0) != 0);
  const auto packed = gzip::Compress(raw);
  for (auto _ : st) benchmark::DoNotOptimize(gzip::Decompress(packed, raw.size()));
  // Counts unpacked bytes, as the compression benchmark does, so the two rates compare directly.
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * raw.size()));
}
BENCHMARK(BM_DecompressFieldLayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
