// Engine::Step over many objects with one Update component each.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

// Times the engine's cost of reaching and calling many components: each Update is one
// multiplication and one addition, so little of the result is the component's own work.
class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * time().delta_time(); }
};

void BM_StepUpdateComponents(benchmark::State& state) {
  engine::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.scene().CreateObject("Spinner")->AddComponent<Spinner>();
  engine.Step(1.0f / 30);  // runs every Start
  for (auto _ : state) engine.Step(1.0f / 30);
  // One item is one Update call, so the rate reads as updates per second.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepUpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
