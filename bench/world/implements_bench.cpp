// One fixed step of tractors towing implements on the terrain, with the frame's implement rules
// (wheel crop damage, mass, jack, wheel physics), hydraulics and joint care: 20 tractors (ten
// large ones with a grain cart on the drawbar, ten mid ones with a cultivator on the lift), and
// ten large tractors each towing a full grain cart with the trailer's own rules.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fields/crop_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/trailer_controller.h"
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

// A hilly terrain with `count` tractors, each with its implement hitched and rolling: even ones
// a large tractor and `even_implement`, odd ones a mid tractor and `odd_implement`.
struct TowingRig {
  engine::Engine engine;
  std::vector<VehicleParent*> tractors;
  std::vector<ImplementController*> implements;

  TowingRig(int count, const char* even_implement, const char* odd_implement, bool loaded) {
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

    for (int i = 0; i < count; ++i) {
      const bool even = i % 2 == 0;
      const engine::Vector3 at{float(100 + (i % 5) * 60), 26, float(100 + (i / 5) * 60)};
      engine::SceneObject* t = engine.scene().Instantiate(even ? "Vehicles/Tractor_Large_4WD" : "Vehicles/Tractor_Mid_2WD",
                                                          at, engine::Quaternion::Identity());
      tractors.push_back(t->GetComponent<VehicleParent>());
      engine::SceneObject* o = engine.scene().Instantiate(even ? even_implement : odd_implement,
                                                          at + engine::Vector3(0, 0, -8), engine::Quaternion::Identity());
      ImplementController* ic = o->GetComponent<ImplementController>();
      if (loaded) {
        ic->storage = ic->max_storage;
        ic->crop_type = static_cast<int>(CropType::corn);
      }
      implements.push_back(ic);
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
    for (int i = 0; i < 150; ++i) {  // hitched, and rolling
      Drive();
      engine.Step(engine::Time::kDefaultFixedDeltaTime);
    }
  }
  void Drive() {
    for (VehicleParent* vp : tractors) {
      vp->SetAccel(0.8f);
      vp->SetSteer(0.3f);
    }
  }
  int Hitched() const {
    int n = 0;
    for (const ImplementController* ic : implements) n += ic->is_connected ? 1 : 0;
    return n;
  }
};

void BM_StepTwentyTractorsTowing(benchmark::State& state) {
  TowingRig rig(20, "Implements/Grain_Cart", "Implements/Cultivator_3pt", false);
  if (rig.Hitched() != 20) state.SkipWithError("not every implement is hitched");
  for (auto _ : state) {
    rig.Drive();
    rig.engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
}
BENCHMARK(BM_StepTwentyTractorsTowing)->Unit(benchmark::kMicrosecond);

// Target: under 1 ms on one core.
void BM_StepTenLoadedTrailers(benchmark::State& state) {
  TowingRig rig(10, "Implements/Grain_Cart", "Implements/Grain_Cart", true);
  if (rig.Hitched() != 10) state.SkipWithError("not every trailer is hitched");
  for (const ImplementController* ic : rig.implements)
    if (!dynamic_cast<const TrailerController*>(ic) || ic->storage != ic->max_storage)
      state.SkipWithError("a cart is no trailer or lost its load");
  for (auto _ : state) {
    rig.Drive();
    rig.engine.Step(engine::Time::kDefaultFixedDeltaTime);
  }
}
BENCHMARK(BM_StepTenLoadedTrailers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
