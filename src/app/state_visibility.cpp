// `farm run --state`: the main camera and what the level-of-detail manager and the resources hold,
// and what is drawn of each machine.
#include "app/state_visibility.h"

#include "app/state.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/lod_manager.h"
#include "platform/render/resources.h"
#include "visibility/dynamic_oc.h"
#include "visibility/lod_object_skinned_mesh_custom.h"
#include "visibility/tree_look.h"

namespace app {

// Writes its three keys straight into the caller's entry, replacing values already there. Without
// the level-of-detail part the level is null but the mesh list is an empty array.
void WriteVisibilityState(const engine::SceneObject& machine, nlohmann::json& entry) {
  const auto* lod = machine.GetComponent<game::LodObjectSkinnedMeshCustom>();
  entry["lod_level"] = lod ? nlohmann::json(lod->current_level()) : nlohmann::json();
  entry["lod_meshes_loaded"] = lod ? nlohmann::json(lod->isMeshrendererActive) : nlohmann::json::array();
  const auto* occlusion = machine.GetComponent<game::DynamicOC>();
  // The sense is turned round here: `currently_showing` true becomes `occluded` false.
  entry["occluded"] = occlusion ? nlohmann::json(!occlusion->currently_showing) : nlohmann::json();
}

namespace {

// Although registered under "visibility", this writer puts its keys at the top level of the state,
// so their names must not clash with those of other writers.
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
  // A subsystem that is absent is reported as 0, the same as one that holds nothing.
  state["lod_objects"] = lods ? lods->registered_count() : 0;
  state["meshes_loaded"] = resources ? resources->loaded_mesh_count() : 0;
  state["mesh_loads_pending"] = resources ? resources->pending_mesh_loads() : 0;

  // The scenery's tree groups: shown (`active`) while the camera is inside the group's `volume`.
  nlohmann::json groups = nlohmann::json::array();
  // The groups of all TreeLook components go into one flat array, and an entry does not say which
  // component it came from.
  for (const game::TreeLook* look : engine.scene().FindObjectsOfType<game::TreeLook>()) {
    // The index ties a group to its volume: `bounds` at i belongs to `tree_children` at i.
    for (std::size_t i = 0; i < look->tree_children.size(); ++i) {
      const engine::SceneObject* group = look->tree_children[i].get();
      if (!group) continue;
      // `active` is the group's own flag, and `trees` counts the children of its transform.
      nlohmann::json entry{{"name", group->name()},
                           {"active", group->active_self()},
                           {"trees", group->transform().children().size()}};
      // The size test guards a `bounds` list shorter than the group list. A missing volume and an
      // empty one both end as null.
      if (i < look->bounds.size() && !look->bounds[i].IsEmpty()) {
        const engine::Vector3 lo = look->bounds[i].Min(), hi = look->bounds[i].Max();
        entry["volume"] = {{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}};
      } else {
        entry["volume"] = nullptr;
      }
      groups.push_back(std::move(entry));
    }
  }
  state["tree_groups"] = std::move(groups);
});

}  // namespace
}  // namespace app
