// `farm run --state`'s `trailers`: every trailer by its index in `implements`, with its kind, its
// load and crop, its fold state and what it pulls or carries.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/implement_index.h"
#include "app/state.h"
#include "farm/animal.h"
#include "fields/field_types.h"
#include "platform/core/scene.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"
#include "vehicles/equipment_options.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

using game::ImplementController;
using game::TrailerController;

// The tests are independent, so one trailer can carry several kinds at once, listed in the order
// tested here. A trailer that passes none of them gets an empty array, not null.
nlohmann::json Kinds(const TrailerController& tc) {
  nlohmann::json kinds = nlohmann::json::array();
  if (tc.is_seedtender) kinds.push_back("seed_tender");
  if (tc.is_seedfert) kinds.push_back("seed_fert_tank");
  if (tc.is_mixer_wagon) kinds.push_back("mixer");
  if (tc.is_header_trailer) kinds.push_back("header_trailer");
  if (tc.is_pulling_sled) kinds.push_back("pulling_sled");
  if (tc.can_haul_bales) kinds.push_back("hauling");
  if (tc.max_animals > 0) kinds.push_back("livestock");
  if (tc.hitch_type == game::HitchType::trailer_RGN) kinds.push_back("lowboy_deck");
  if (tc.keep_upright) kinds.push_back("keep_upright");
  return kinds;
}

// What a hauling trailer has tied down: each object's name, position and the joint holding it (a
// bale's spring, a log's fixed joint, a machine's configurable joint), a tied implement's index.
nlohmann::json Tied(const TrailerController& tc, const std::vector<ImplementController*>& list) {
  // `attached_objects` and `attachment_FJs` are read as parallel lists: the joint at i holds the
  // object at i. Empty slots are skipped, so a place in the output need not match the place in
  // `attached_objects`.
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = 0; i < tc.attached_objects.size(); ++i) {
    const engine::SceneObject* o = tc.attached_objects[i].get();
    if (!o) continue;
    // The joint list may be shorter than the object list. The joint is then null, each
    // dynamic_cast of it gives null too, and the object is reported with "none".
    const engine::Joint* j = i < tc.attachment_FJs.size() ? tc.attachment_FJs[i].get() : nullptr;
    const char* joint = dynamic_cast<const engine::SpringJoint*>(j)         ? "spring"
                        : dynamic_cast<const engine::FixedJoint*>(j)        ? "fixed"
                        : dynamic_cast<const engine::ConfigurableJoint*>(j) ? "configurable"
                                                                            : "none";
    const engine::Vector3 p = o->transform().position();
    nlohmann::json t{{"name", o->name()}, {"position", {p.x, p.y, p.z}}, {"joint", joint}};
    // The `implement` key is present only when the object has an ImplementController; bales and
    // logs go without it, so a reader must test for the key.
    if (const auto* ic = o->GetComponent<ImplementController>()) t["implement"] = ImplementIndex(list, ic);
    out.push_back(std::move(t));
  }
  return out;
}

// Builds one trailer's entry. Parts the trailer lacks are written as null under their usual key,
// while `tied`, `mixer`, `max_animals` and `animals` are left out altogether for trailers of
// another kind.
nlohmann::json TrailerState(const TrailerController& tc, const std::vector<ImplementController*>& list) {
  nlohmann::json v;
  v["index"] = ImplementIndex(list, &tc);
  const auto* eo = tc.EO.get();
  // Without equipment options the template falls back to the object's own name: an object named
  // Sled gives "Implements/Sled".
  v["template"] = eo ? eo->EquipmentTag : "Implements/" + tc.object().name();
  v["kinds"] = Kinds(tc);
  v["storage"] = tc.storage;
  v["max_storage"] = tc.max_storage;
  v["crop"] = game::CropTypeName(static_cast<game::CropType>(tc.crop_type));
  v["moisture"] = tc.moisture_level;
  // A mass of 0 means there is no rigid body to ask.
  v["mass"] = tc.rb ? tc.rb->mass() : 0.0f;
  v["extension_status"] = tc.extension_status;
  const game::HydraulicController* hc = tc.HydraulicA.get();
  // An empty json value is null, which keeps "no hydraulic" apart from "in" and "out". The hinge
  // and outrigger entries below use the same form.
  v["hydraulic"] = hc ? nlohmann::json(hc->go_in ? "in" : "out") : nlohmann::json();
  v["hinge_target"] = tc.HJa ? nlohmann::json(tc.JSa.target_position) : nlohmann::json();
  v["hinge_angle"] = tc.HJa ? nlohmann::json(tc.HJa->angle()) : nlohmann::json();
  // Only the first outrigger is read, and it stands for the whole set. Its local x decides: below
  // `kOutriggerWideBelow` it counts as wide, at or above it as narrow.
  const engine::Transform* left = tc.lowboy_outriggers.empty() ? nullptr : tc.lowboy_outriggers.front().get();
  v["outriggers"] = left ? nlohmann::json(left->local_position().x < TrailerController::kOutriggerWideBelow ? "wide"
                                                                                                           : "narrow")
                         : nlohmann::json();
  v["active"] = tc.is_active;
  v["buttons"] = {{"fold", tc.show_fold},
                  {"activate", tc.show_activate},
                  {"planter_fill", tc.show_planter_fill},
                  {"attach_object", tc.show_attach_object}};
  // The links to other machines are written as indices looked up in the same `list` as `index`, so
  // they can be followed from entry to entry.
  v["second_implement"] = ImplementIndex(list, tc.connected_trailer.get());
  v["nearby_trailer"] = ImplementIndex(list, tc.nearby_trailer.get());
  v["is_second_implement"] = tc.is_second_implement;
  v["nearby_planter"] = ImplementIndex(list, tc.nearby_planter.get());
  v["attached_header"] = ImplementIndex(list, tc.attached_header.get());
  // Uses the flag that also adds "hauling" to `kinds`, so the two appear together; `tied` is an
  // empty array when nothing is held.
  if (tc.can_haul_bales) v["tied"] = Tied(tc, list);
  if (tc.is_mixer_wagon)
    v["mixer"] = {{"hay", tc.mixer_hay}, {"straw", tc.mixer_straw}, {"feed", tc.mixer_feed}, {"silage", tc.mixer_silage}};
  // The same test puts "livestock" in `kinds`. A livestock trailer without an animal list reports
  // 0 animals.
  if (tc.max_animals > 0) {
    v["max_animals"] = tc.max_animals;
    v["animals"] = tc.animals ? tc.animals->size() : 0;
  }
  return v;
}

const bool kTrailerState = RegisterStateWriter("trailers", [](const RunContext&, engine::Engine& engine,
                                                              nlohmann::json& state) {
  // The list is taken once and handed to every entry, so all indices in one dump refer to the same
  // order. It holds every implement, not only trailers, hence the indices of the trailers can have
  // gaps.
  const auto list = game::SceneImplements(engine.scene());
  nlohmann::json trailers = nlohmann::json::array();
  for (const ImplementController* ic : list)
    if (const auto* tc = dynamic_cast<const TrailerController*>(ic)) trailers.push_back(TrailerState(*tc, list));
  state["trailers"] = std::move(trailers);
});

}  // namespace
}  // namespace app
