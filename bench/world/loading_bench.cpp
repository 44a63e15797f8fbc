// One physics step (and its frame) of ten machines in loading volumes: five combines unloading
// through their augers into five grain carts, whose spouts stand in the grain platform's intake,
// with loads that never run out; the volumes on the game's "LoadingTriggers" layer. Target: under
// 200 us on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "farm/grain_platform.h"
#include "farm/grain_triggers.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "world/farm_loading_triggers.h"

namespace game {
namespace {

// Builds five separate chains of combine, cart and intake, then times the engine steps that pass
// corn along them. The links of a chain are not wired to each other: they meet through overlapping
// trigger boxes, each tied to its own machine or to the platform. All five intakes feed one
// platform, so its corn total is shared, and a rise in it shows that at least one chain delivered.
constexpr int kPairs = 5;
// 2 to the 30th fits a 32-bit int and leaves nearly as much again before it overflows.
constexpr int kEndless = 1 << 30;

engine::SceneObject* Body(engine::Scene& scene, const std::string& name, const engine::Vector3& at) {
  engine::SceneObject* o = scene.CreateObject(name);
  o->transform().SetPosition(at);
  // Kinematic, so gravity does not pull the machines out of the overlaps laid out below.
  o->AddComponent<engine::RigidBody>()->SetKinematic(true);
  o->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 2, 5});
  return o;
}

// The box is a child of the machine, so `local` is relative to it, and as a trigger it reports
// overlaps without pushing. The result has no owner yet: the caller sets VC or IC.
GrainTriggers* Volume(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                      const engine::Vector3& local, const engine::Vector3& size) {
  engine::SceneObject* o = scene.CreateObject(name, &parent);
  o->transform().SetLocalPosition(local);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return o->AddComponent<GrainTriggers>();
}

void BM_TenMachinesInLoadingVolumesOneStep(benchmark::State& state) {
  engine::Engine engine;
  NameLoadingTriggersLayer(engine);
  engine::Scene& scene = engine.scene();
  auto* platform = scene.CreateObject("GrainPlatform")->AddComponent<GrainPlatform>();
  std::vector<ImplementController*> carts;
  std::vector<VehicleController*> combines;
  for (int i = 0; i < kPairs; ++i) {
    // A chain reaches from x - 9 to x + 1.25, so at 40 apart neighbours cannot overlap.
    const float x = 40.0f * static_cast<float>(i);
    engine::SceneObject* combine = Body(scene, "Combine", {x, 2, 0});
    auto* vc = combine->AddComponent<VehicleController>();
    vc->crop_type = CropType::corn;
    vc->max_storage = vc->storage = kEndless;
    // In world space this box spans y 1 to 5 at x - 6, and the cart's top volume spans y 2 to 3
    // there, so the two overlap.
    GrainTriggers* auger = Volume(scene, combine->transform(), "AugerSpout", {-6, 1, 0}, {2.5f, 4, 2.5f});
    auger->VC = vc;
    auger->unloads_grain = true;
    GrainTriggers* detect = Volume(scene, combine->transform(), "DetectTrailer", {-5.5f, 0, 0}, {7, 5, 12});
    detect->VC = vc;
    detect->is_combine_detect_trailer_trigger = true;
    combines.push_back(vc);

    engine::SceneObject* cart = Body(scene, "Grain_Cart", {x - 6, 1, 0});
    auto* ic = cart->AddComponent<ImplementController>();
    ic->crop_type = static_cast<int>(CropType::corn);
    ic->max_storage = kEndless;
    // Half full, so the cart has both room for the combine's corn and corn to give to the intake.
    ic->storage = kEndless / 2;
    Volume(scene, cart->transform(), "LoadTop", {0, 1.5f, 0}, {2.6f, 1, 4.6f})->IC = ic;
    // Spans y -0.2 to 0.6 in world space, inside the intake's -1 to 1.
    GrainTriggers* spout = Volume(scene, cart->transform(), "LoadSpout", {0, -0.8f, 0}, {1.4f, 0.8f, 3});
    spout->IC = ic;
    spout->unloads_grain = true;
    carts.push_back(ic);

    engine::SceneObject* intake = scene.CreateObject("GrainPlatformIntake");
    intake->transform().SetPosition({x - 6, 0, 0});
    auto* box = intake->AddComponent<engine::BoxCollider>();
    box->SetSize({5, 2, 9});
    box->SetTrigger(true);
    intake->AddComponent<GrainTriggers>()->GP = platform;
  }
  engine.Step(0.02f);  // overlaps found: the next steps give
  for (auto _ : state) {
    const int before = platform->storage_corn;
    engine.Step(0.02f);
    if (platform->storage_corn == before) state.SkipWithError("nothing reached the platform");
  }
  benchmark::DoNotOptimize(platform->storage_corn);
  benchmark::DoNotOptimize(combines.front()->storage);
}
BENCHMARK(BM_TenMachinesInLoadingVolumesOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
