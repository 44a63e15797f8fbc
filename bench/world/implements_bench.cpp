// One fixed step of 20 tractors each towing an implement on the terrain: ten large tractors with
// a grain cart on the drawbar, ten mid tractors with a cultivator on the lift, with the frame's
// implement rules (wheel crop damage, mass, jack, wheel physics), hydraulics and joint care.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/templates.h"

namespace game {
namespace {

// The level's implements and a player who drives.
class BenchHost final : public engine::Component, public ImplementHost {
 public:
  std::vector<engine::Ref<engine::SceneObject>> list;
  const std::vector<engine::Ref<engine::SceneObject>>& implements() const override { return list; }
  void AddImplement(engine::SceneObject& o) override { list.emplace_back(o); }
  void RemoveImplement(const engine::SceneObject&) override {}
  FieldController* FieldTileAt(const engine::Vector3&) const override { return nullptr; }
  bool playing_multiplayer() const override { return false; }
  bool is_driving() const override { return false; }
  const engine::SceneObject* driven_vehicle() const override { return nullptr; }
  engine::Vector3 player_position() const override { return {}; }
  engine::Vector3 camera_position() const override { return {}; }
  bool ResetEquipmentHome(engine::SceneObject&) override { return false; }
  engine::NetworkView* multiplayer_view() const override { return nullptr; }
};

void BM_StepTwentyTractorsTowing(benchmark::State& state) {
  engine::Engine engine;
  RegisterTemplates(engine);
  auto field = std::make_shared<engine::HeightFieldData>();
  field->columns = field->rows = 257;
  field->size_x = field->size_z = 1024;
  for (int z = 0; z < 257; ++z)
    for (int x = 0; x < 257; ++x) field->heights.push_back(20 + 1.5f * std::sin(x * 0.05f) + std::cos(z * 0.07f));
  engine::SceneObject* ground = engine.scene().CreateObject("Terrain");
  ground->SetLayer(engine::kGroundLayer);
  ground->AddComponent<engine::Terrain>()->SetData(field);
  ground->AddComponent<engine::TerrainCollider>();
  engine::SceneObject* level = engine.scene().CreateObject("LevelController");
  level->SetTag("LevelController");
  auto* host = level->AddComponent<BenchHost>();
  engine.Step(engine::Time::kDefaultFixedDeltaTime);

  std::vector<VehicleParent*> tractors;
  std::vector<ImplementController*> implements;
  for (int i = 0; i < 20; ++i) {
    const bool cart = i % 2 == 0;
    const engine::Vector3 at{float(100 + (i % 5) * 60), 26, float(100 + (i / 5) * 60)};
    engine::SceneObject* t = engine.scene().Instantiate(cart ? "Vehicles/Tractor_Large_4WD" : "Vehicles/Tractor_Mid_2WD",
                                                        at, engine::Quaternion::Identity());
    tractors.push_back(t->GetComponent<VehicleParent>());
    engine::SceneObject* o = engine.scene().Instantiate(cart ? "Implements/Grain_Cart" : "Implements/Cultivator_3pt",
                                                        at + engine::Vector3(0, 0, -8), engine::Quaternion::Identity());
    implements.push_back(o->GetComponent<ImplementController>());
    host->AddImplement(*o);
  }
  for (int i = 0; i < 100; ++i) engine.Step(engine::Time::kDefaultFixedDeltaTime);  // settle
  for (std::size_t i = 0; i < tractors.size(); ++i) {
    VehicleHitches* hitches = tractors[i]->GetComponent<VehicleHitches>();
    ImplementController* ic = implements[i];
    const engine::Transform& h = *hitches->hitches[static_cast<std::size_t>(hitches->HitchFor(ic->hitch_type))];
    const engine::Vector3 gap = h.position() - ic->hitch->position();
    ic->transform().SetPosition(ic->transform().position() + engine::Vector3(gap.x, 0.2f, gap.z));
    hitches->ConnectImplement(*ic, false);
  }
  auto drive = [&] {
    for (VehicleParent* vp : tractors) {
      vp->SetAccel(0.8f);
      vp->SetSteer(0.3f);
    }
  };
  for (int i = 0; i < 150; ++i) {  // hitched, and rolling
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
  int hitched = 0;
  for (ImplementController* ic : implements) hitched += ic->is_connected ? 1 : 0;
  if (hitched != 20) state.SkipWithError("not every implement is hitched");
  for (auto _ : state) {
    drive();
    engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
}
BENCHMARK(BM_StepTwentyTractorsTowing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
