// --state's front loaders and buckets: per vehicle with a loader its commanded and actual arm and
// tool angles and its tool, per bucket its fill, tilt, speed and whether it scoops or dumps.
#include <nlohmann/json.hpp>

#include "app/implement_index.h"
#include "app/state.h"
#include "platform/core/scene_object.h"
#include "platform/physics/hinge_joint.h"
#include "vehicles/bucket_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/loader_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// Writes two arrays, `loaders` from the scene's vehicles and `buckets` from its implements, both
// present even when empty. Entries carry the index of their vehicle or implement because those
// without a loader or bucket are skipped. A joint that is missing gives null, which keeps it apart
// from a joint resting at 0.
nlohmann::json JointAngle(const engine::HingeJoint* joint) {
  return joint ? nlohmann::json(joint->angle()) : nlohmann::json();
}

const bool kLoaderState = RegisterStateWriter("loaders", [](const RunContext&, engine::Engine& engine,
                                                             nlohmann::json& state) {
  const auto vehicles = game::SceneVehicles(engine.scene());
  const auto implements = game::SceneImplements(engine.scene());
  nlohmann::json loaders = nlohmann::json::array();
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    // The argument makes the search take in inactive children, so a loader that is switched off is
    // still listed, with `fitted` false.
    const auto* lc = vehicles[i]->GetComponentInChildren<game::LoaderController>(true);
    if (!lc) continue;
    // The commanded angles come from the controller and the actual ones from the hinge joints, so
    // the two differ while the arms or the carrier are still moving.
    loaders.push_back({{"vehicle", i},
                       {"fitted", lc->object().active_in_hierarchy()},
                       {"loader_angle", lc->loader_angle},
                       {"bucket_angle", lc->bucket_angle},
                       {"arms_joint_angle", JointAngle(lc->loader_arms_joint.get())},
                       {"carrier_joint_angle", JointAngle(lc->bucket_attacher_joint.get())},
                       {"tool", ImplementIndex(implements, lc->connected_implement())}});
  }
  state["loaders"] = std::move(loaders);

  nlohmann::json buckets = nlohmann::json::array();
  for (std::size_t i = 0; i < implements.size(); ++i) {
    // The bucket is looked for on the implement's own object, not among its children as the loader
    // is.
    const auto* b = implements[i]->GetComponent<game::BucketController>();
    if (!b) continue;
    buckets.push_back({{"implement", i},
                       {"fill", b->bucket_fill},
                       {"size", b->bucket_size},
                       {"tilt", b->bucket_angle},
                       {"speed", b->bucket_speed},
                       {"moving_fwd", b->moving_fwd},
                       {"dumping", b->dumping},
                       {"particle_rate", b->particle_rate}});
  }
  state["buckets"] = std::move(buckets);
});

}  // namespace
}  // namespace app
