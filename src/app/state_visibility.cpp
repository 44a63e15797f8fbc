// `farm run --state`: the main camera and what the level-of-detail manager and the resources hold.
#include "app/state.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/lod_manager.h"
#include "platform/render/resources.h"

namespace app {
namespace {

const bool kVisibilityState = RegisterStateWriter("visibility", [](const RunContext&, engine::Engine& engine,
                                                                   nlohmann::json& state) {
  if (const engine::Camera* camera = engine::Camera::main(engine.scene())) {
    const engine::Vector3 p = camera->position(), f = camera->transform().forward();
    state["camera"] = {{"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
  } else {
    state["camera"] = nullptr;
  }
  const auto* lods = engine.GetSubsystem<engine::LodManager>();
  const auto* resources = engine.GetSubsystem<engine::Resources>();
  state["lod_objects"] = lods ? lods->registered_count() : 0;
  state["meshes_loaded"] = resources ? resources->loaded_mesh_count() : 0;
  state["mesh_loads_pending"] = resources ? resources->pending_mesh_loads() : 0;
});

}  // namespace
}  // namespace app
