// Console commands on the implements: spawn one, hitch what stands at a vehicle's hitches,
// release it, and press the implement's buttons. Vehicles are numbered as `--state` lists them,
// implements as its `implements` list does.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/console.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

nlohmann::json Point(const engine::Vector3& p) { return {p.x, p.y, p.z}; }

nlohmann::json IndexOf(const engine::Scene& scene, const game::ImplementController* ic) {
  const auto list = game::SceneImplements(scene);
  const auto it = std::find(list.begin(), list.end(), ic);
  return ic && it != list.end() ? nlohmann::json(it - list.begin()) : nlohmann::json();
}

// The hitches of vehicle INDEX; null (logged) when there is no such vehicle or it has none.
game::VehicleHitches* HitchesOf(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("VEHICLE");
  const auto vehicles = game::SceneVehicles(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(vehicles.size())) {
    engine::log::Error("{}: no vehicle {} ({} in the scene)", args.command(), index, vehicles.size());
    return nullptr;
  }
  auto* hitches = vehicles[static_cast<std::size_t>(index)]->GetComponent<game::VehicleHitches>();
  if (!hitches || hitches->hitches.empty()) {
    engine::log::Error("{}: vehicle {} has no hitches", args.command(), index);
    return nullptr;
  }
  return hitches;
}

// implement-spawn TEMPLATE X Z [HEADING]
bool ImplementSpawnCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const std::string& path = args.Text("TEMPLATE");
  const float heading = args.Float("HEADING");
  game::ImplementController* ic = game::SpawnImplement(context.engine, path, args.Float("X"), args.Float("Z"), heading);
  if (!ic) return false;
  context.out << nlohmann::json{{"command", "implement-spawn"},
                                {"template", path},
                                {"index", IndexOf(context.engine.scene(), ic)},
                                {"position", Point(ic->transform().position())},
                                {"hitch_point", ic->hitch ? Point(ic->hitch->position()) : nlohmann::json()},
                                {"heading", heading}}
                     .dump()
              << '\n';
  return true;
}

// hitch VEHICLE: what stands at one of its hitches, as the hitch button does.
bool HitchCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::VehicleHitches* hitches = HitchesOf(context, args);
  if (!hitches) return false;
  game::ImplementController* ic = hitches->FindImplement();
  if (!ic) {
    engine::log::Error("hitch: nothing free stands within {} m of a free hitch of vehicle {}",
                       game::VehicleHitches::kFindDistance, args.Int("VEHICLE"));
    return false;
  }
  const bool hitched = hitches->ConnectImplement(*ic, false);
  context.out << nlohmann::json{{"command", "hitch"},
                                {"vehicle", args.Int("VEHICLE")},
                                {"implement", IndexOf(context.engine.scene(), ic)},
                                {"hitch_type", game::HitchTypeName(ic->hitch_type)},
                                {"hitched", hitched}}
                     .dump()
              << '\n';
  return hitched;
}

// unhitch VEHICLE: the loader tool, else the main implement, else the forage header.
bool UnhitchCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::VehicleHitches* hitches = HitchesOf(context, args);
  if (!hitches) return false;
  const game::ImplementController* released = hitches->DisconnectImplement(false);
  context.out << nlohmann::json{{"command", "unhitch"},
                                {"vehicle", args.Int("VEHICLE")},
                                {"implement", IndexOf(context.engine.scene(), released)},
                                {"released", released != nullptr}}
                     .dump()
              << '\n';
  return true;
}

// The vehicle's bale spear (for "spear") or grapple (for "grapple"): the loader tool first, then
// the main implement.
game::HayEquipmentController* CarrierOf(const game::VehicleHitches& hitches, bool spear) {
  for (const engine::Ref<game::ImplementController>* slot : {&hitches.loader_implement, &hitches.connected_implement}) {
    auto* hay = dynamic_cast<game::HayEquipmentController*>(slot->get());
    if (hay && (spear ? hay->is_spear() : static_cast<bool>(hay->grapple_HJa))) return hay;
  }
  return nullptr;
}

// implement-action VEHICLE spear|grapple: the attach button of the vehicle's bale spear (button 3
// on a loader, 4 on the three-point lift) or the jaw button of its grapple (4 on a loader, else 1).
bool CarrierAction(ConsoleContext& context, const ConsoleArgs& args, game::VehicleHitches& hitches,
                   const std::string& action) {
  const bool spear = action == "spear";
  game::HayEquipmentController* tool = CarrierOf(hitches, spear);
  if (!tool) {
    engine::log::Error("implement-action: vehicle {} carries no bale {}", args.Int("VEHICLE"), action);
    return false;
  }
  const bool rear = tool->hitch_type == game::HitchType::threept_3;
  const bool offered = spear ? (rear ? tool->show_attach_object_rear : tool->show_attach_object)
                             : (tool->is_loader_grapple() ? tool->show_loader_grapple : tool->show_fold);
  if (!offered) {
    engine::log::Error("implement-action: {} offers no {} button now", tool->object().name(), action);
    return false;
  }
  if (spear ? rear : tool->is_loader_grapple()) tool->Action4();
  else if (spear) tool->Action3();
  else tool->Action1();
  nlohmann::json out{{"command", "implement-action"},
                     {"vehicle", args.Int("VEHICLE")},
                     {"implement", IndexOf(context.engine.scene(), tool)},
                     {"action", action}};
  if (spear) out["holds"] = tool->attached_objects.size();
  else out["jaw_target"] = tool->JS.target_position;
  context.out << out.dump() << '\n';
  return true;
}

// implement-action VEHICLE fold|raise|activate: the button of the vehicle's implement (main, else
// forage header, else loader tool), refused while the implement does not offer it.
bool ImplementActionCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::VehicleHitches* hitches = HitchesOf(context, args);
  if (!hitches) return false;
  const std::string& action = args.Text("ACTION");
  if (action == "spear" || action == "grapple") return CarrierAction(context, args, *hitches, action);
  game::ImplementController* ic = hitches->connected_implement ? hitches->connected_implement.get()
                                  : hitches->fh_connected_implement ? hitches->fh_connected_implement.get()
                                                                    : hitches->loader_implement.get();
  if (!ic) {
    engine::log::Error("implement-action: nothing hangs on vehicle {}", args.Int("VEHICLE"));
    return false;
  }
  const bool offered = action == "fold" ? ic->show_fold : action == "raise" ? ic->show_raise : ic->show_activate;
  if (!offered) {
    engine::log::Error("implement-action: {} offers no {} button now", ic->object().name(), action);
    return false;
  }
  if (action == "fold") ic->Action1();
  else if (action == "raise") ic->Action2();
  else ic->Action3();
  context.out << nlohmann::json{{"command", "implement-action"},
                                {"vehicle", args.Int("VEHICLE")},
                                {"implement", IndexOf(context.engine.scene(), ic)},
                                {"action", action},
                                {"fold", ic->fold},
                                {"raise", ic->raise},
                                {"active", ic->is_active}}
                     .dump()
              << '\n';
  return true;
}

const bool kRegistered =
    RegisterConsoleCommand({"implement-spawn",
                            {TextArg("TEMPLATE"), FloatArg("X"), FloatArg("Z"), FloatArg("HEADING").Optional(1)},
                            ImplementSpawnCommand}) &&
    RegisterConsoleCommand({"hitch", {IntArg("VEHICLE")}, HitchCommand}) &&
    RegisterConsoleCommand({"unhitch", {IntArg("VEHICLE")}, UnhitchCommand}) &&
    RegisterConsoleCommand({"implement-action",
                            {IntArg("VEHICLE"), ChoiceArg("ACTION", {"fold", "raise", "activate", "spear", "grapple"})},
                            ImplementActionCommand});

}  // namespace
}  // namespace app
