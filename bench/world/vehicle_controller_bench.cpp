// One frame of 20 machines driving with their controllers: the controllers' rules (fuel, wear,
// lights, crop damage through the field tiles, the mud model over every wheel) and the machines'
// physics, on 16 field tiles of wet farmland. Target: under 1.5 ms on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/virtual_input.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_templates.h"

namespace game {
namespace {

// The level as the machines read it: summer, wet ground, midday, the player in machine 0.
class BenchLevel final : public engine::Component, public VehicleHost {
 public:
  // Slot n holds the tile with number n, filled in the setup loop below.
  std::array<engine::Ref<FieldController>, 16> tiles;
  engine::Ref<VehicleController> current;

  // There is no range check: n must be 0 to 15.
  FieldController* FieldTile(int n) const override { return tiles[static_cast<std::size_t>(n)].get(); }
  // Fixed answers keep the conditions the same from one frame to the next, so the timed frames
  // stay comparable.
  float hour() const override { return 12; }
  bool is_winter() const override { return false; }
  float global_moisture() const override { return 70; }
  bool easy_mud() const override { return false; }
  bool highrange() const override { return false; }
  bool playing_multiplayer() const override { return false; }
  bool is_driving() const override { return true; }
  VehicleController* current_vehicle() const override { return current.get(); }
  engine::Transform* player() const override { return nullptr; }
  engine::SceneObject* tow_rope_end(int) const override { return nullptr; }
  void ResetEquipmentHome(VehicleController&) override {}
  void ShowCrossPromotion() override {}
};

// Lays out the terrain, level, tiles and machines, lets them settle, then times the drive inputs
// together with one fixed step. Machine 0 is the player's and gets its input from the virtual
// axes; the other 19 are set directly before each step.
void BM_FrameOfTwentyMachinesWithControllers(benchmark::State& state) {
  // Declared before the engine, so it is destroyed after it and is still there while the engine
  // shuts down.
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  RegisterVehicleTemplates(engine);
  auto field = std::make_shared<engine::HeightFieldData>();
  // 257 samples a side make 256 gaps, so over 1024 they lie 4 apart.
  field->columns = field->rows = 257;
  field->size_x = field->size_z = 1024;
  // Samples go in row by row, x fastest. The two waves keep each height between 17.5 and 22.5, so
  // machines placed at 25 start above the ground everywhere.
  for (int z = 0; z < 257; ++z)
    for (int x = 0; x < 257; ++x) field->heights.push_back(20 + 1.5f * std::sin(x * 0.05f) + std::cos(z * 0.07f));
  engine::SceneObject* ground = engine.scene().CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  ground->AddComponent<engine::Terrain>()->SetData(field);
  ground->AddComponent<engine::TerrainCollider>();

  engine::SceneObject* lc = engine.scene().CreateObject("LevelController");
  lc->SetTag("LevelController");
  auto* level = lc->AddComponent<BenchLevel>();
  std::vector<FieldController*> tiles;
  for (int n = 0; n < 16; ++n) {
    auto* tile = engine.scene().CreateObject("FieldTile")->AddComponent<FieldController>();
    // Four by four tiles at steps of 256 match the terrain's side of 1024; tile 6, for example,
    // gets the offset (256, 512).
    tile->map_offset = {256.0f * static_cast<float>(n / 4), 256.0f * static_cast<float>(n % 4)};
    tile->growth_speed_time = 1 << 30;
    level->tiles[static_cast<std::size_t>(n)] = tile;
    tiles.push_back(tile);
  }
  engine.Step(engine::Time::kDefaultFixedDeltaTime);
  const FieldTileAssets farmland{HeightGrid(256, 256, 2000), TypeGrid(256, 256, 2)};
  for (FieldController* tile : tiles) tile->CreateCells(farmland);

  std::vector<VehicleController*> machines;
  const auto& table = VehicleTemplates();
  for (int i = 0; i < 20; ++i) {
    // Rows of five, 40 apart: machine 7 starts at x 180, z 140.
    const engine::Vector3 at{float(100 + (i % 5) * 40), 25, float(100 + (i / 5) * 40)};
    engine::SceneObject* o =
        engine.scene().Instantiate(table[i % table.size()].path, at, engine::Quaternion::Euler(0, 10.0f * i, 0));
    auto* vc = o->GetComponent<VehicleController>();
    vc->held_inputs = i > 0;  // the rest drive as the console's holds do
    machines.push_back(vc);
  }
  // The machine's own flag and the level's current vehicle must name the same machine, since both
  // tell who is driven.
  machines.front()->is_driving = true;
  level->current = machines.front();
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);
  // Set once, before the loops, with the same throttle and steering values that the other machines
  // get from the lambda below.
  input.SetAxis(engine::axis::kThrottle, 0.8f);
  input.SetAxis(engine::axis::kSteering, 0.3f);
  // Starts at 1 to leave the player's machine to the axes. The first call comes before any step
  // has followed the spawning, so VP must already be set when Instantiate returns.
  auto drive = [&] {
    for (std::size_t i = 1; i < machines.size(); ++i) {
      VehicleParent* vp = machines[i]->VP.get();
      vp->SetAccel(0.8f);
      vp->SetSteer(0.3f);
    }
  };
  // The drop to the ground and the first pull away happen here, outside the measured time.
  for (int i = 0; i < 100; ++i) {  // settle and get rolling
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
  for (auto _ : state) {
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
}
BENCHMARK(BM_FrameOfTwentyMachinesWithControllers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
