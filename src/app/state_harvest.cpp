// `farm run --state`: `harvest` holds per combine its tank and its header, per hay tool its work
// and load (and what a bale spear or grapple holds), and every bale lying in the world by kind
// with its position.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/farm_lookup.h"
#include "app/state.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hinge_joint.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/header_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// Builds the `harvest` value from one walk over the scene's vehicles and two passes over its
// implements' data: the header a machine pulls, then the hay tools. The vehicle and implement
// lists are fetched once at the start, and the numbers written as `vehicle` and `implement` are
// positions in them, so the lists must stay unchanged until the writer ends. The small helpers
// turn one thing each into JSON, and a missing object becomes null or is left out. The level is
// needed just for the bales and for what a grapple holds; without it the key is still written.
nlohmann::json Point(const engine::Vector3& p) { return {p.x, p.y, p.z}; }

// Compares plain addresses as `const void*`, so the item may have another static type than the
// list's elements but must have the same address as the element pointer. The result is the
// zero-based position, for example 1 for the second element.
template <class T>
nlohmann::json IndexIn(const std::vector<T*>& list, const void* item) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const T* x) { return x == item; });
  // A null item gives JSON null before the search result counts, as does an item that is not in
  // the list; 0 therefore means the first element and not "none".
  return item && it != list.end() ? nlohmann::json(it - list.begin()) : nlohmann::json();
}

const char* HayKindName(game::HayEquipmentController::HayEquipmentType type) {
  using T = game::HayEquipmentController::HayEquipmentType;
  switch (type) {
    case T::mower: return "mower";
    case T::tedder: return "tedder";
    case T::rake: return "rake";
    case T::baler: return "round_baler";
    case T::square_baler: return "square_baler";
    case T::spear: return "spear";
    case T::loader_grapple: return "loader_grapple";
    case T::wheel_loader_grapple: return "wheel_loader_grapple";
    // Types without a case of their own still get a name, so callers can build a string from the
    // result without a null check.
    default: return "other";
  }
}

nlohmann::json Bales(const std::vector<engine::Ref<engine::Transform>>& list) {
  // Starting from an array keeps an empty list as [] and not null. Empty references are skipped,
  // so a position in the output need not match the one in the level's list.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& t : list)
    if (t) out.push_back(Point(t->position()));
  return out;
}

// The bales lying between a grapple's fork and its jaw: under the jaw's hinge, across the jaw's
// width and no farther out than its tip, in the tool's frame.
nlohmann::json InJaws(const game::HayEquipmentController& grapple, const game::LevelController& level) {
  nlohmann::json out = nlohmann::json::array();
  // A tool without a jaw joint, or a jaw without a box collider, has no space to measure and gives
  // an empty array.
  const engine::HingeJoint* jaw = grapple.grapple_HJa.get();
  const auto* solid = jaw ? jaw->object().GetComponent<engine::BoxCollider>() : nullptr;
  if (!solid) return out;
  // The pivot is relative to the jaw's parent but is compared with points in the tool's frame,
  // which relies on those two frames agreeing. The jaw's angle is not read here.
  const engine::Vector3 pivot = jaw->transform().local_position();
  // With a pivot z of 0.4, a box centre z of 0.6 and a box size of 2 by 1.2 in x and z, half_width
  // is 1 and reach is 0.4 + 0.6 + 0.6 = 1.6.
  const float half_width = solid->size().x / 2, reach = pivot.z + solid->center().z + solid->size().z / 2;
  for (const auto* list : {&level.RoundBalesHay, &level.RoundBalesStraw, &level.SquareBalesHay, &level.SquareBalesStraw})
    for (const auto& bale : *list) {
      if (!bale) continue;
      // Going through the tool's frame makes the test hold wherever the grapple stands and faces.
      // Just the bale's position is tested, not its extent, and the limits themselves count as
      // inside.
      const engine::Vector3 l = grapple.transform().InverseTransformPoint(bale->position());
      if (std::abs(l.x) <= half_width && l.z >= 0 && l.z <= reach && l.y >= 0 && l.y <= pivot.y)
        out.push_back(Point(bale->position()));
    }
  return out;
}

// The name of the held object serves as its template; empty references in the list are passed
// over.
nlohmann::json Held(const game::HayEquipmentController& spear) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& o : spear.attached_objects)
    if (o) out.push_back({{"template", o->name()}, {"position", Point(o->transform().position())}});
  return out;
}

// Registration happens as this constant is initialised, so no other code here has to call the
// writer.
const bool kHarvestState = RegisterStateWriter("harvest", [](const RunContext&, engine::Engine& engine,
                                                             nlohmann::json& state) {
  const auto vehicles = game::SceneVehicles(engine.scene());
  const auto implements = game::SceneImplements(engine.scene());
  nlohmann::json combines = nlohmann::json::array();
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const game::VehicleParent* vp = vehicles[i];
    const auto* vc = vp->GetComponent<game::VehicleController>();
    const auto* feeder = vp->GetComponent<game::FeederHinge>();
    // Tractors carry a feeder hinge too (their lift): only the harvesting machines are listed.
    using Type = game::VehicleController::VehicleType;
    // The null checks come first because VT is read through vc. Skipped vehicles still use up an
    // index: with a tractor at 0 and a combine at 1, the list has one entry whose `vehicle` is 1.
    if (!vc || !feeder || vc->VT == Type::tractor || vc->VT == Type::truck) continue;
    // Whatever type remains besides the two named ones is reported as "combine".
    const char* type = vc->VT == Type::swather ? "swather" : vc->VT == Type::forage_harvester ? "forage_harvester" : "combine";
    nlohmann::json c{{"vehicle", i},
                     {"type", type},
                     {"storage", vc->storage},
                     {"max_storage", vc->max_storage},
                     {"crop", std::string(game::CropTypeName(vc->crop_type))},
                     {"moisture", vc->moisture_level},
                     {"feeder_target", feeder->target()},
                     {"auger_out", feeder->HydraulicA && feeder->HydraulicA->go_out}};
    const auto* hitches = vp->GetComponent<game::VehicleHitches>();
    // The cast gives null both when nothing is hitched and when the hitched implement is no
    // header, so `header` is null in either case.
    const auto* header =
        hitches ? dynamic_cast<const game::HeaderController*>(hitches->connected_implement.get()) : nullptr;
    c["header"] = header ? nlohmann::json{{"implement", IndexIn(implements, header)},
                                          {"corn_header", header->is_corn_header},
                                          {"active", header->is_active},
                                          {"buttons", {{"fold", header->show_fold}, {"activate", header->show_activate}}},
                                          {"last_harvest", header->last_harvest},
                                          {"work_steps", header->work_steps}}
                         : nlohmann::json();
    combines.push_back(std::move(c));
  }
  const game::LevelController* level = FindLevel(engine);
  nlohmann::json tools = nlohmann::json::array();
  for (const game::ImplementController* ic : implements) {
    const auto* hay = dynamic_cast<const game::HayEquipmentController*>(ic);
    if (!hay) continue;
    // Spears and grapples get their own shape of entry, without tank, crop or bale counts. A
    // grapple is recognised by its jaw joint and not by its type, which is what lets the else
    // branch use the joint unchecked.
    if (hay->is_spear() || hay->grapple_HJa) {
      nlohmann::json t{{"implement", IndexIn(implements, ic)}, {"kind", HayKindName(hay->hay_equipment_type)}};
      if (hay->is_spear()) {
        t["holds"] = Held(*hay);
        t["button"] = hay->show_attach_object || hay->show_attach_object_rear;
      } else {
        // The commanded position stands beside the measured angle, so a jaw still on its way shows
        // as a difference between the two.
        t["jaw_target"] = hay->JS.target_position;
        t["jaw_angle"] = hay->grapple_HJa->angle();
        // Bales in a grapple are found by position among the level's bales, unlike a spear's,
        // which come from its own list of attached objects.
        t["holds"] = level ? InJaws(*hay, *level) : nlohmann::json::array();
        t["button"] = hay->show_loader_grapple || hay->show_fold;
      }
      tools.push_back(std::move(t));
      continue;
    }
    tools.push_back({{"implement", IndexIn(implements, ic)},
                     {"kind", HayKindName(hay->hay_equipment_type)},
                     {"active", hay->is_active},
                     {"folded", hay->folded},
                     {"unfolded", hay->unfolded},
                     {"storage", hay->storage},
                     {"max_storage", hay->max_storage},
                     {"crop", std::string(game::CropTypeName(static_cast<game::CropType>(hay->crop_type)))},
                     {"forming", static_cast<bool>(hay->round_bale_created)},
                     {"bales_made", hay->bales_made}});
  }
  // Without a level this stays {}, which a reader can tell from a level with no bales, where the
  // four keys hold empty arrays.
  nlohmann::json bales = nlohmann::json::object();
  if (level) {
    bales["round_hay"] = Bales(level->RoundBalesHay);
    bales["round_straw"] = Bales(level->RoundBalesStraw);
    bales["square_hay"] = Bales(level->SquareBalesHay);
    bales["square_straw"] = Bales(level->SquareBalesStraw);
  }
  state["harvest"] = {{"combines", std::move(combines)}, {"hay_tools", std::move(tools)}, {"bales", std::move(bales)}};
});

}  // namespace
}  // namespace app
