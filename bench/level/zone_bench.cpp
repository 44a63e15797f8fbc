// One frame of the zone culling with a camera circling the map: each group's, field mesh's and
// level-of-detail object's boxes tested, the groups' level switches stopped and started as the
// camera crosses their zones, and the 16 foliage decisions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "level/zone_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"

namespace {

// Times engine steps over a ZoneController whose groups, objects and field tiles are spread over a
// 1024 m map. The build gives each culled item its own pair of boxes, and the benchmark argument
// sets the number of groups while the tiles stay at 16. The camera moves before each step, so
// visibility keeps changing during the run.
constexpr float kFrame = 1.0f / 30;

// The two boxes are 200 high with centres 200 apart, so they stack without a gap. `reach` is half
// the width. The colliders are disabled but still carry the size and position.
engine::Transform& Boxes(engine::Scene& scene, const engine::Vector3& at, float reach) {
  engine::SceneObject* parent = scene.CreateObject("ZoneBoxes");
  for (const float y : {0.0f, 200.0f}) {
    engine::SceneObject* child = scene.CreateObject("ZoneBox", &parent->transform());
    child->transform().SetPosition(at + engine::Vector3(0, y, 0));
    auto* box = child->AddComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    box->SetSize({2 * reach, 200, 2 * reach});
  }
  return parent->transform();
}

void BM_ZoneFrame(benchmark::State& state) {
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine.scene().Build([&](engine::Scene& scene) {
    engine::SceneObject* eye = scene.CreateObject("Camera");
    eye->SetTag(std::string(engine::kMainCameraTag));
    camera = eye->AddComponent<engine::Camera>();
    auto* zones = scene.CreateObject("Zones")->AddComponent<game::ZoneController>();
    const int groups = static_cast<int>(state.range(0));
    for (int i = 0; i < groups; ++i) {
      // Multiplying by odd numbers modulo 1024 scatters the groups without repeats: group 11 lands
      // at x = 43, z = 183.
      const engine::Vector3 at(static_cast<float>((i * 97) % 1024), 20, static_cast<float>((i * 389) % 1024));
      engine::SceneObject* g = scene.CreateObject("Group");
      g->transform().SetPosition(at);
      auto* lod = g->AddComponent<engine::LodGroup>();
      for (const float d : {250.0f, 1500.0f})
        lod->levels.push_back({d, {scene.CreateObject("Shape", &g->transform())->AddComponent<engine::MeshRenderer>()}});
      // Each list and its box list grow together, so an item and its boxes share an index.
      zones->lodg.emplace_back(lod);
      zones->box_parent.emplace_back(Boxes(scene, at, 450));
      zones->LOSM.emplace_back(scene.CreateObject("Object")->AddComponent<engine::LodObject>());
      zones->box_parent_LOSM.emplace_back(Boxes(scene, at, 300));
    }
    for (int n = 0; n < 16; ++n) {
      // Centres of a 4 by 4 grid of 256 m tiles: n = 6 gives x = 640, z = 384.
      const engine::Vector3 at(256.0f * (n % 4) + 128, 20, 256.0f * (n / 4) + 128);
      zones->field_meshes.emplace_back(scene.CreateObject("Tile")->AddComponent<engine::MeshRenderer>());
      zones->field_box_parent.emplace_back(Boxes(scene, at, 640));
    }
  });
  float angle = 0;
  const auto move_camera = [&] {
    // A step of 0.01 rad on a 450 m circle moves the camera 4.5 m a frame, and a full turn takes
    // about 628 frames.
    angle += 0.01f;
    camera->transform().SetPosition({512 + 450 * std::cos(angle), 25, 512 + 450 * std::sin(angle)});
  };
  for (auto _ : state) {
    move_camera();
    engine.Step(kFrame);
  }
}
BENCHMARK(BM_ZoneFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
