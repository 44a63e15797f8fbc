// `farm run --state`: every vehicle body with its template, pose, speed, engine and gear, its
// level of detail and occlusion, and what its controller keeps: type, identity, fuel, dirt, age,
// load and lights.

#include <algorithm>
#include <string>

#include "app/state.h"
#include "app/state_visibility.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/continuous_transmission.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/gearbox_transmission.h"
#include "fields/field_types.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/wheel.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// "R", "N" or the forward gear's number counted from the first gear after neutral.
std::string GearName(const game::GearboxTransmission& box) {
  // Has to come before the clamp below, whose upper bound would be -1 for an empty gear list.
  if (box.gears.empty()) return "N";
  // The index is clamped so that a gear number outside the list reads the nearest end gear. The
  // sign of that gear's ratio then tells reverse, neutral and forward apart.
  const float ratio = box.gears[static_cast<std::size_t>(std::clamp(box.currentGear, 0, int(box.gears.size()) - 1))].ratio;
  if (ratio < 0) return "R";
  if (ratio == 0) return "N";
  // With `firstGear` 2 and `currentGear` 4 the name is "3", as the first forward gear counts as 1.
  return std::to_string(box.currentGear - box.firstGear + 1);
}

// A value outside the five cases leaves the switch and is reported as "unknown".
const char* TypeName(game::VehicleController::VehicleType type) {
  using T = game::VehicleController::VehicleType;
  switch (type) {
    case T::tractor: return "tractor";
    case T::truck: return "truck";
    case T::combine: return "combine";
    case T::swather: return "swather";
    case T::forage_harvester: return "forage_harvester";
  }
  return "unknown";
}

// Builds one vehicle's entry from its body outward: pose and motion, drive line, wheels,
// visibility, hitches and, last, the values its controller keeps.
nlohmann::json VehicleState(const game::VehicleParent& vp) {
  nlohmann::json v;
  const engine::Transform& t = vp.transform();
  v["template"] = "Vehicles/" + vp.object().name();
  const engine::Vector3 p = t.position();
  v["position"] = {p.x, p.y, p.z};
  v["heading"] = t.euler_angles().y;
  // The factor turns metres per second into km/h: a speed of 10 gives 36. Without a rigid body the
  // speed is 0.
  v["speed_kmh"] = vp.rb ? vp.rb->velocity().Magnitude() * 3.6f : 0.0f;
  v["engine_rpm"] = vp.engine ? vp.engine->EngineRpm() : 0.0f;
  // Stays null unless a gearbox is found, so a vehicle with only a continuous transmission has a
  // `ratio` but no gear name. With no transmission of either kind the `ratio` key is missing.
  v["gear"] = nullptr;
  // Where several transmissions are present, each later one overwrites the values of the one
  // before.
  for (const auto& ref : vp.transmissions()) {
    if (const auto* box = dynamic_cast<const game::GearboxTransmission*>(ref.get())) {
      v["gear"] = GearName(*box);
      v["ratio"] = box->curGearRatio;
    } else if (const auto* cvt = dynamic_cast<const game::ContinuousTransmission*>(ref.get())) {
      v["ratio"] = cvt->currentRatio;
    }
  }
  v["range"] = vp.highrange ? "road" : "field";
  v["grounded_wheels"] = vp.groundedWheels;
  v["wheels"] = vp.wheels.size();
  // The first wheel alone answers for the set; the emptiness test must precede front(), which
  // needs at least one element.
  v["wheels_on"] = !vp.wheels.empty() && vp.wheels.front() && vp.wheels.front()->enabled();
  WriteVisibilityState(vp.object(), v);
  // Its hitches (type and world point) and what hangs on them, by index in `implements`.
  nlohmann::json hitches = nlohmann::json::array();
  nlohmann::json hitched = nlohmann::json::object();
  if (const auto* h = vp.GetComponent<game::VehicleHitches>()) {
    // Position and type come from two lists, and the loop stops at the end of the shorter one.
    for (std::size_t i = 0; i < h->hitches.size() && i < h->hitch_types.size(); ++i) {
      // An empty hitch slot is still written, with a default vector as its position, so that the
      // entries keep the numbering of `hitches`.
      const engine::Vector3 at = h->hitches[i] ? h->hitches[i]->position() : engine::Vector3{};
      hitches.push_back({{"type", game::HitchTypeName(h->hitch_types[i])}, {"position", {at.x, at.y, at.z}}});
    }
    const auto implements = game::SceneImplements(vp.scene());
    // Gives null both for an empty link and for an implement that the scene's list does not
    // contain; otherwise the distance from the start of the list is the index.
    const auto index_of = [&](const game::ImplementController* ic) -> nlohmann::json {
      const auto it = std::find(implements.begin(), implements.end(), ic);
      return ic && it != implements.end() ? nlohmann::json(it - implements.begin()) : nlohmann::json();
    };
    hitched = {{"main", index_of(h->connected_implement.get())},
               {"header", index_of(h->fh_connected_implement.get())},
               {"loader", index_of(h->loader_implement.get())},
               {"nearby", index_of(h->nearby_implement.get())}};
  }
  v["hitches"] = std::move(hitches);
  v["hitched"] = std::move(hitched);
  // These keys are missing, not null, on a vehicle body that has no VehicleController.
  if (const auto* vc = vp.GetComponent<game::VehicleController>()) {
    v["type"] = TypeName(vc->VT);
    v["uid"] = vc->UID;
    v["fuel"] = vc->fuel_level;
    v["fuel_capacity"] = vc->max_fuel_level;
    v["dirt"] = vc->dirt_level;
    v["age"] = vc->age;
    v["storage"] = vc->storage;
    v["crop"] = std::string(game::CropTypeName(vc->crop_type));
    v["lights_on"] = vc->lights_on();
    v["driving"] = vc->IsActive();
  }

  return v;
}

const bool kVehicleState = RegisterStateWriter("vehicles", [](const RunContext&, engine::Engine& engine,
                                                               nlohmann::json& state) {
  // Filled in the order SceneVehicles returns; a scene without vehicles gives an empty array.
  nlohmann::json list = nlohmann::json::array();
  for (const game::VehicleParent* vp : game::SceneVehicles(engine.scene()))
    list.push_back(VehicleState(*vp));
  state["vehicles"] = std::move(list);
});

}  // namespace
}  // namespace app
