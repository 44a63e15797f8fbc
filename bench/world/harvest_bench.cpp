// One harvesting tick of a combine's 9 m grain platform over ripe wheat: its three cutting
// volumes through the field action into the tank. Target: under 100 us on one core.
#include <benchmark/benchmark.h>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/header_carrier.h"
#include "vehicles/header_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/templates.h"

namespace game {
namespace {

// Times a direct Harvest call on a header over a strip of wheat that is made ripe again, with the
// clock paused, before each pass. The tank stands on the same object as the hitches, and the
// header is given those hitches as its vehicle and the tile as its field. The engine steps just
// once, during setup, so no physics step is in the measured time. The tank's storage carries over
// between passes, and its change during a pass is the proof that something was cut.
class BenchTank final : public engine::Component, public HeaderCarrier {
 public:
  CropType crop = CropType::none;
  int storage = 0;
  float moisture = 0, dirt = 0;
  CropType& tank_crop() override { return crop; }
  int& tank_storage() override { return storage; }
  // 1,073,741,824 units: nothing here empties the tank between passes, so it needs room for the
  // whole run's grain.
  int tank_capacity() const override { return 1 << 30; }
  float& tank_moisture() override { return moisture; }
  float& carrier_dirt() override { return dirt; }
  engine::Vector3 straw_output() const override { return {128, 0, 120}; }
  void ShowChaff() override {}
};

FieldController* WheatTile(engine::Engine& engine) {
  FieldTileAssets t{HeightGrid(kTileCells, kTileCells), TypeGrid(kTileCells, kTileCells, 2)};
  for (std::size_t k = 0; k < t.height.values.size(); ++k) t.height.values[k] = static_cast<std::uint16_t>(2000 + k % 700);
  auto* tile = engine.scene().CreateObject("FieldTile")->AddComponent<FieldController>();
  tile->is_purchased = true;
  tile->CreateCells(t);
  return tile;
}

void RipenWheat(FieldController& tile) {
  const auto lock = tile.cells.LockForEdit();
  // Both ends count, so 21 by 13 cells, 273 in all, are ripened under one lock.
  for (int x = 118; x <= 138; ++x)
    for (int z = 124; z <= 136; ++z) {
      tile.cells.SetFoliageType(lock, x, z, CropType::wheat);
      tile.cells.SetGrowthData(lock, x, z, FieldLayer::growth_stage, 3);
      tile.cells.SetGrowthData(lock, x, z, FieldLayer::yield, 100);
    }
}

void BM_GrainHeaderNineMetreHarvestTick(benchmark::State& state) {
  engine::Engine engine;
  RegisterTemplates(engine);
  engine::SceneObject* machine = engine.scene().CreateObject("Combine");
  auto* hitches = machine->AddComponent<VehicleHitches>();
  auto* tank = machine->AddComponent<BenchTank>();
  engine::SceneObject* o =
      engine.scene().Instantiate("Implements/Header_Grain_9m", {128, 0.5f, 128}, engine::Quaternion::Identity());
  auto* header = o ? o->GetComponent<HeaderController>() : nullptr;
  // SkipWithError does not leave the function, and the code below dereferences the header, hence
  // the return.
  if (!header) {
    state.SkipWithError("no 9 m grain header");
    return;
  }
  // Gravity does not move a kinematic body, so the header keeps its place during the step below.
  if (auto* body = o->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
  engine.Step(0.02f);
  FieldController* tile = WheatTile(engine);
  header->FC = tile;
  header->is_connected = true;
  header->connected_vehicle = hitches;
  for (auto _ : state) {
    state.PauseTiming();
    RipenWheat(*tile);
    tank->crop = CropType::wheat;
    const int before = tank->storage;
    state.ResumeTiming();
    header->Harvest();
    if (tank->storage == before) state.SkipWithError("the header cut nothing");
  }
  benchmark::DoNotOptimize(tank->storage);
}
BENCHMARK(BM_GrainHeaderNineMetreHarvestTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
