// One fixed step of 20 machines driving on the terrain: the body, assist, engine, transmission,
// steering, suspensions and wheels of each (with their ground casts), then the physics step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_templates.h"

namespace game {
namespace {

void BM_StepTwentyDrivingMachines(benchmark::State& state) {
  engine::Engine engine;
  RegisterVehicleTemplates(engine);
  auto field = std::make_shared<engine::HeightFieldData>();
  field->columns = field->rows = 257;
  field->size_x = field->size_z = 1024;
  for (int z = 0; z < 257; ++z)
    for (int x = 0; x < 257; ++x) field->heights.push_back(20 + 1.5f * std::sin(x * 0.05f) + std::cos(z * 0.07f));
  engine::SceneObject* ground = engine.scene().CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  ground->AddComponent<engine::Terrain>()->SetData(field);
  ground->AddComponent<engine::TerrainCollider>();

  std::vector<VehicleParent*> machines;
  const auto& table = VehicleTemplates();
  for (int i = 0; i < 20; ++i) {
    const engine::Vector3 at{float(100 + (i % 5) * 40), 25, float(100 + (i / 5) * 40)};
    engine::SceneObject* o =
        engine.scene().Instantiate(table[i % table.size()].path, at, engine::Quaternion::Euler(0, 10.0f * i, 0));
    machines.push_back(o->GetComponent<VehicleParent>());
  }
  auto drive = [&] {
    for (VehicleParent* vp : machines) {
      vp->SetAccel(0.8f);
      vp->SetSteer(0.3f);
    }
  };
  for (int i = 0; i < 100; ++i) {  // settle and get rolling
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
  for (auto _ : state) {
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
}
BENCHMARK(BM_StepTwentyDrivingMachines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
