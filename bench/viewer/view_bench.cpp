// The window's cost of a frame of the whole farm with 20 machines: building the frame's draw list
// on the main thread (BM_BuildFrameDrawList, no graphics needed), and drawing it at 1280 × 720
// (BM_DrawWholeFarm, which needs an X display: run it under `xvfb-run` with
// LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer). Argument 0 draws the player's view from
// the home spot, 1 the farm seen from above its south-west corner.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level/level_controller.h"
#include "mapdata/farm_map.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/render/camera.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/window.h"
#include "viewer/farm_view.h"
#include "world/game_world.h"
#include "world/templates.h"
#include "world/vehicle_templates.h"

namespace game {
namespace {

// Hands out ids and keeps nothing: for timing the draw list alone.
class NoResources final : public engine::RenderResources {
 public:
  engine::MeshId AddMesh(const engine::TriangleMesh& m) override { return m.indices.empty() ? 0 : ++meshes_; }
  engine::TextureId AddTexture(int, int, std::span<const engine::Color32>) override { return ++textures_; }
  bool UpdateTexture(engine::TextureId, int, int, std::span<const engine::Color32>) override { return true; }

 private:
  engine::MeshId meshes_ = 0;
  engine::TextureId textures_ = 0;
};

// The game scene with its 16 field tiles and 20 machines spread over the home farm, a second of
// play after they were put down.
struct FarmWithMachines {
  std::filesystem::path data;
  engine::Engine engine;

  FarmWithMachines() {
    std::string pattern = (std::filesystem::temp_directory_path() / "farm-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) data = pattern;
    engine.SetDataFolder(data);
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1280, 720}));
    RegisterTemplates(engine);
    WorldSettings settings;
    settings.assets_folder = FARM_BUILD_ASSETS_DIR;
    engine.RegisterScene(kGameSceneName, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
    engine.LoadScene(kGameSceneName);
    engine.Step(1.0f / 30);
    const auto& machines = VehicleTemplates();
    for (int i = 0; i < 20; ++i) {
      const float x = static_cast<float>(kHomeSpotX) - 40 + 20.0f * static_cast<float>(i % 5);
      const float z = static_cast<float>(kHomeSpotZ) + 15 + 15.0f * static_cast<float>(i / 5);
      engine.scene().Instantiate(machines[static_cast<std::size_t>(i) % machines.size()].path, {x, 35, z},
                                 engine::Quaternion::Euler(0, 18.0f * static_cast<float>(i), 0));
    }
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 30);
  }
  ~FarmWithMachines() {
    std::error_code ec;
    if (!data.empty()) std::filesystem::remove_all(data, ec);
  }

  void Overview() {
    engine::Camera* camera = engine::Camera::main(engine.scene());
    if (!camera) return;
    camera->transform().SetPosition({-60, 320, -60});
    camera->transform().LookAt({512, 0, 512});
    camera->far_clip = 2000;
  }
};

void BM_BuildFrameDrawList(benchmark::State& state) {
  FarmWithMachines farm;
  FarmView view(BuildFarmScenery(TheFarmMap()));
  NoResources resources;
  view.Upload(resources);
  engine::DrawList list;
  for (auto _ : state) {
    view.BuildDrawList(farm.engine, 1280, 720, list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["overlay"] = static_cast<double>(list.overlay.size());  // the interface's rectangles
}
BENCHMARK(BM_BuildFrameDrawList)->Unit(benchmark::kMicrosecond);

void BM_DrawWholeFarm(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  engine::Window window;
  engine::GlRenderer renderer;
  std::string error;
  if (!window.Open({.title = "bench", .width = kWidth, .height = kHeight, .visible = false, .vsync = false}, error) ||
      !renderer.Init(error) || !renderer.UseOffscreenFrame(kWidth, kHeight, error)) {
    state.SkipWithError(("needs an X display with OpenGL 3.3 (xvfb-run): " + error).c_str());
    return;
  }
  FarmWithMachines farm;
  if (state.range(0) == 1) farm.Overview();
  FarmView view(BuildFarmScenery(TheFarmMap()));
  view.Upload(renderer);
  view.SyncFieldTextures(farm.engine.scene(), renderer);
  engine::DrawList list;
  view.BuildDrawList(farm.engine, kWidth, kHeight, list);
  for (auto _ : state) {
    renderer.Draw(list, kWidth, kHeight);
    renderer.Finish();
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_DrawWholeFarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace game
