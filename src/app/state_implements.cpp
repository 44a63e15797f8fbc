// `farm run --state`: every implement with its template, pose, hitch, what it hangs on, its
// hydraulics' state, its load and its options, and its level of detail and occlusion.
#include <algorithm>
#include <string>

#include "app/implement_index.h"
#include "app/state.h"
#include "app/state_visibility.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/equipment_options.h"
#include "vehicles/hydraulic_implement.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// Turns each implement of the scene into one JSON object and stores them as an array under
// `implements`. The vehicle and implement lists are fetched once and handed to the function that
// describes a single implement, which looks up there the indices of whatever it is coupled to.
// Optional parts such as the options, the hitch and the body are checked before use and replaced
// by null, zero, false or a fallback name, so the keys set here are present for each implement.
nlohmann::json Point(const engine::Vector3& p) { return {p.x, p.y, p.z}; }

nlohmann::json ImplementState(const game::ImplementController& ic, const std::vector<game::VehicleParent*>& vehicles,
                              const std::vector<game::ImplementController*>& implements) {
  nlohmann::json v;
  const auto* eo = ic.EO.get();
  // Without equipment options the template is made from the object's name: an object named "Plow"
  // gives "Implements/Plow".
  v["template"] = eo ? eo->EquipmentTag : "Implements/" + ic.object().name();
  v["uid"] = ic.UID;
  v["position"] = Point(ic.transform().position());
  v["heading"] = ic.transform().euler_angles().y;
  v["hitch_type"] = game::HitchTypeName(ic.hitch_type);
  v["hitch_point"] = ic.hitch ? Point(ic.hitch->position()) : nlohmann::json();
  // Stays null unless the coupled vehicle is found in the list, so index 0 cannot be mistaken for
  // "not hitched".
  nlohmann::json to;
  if (const game::VehicleHitches* h = ic.connected_vehicle.get()) {
    const auto it = std::find_if(vehicles.begin(), vehicles.end(), [&](const game::VehicleParent* vp) {
      // The hitch and the list's entries are different components, so they are matched by the
      // scene object they share and not by their own addresses.
      return &vp->object() == &h->object();
    });
    if (it != vehicles.end()) to = it - vehicles.begin();
  }
  v["hitched_to"] = to;
  // What hangs behind it at its rear hitch, what it found there, and whether it hangs behind one.
  v["second_implement"] = ImplementIndex(implements, ic.connected_trailer.get());
  v["nearby_trailer"] = ImplementIndex(implements, ic.nearby_trailer.get());
  v["is_second_implement"] = ic.is_second_implement;
  // `folded` and `raised` exist just on hydraulic implements; others report false. `fold` and
  // `raise` below are read from the base class and so are written for each implement as they are.
  const auto* tool = dynamic_cast<const game::HydraulicImplement*>(&ic);
  v["folded"] = tool ? tool->folded : false;
  v["raised"] = tool ? tool->raised : false;
  v["fold"] = ic.fold;
  v["raise"] = ic.raise;
  v["active"] = ic.is_active;
  v["buttons"] = {{"fold", ic.show_fold}, {"raise", ic.show_raise}, {"activate", ic.show_activate}};
  v["storage"] = ic.storage;
  v["max_storage"] = ic.max_storage;
  v["mass"] = ic.rb ? ic.rb->mass() : 0.0f;
  v["age"] = ic.age;
  v["dirt"] = ic.dirt_level_;
  v["work_steps"] = ic.work_steps;
  // The first wheel stands for the whole set. The checks run left to right, so an implement
  // without a wheel owner, without wheels or with an empty first entry gives false before anything
  // is dereferenced.
  v["wheels_on"] = ic.VP && !ic.VP->wheels.empty() && ic.VP->wheels.front() && ic.VP->wheels.front()->enabled();
  v["kinematic"] = ic.rb && ic.rb->is_kinematic();
  v["options"] = eo ? nlohmann::json{{"color", eo->saved_color}, {"seedfert", eo->saved_seedfert},
                                     {"tracks", eo->saved_tracks}}
                    : nlohmann::json();
  WriteVisibilityState(ic.object(), v);
  return v;
}

const bool kImplementState = RegisterStateWriter("implements", [](const RunContext&, engine::Engine& engine,
                                                                   nlohmann::json& state) {
  const auto vehicles = game::SceneVehicles(engine.scene());
  nlohmann::json list = nlohmann::json::array();
  const auto implements = game::SceneImplements(engine.scene());
  // Entries keep the order of SceneImplements, with none left out, so an entry's position is the
  // index used by `second_implement` and `nearby_trailer`.
  for (const game::ImplementController* ic : implements) list.push_back(ImplementState(*ic, vehicles, implements));
  state["implements"] = std::move(list);
});

}  // namespace
}  // namespace app
