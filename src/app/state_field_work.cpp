// `farm run --state`: "field_work", the field implements (plows, planters, sprayers) and tank
// trailers by their index in the scene's implements: work state, tank and chosen crop.
#include <string>

#include "app/state.h"
#include "fields/field_types.h"
#include "platform/core/scene.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/planter_controller.h"
#include "vehicles/plow_controller.h"
#include "vehicles/sprayer_controller.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// Amount, capacity and fill fraction; used for an implement's own tank and for the one a sprayer
// draws on.
nlohmann::json Tank(const game::ImplementController& ic) {
  return {{"storage", ic.storage}, {"max_storage", ic.max_storage}, {"level", ic.LoadFraction()}};
}

// The left marker is tested first, so "marker" reads "left" if both flags are set, while
// "marker_down" is true when either arm is down.
nlohmann::json Planter(const game::PlanterController& p) {
  // An arm counts as down only when it exists, is told to go out and not in, and its first
  // progress value has passed kMarkerDown. The empty() test must come before front(), which is
  // undefined on an empty container.
  const auto marker_down = [](const game::HydraulicController* arm) {
    return arm && arm->go_out && !arm->go_in && !arm->progress.empty() &&
           arm->progress.front() > game::PlanterController::kMarkerDown;
  };
  return {{"kind", p.is_drill ? "drill" : "planter"},
          {"crop", game::CropTypeName(static_cast<game::CropType>(p.crop_type))},
          {"unfolded", p.unfolded},
          {"raised", p.raised},
          {"lowered", p.lowered},
          {"marker", p.use_marker_left ? "left" : p.use_marker_right ? "right" : "none"},
          {"marker_down", marker_down(p.hcMarkerLeft.get()) || marker_down(p.hcMarkerRight.get())},
          {"particle_rate", p.particle_rate}};
}

// Carries the same three fold and lift flags as a planter, so both kinds can be read alike.
nlohmann::json Plow(const game::PlowController& p) {
  return {{"kind", "plow"}, {"unfolded", p.unfolded}, {"raised", p.raised}, {"lowered", p.lowered}};
}

// "product" is the tank that Tank() finds for the sprayer, null when it finds none. It is separate
// from "tank", which the writer adds below from the sprayer's own storage.
nlohmann::json Sprayer(const game::SprayerController& s) {
  const game::ImplementController* tank = s.Tank();
  return {{"kind", "sprayer"},
          {"crop", game::CropTypeName(static_cast<game::CropType>(s.crop_type))},
          {"anhydrous_trailer", s.use_anhydrous_trailer},
          {"product", tank ? nlohmann::json(Tank(*tank)) : nlohmann::json()},
          {"particles", s.particles_playing}};
}

// Each implement is turned into an object by the first cast that fits, so a class derived from
// another one tested here has to be tested before its base. Trailers have no class of their own in
// this chain and are told by equipment_type; other implements are skipped.
const bool kFieldWorkState = RegisterStateWriter("field_work", [](const RunContext&, engine::Engine& engine,
                                                                  nlohmann::json& state) {
  nlohmann::json list = nlohmann::json::array();
  const auto implements = game::SceneImplements(engine.scene());
  for (std::size_t i = 0; i < implements.size(); ++i) {
    const game::ImplementController& ic = *implements[i];
    nlohmann::json v;
    if (const auto* p = dynamic_cast<const game::PlanterController*>(&ic)) v = Planter(*p);
    else if (const auto* p = dynamic_cast<const game::PlowController*>(&ic)) v = Plow(*p);
    else if (const auto* s = dynamic_cast<const game::SprayerController*>(&ic)) v = Sprayer(*s);
    else if (ic.equipment_type == game::EquipmentType::anhydrous_trailer) v = {{"kind", "anhydrous_trailer"}};
    else continue;
    // The index counts all the scene's implements, skipped ones too: if a skipped implement is at
    // 0 and a plow at 1, the plow is the first entry of the list but has index 1. These shared
    // keys must be set after the chain above, whose assignments replace the whole value of v.
    v["index"] = i;
    v["tank"] = Tank(ic);
    v["active"] = ic.is_active;
    v["fold"] = ic.fold;
    v["raise"] = ic.raise;
    v["work_steps"] = ic.work_steps;
    v["dirt"] = ic.dirt_level_;
    list.push_back(std::move(v));
  }
  // Written even when no implement qualifies, as an empty array.
  state["field_work"] = std::move(list);
});

}  // namespace
}  // namespace app
