// One fixed step of 20 machines driving on the terrain.
// Arg 0, the driving physics alone (what the raycast vehicle bench does): the machines are built
// from the templates' definitions without the game's parts, so each step runs the body, assist,
// engine, transmission, steering, suspensions and wheels of each (with their ground casts), then
// the physics step.
// Arg 1, the whole templates: the same step with each machine's controller, visibility, hitches,
// network view and work lights on it, as the game spawns them (without a level, so the controllers'
// rules that need one stay idle; BM_FrameOfTwentyMachinesWithControllers runs those).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "measured_loop.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "vehicles/vehicle_definition.h"
#include "vehicles/vehicle_parent.h"
#include "world/templates.h"
#include "world/vehicle_templates.h"

namespace game {
namespace {

void BM_StepTwentyDrivingMachines(benchmark::State& state) {
  const bool whole_templates = state.range(0) != 0;
  engine::Engine engine;
  RegisterTemplates(engine);  // as the game does: its layers named, the loading volumes meeting only each other
  const auto& table = VehicleTemplates();
  for (const VehicleTemplate& t : table)
    engine.templates().Register("Bench/Physics/" + t.path,
                                [def = t.definition](engine::Scene& scene) { return BuildVehicle(scene, def); });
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
  std::vector<engine::Vector3> homes;
  for (int i = 0; i < 20; ++i) {
    const engine::Vector3 at{float(100 + (i % 5) * 40), 25, float(100 + (i / 5) * 40)};
    const std::string& path = table[i % table.size()].path;
    engine::SceneObject* o = engine.scene().Instantiate(whole_templates ? path : "Bench/Physics/" + path, at,
                                                        engine::Quaternion::Euler(0, 10.0f * i, 0));
    if (!o) {
      state.SkipWithError("a machine failed to spawn");
      return;
    }
    machines.push_back(o->GetComponent<VehicleParent>());
    homes.push_back(at);
  }
  // Circles at full lock and up to 12 km/h, so that every machine stays on its own patch of ground
  // as the raycast cars do (faster or wider, they drift into each other and the step solves their
  // crashes). The circles creep over the slopes: a machine more than 8 m from where it started,
  // with that point on the side it does not turn to, steers the other way until it turns back.
  std::vector<float> turns(machines.size(), 0.0f);  // +1 turning right, -1 left (rear-steered), 0 unknown
  auto drive = [&] {
    for (std::size_t i = 0; i < machines.size(); ++i) {
      VehicleParent* vp = machines[i];
      const engine::Vector3 home = vp->transform().InverseTransformPoint(homes[i]);
      const bool crept = home.x * home.x + home.z * home.z > 8 * 8 && home.x * turns[i] < 0;
      vp->SetAccel(vp->velMag * 3.6f < 12 ? 0.8f : 0.0f);
      vp->SetSteer(crept ? -1.0f : 1.0f);
    }
  };
  for (int i = 0; i < 200; ++i) {  // settle and get rolling
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
  for (std::size_t i = 0; i < machines.size(); ++i) turns[i] = machines[i]->localAngularVel.y > 0 ? 1.0f : -1.0f;
  bench::BeginMeasuredLoop();
  for (auto _ : state) {
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
  bench::EndMeasuredLoop();
  int grounded = 0, strayed = 0;
  for (std::size_t i = 0; i < machines.size(); ++i) {
    grounded += machines[i]->groundedWheels;
    const engine::Vector3 d = machines[i]->transform().position() - homes[i];
    strayed += d.x * d.x + d.z * d.z > 25 * 25;
  }
  if (grounded != 80) state.SkipWithError("not every wheel is on the ground");
  if (strayed > 0) state.SkipWithError("a machine left its patch of ground");
  state.counters["grounded_wheels"] = grounded;
}
BENCHMARK(BM_StepTwentyDrivingMachines)->ArgName("whole_templates")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
