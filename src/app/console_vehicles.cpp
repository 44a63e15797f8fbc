// Console commands on the machines: spawn a vehicle template at a pose, hold a vehicle's physics
// inputs for a span of game time, drive one through the virtual axes as the seated player, and
// set its fuel, dirt, load or front loader; work a front loader through its axes. Vehicles are
// numbered in the order `--state` lists them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "app/console.h"
#include "app/console_axes.h"
#include "order/execution_order.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "level/level_controller.h"
#include "vehicles/equipment_options.h"
#include "vehicles/loader_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// Feeds held inputs to the body on its object each frame until `until` (game time); then the
// machine is left with no pedals and the parking hint that locks a held parking brake. On a machine
// with a controller the hold is a driver of its own from the first vehicle-hold on (`engaged`):
// the machine counts as driven (its engine runs on its fuel, it ages and gets dirty) until the
// player takes its seat; before, the controller parks it.
class HeldVehicleInputs final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = game::order::kVehicleInput;
  float accel = 0, brake = 0, steer = 0, ebrake = 0;
  bool highrange = false;
  double until = 0;
  bool engaged = false;

  void Update() override {
    game::VehicleParent* vp = GetComponent<game::VehicleParent>();
    if (!vp) return;
    const bool holding = time().time_as_double() < until;
    bool road_range = highrange;
    if (auto* vc = GetComponent<game::VehicleController>()) {
      vc->held_inputs = engaged;
      if (!engaged) return;
      road_range = road_range && vc->fuel_level >= game::kLowFuelRange;
    }
    vp->SetAccel(holding ? accel : 0.0f);
    vp->SetBrake(holding ? brake : 0.0f);
    vp->SetSteer(holding ? steer : 0.0f);
    vp->SetEbrake(holding && ebrake > 0 ? ebrake : (vp->accelInput == 0 && vp->brakeInput == 0 ? 0.005f : 0.0f));
    vp->SetHighRange(road_range);
  }
};

// The machine numbered `index` as --state lists them, or null (logged with the command's name).
game::VehicleParent* VehicleAt(ConsoleContext& context, std::string_view command, int index) {
  const auto bodies = game::SceneVehicles(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(bodies.size())) {
    engine::log::Error("{}: no vehicle {} ({} in the scene)", command, index, bodies.size());
    return nullptr;
  }
  return bodies[static_cast<std::size_t>(index)];
}

game::VehicleController* ControllerAt(ConsoleContext& context, std::string_view command, int index) {
  game::VehicleParent* vp = VehicleAt(context, command, index);
  if (!vp) return nullptr;
  auto* vc = vp->GetComponent<game::VehicleController>();
  if (!vc) engine::log::Error("{}: vehicle {} has no vehicle controller", command, index);
  return vc;
}

// vehicle-spawn TEMPLATE X Z [HEADING]: the machine stands at (X, ground, Z) facing HEADING degrees.
bool VehicleSpawnCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const std::string& path = args.Text("TEMPLATE");
  const float heading = args.Float("HEADING");
  game::VehicleParent* vp = game::SpawnVehicle(context.engine, path, args.Float("X"), args.Float("Z"), heading);
  if (!vp) return false;
  vp->object().AddComponent<HeldVehicleInputs>();
  const auto bodies = game::SceneVehicles(context.engine.scene());
  const auto index = std::find(bodies.begin(), bodies.end(), vp) - bodies.begin();
  const engine::Vector3 at = vp->transform().position();
  context.out << nlohmann::json{{"command", "vehicle-spawn"}, {"template", path}, {"index", index},
                                {"position", {at.x, at.y, at.z}}, {"heading", heading}}
                     .dump()
              << '\n';
  return true;
}

// vehicle-hold INDEX SECONDS ACCEL BRAKE STEER [EBRAKE [RANGE]]: RANGE is "road" or "field".
bool VehicleHoldCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("INDEX");
  const float seconds = args.Float("SECONDS");
  game::VehicleParent* vp = VehicleAt(context, "vehicle-hold", index);
  if (!vp) return false;

  HeldVehicleInputs* held = vp->GetComponent<HeldVehicleInputs>();
  if (!held) held = vp->object().AddComponent<HeldVehicleInputs>();
  // Held and echoed as the body's inputs take them.
  held->accel = std::clamp(args.Float("ACCEL"), -1.0f, 1.0f);
  held->brake = std::clamp(args.Float("BRAKE"), -1.0f, 1.0f);
  held->steer = std::clamp(args.Float("STEER"), -1.0f, 1.0f);
  held->ebrake = std::clamp(args.Float("EBRAKE"), 0.0f, 1.0f);
  if (args.Has("RANGE")) held->highrange = args.Text("RANGE") == "road";
  held->until = context.engine.time().time_as_double() + seconds;
  // Driven from the next frame's first step on: the controller runs its driving rules.
  held->engaged = true;
  if (auto* vc = vp->GetComponent<game::VehicleController>()) vc->held_inputs = true;
  vp->EnableWheels();  // a parked machine switched off comes back to drive
  context.out << nlohmann::json{{"command", "vehicle-hold"}, {"index", index}, {"seconds", seconds},
                                {"accel", held->accel}, {"brake", held->brake}, {"steer", held->steer},
                                {"ebrake", held->ebrake},
                                {"range", held->highrange ? "road" : "field"}}
                     .dump()
              << '\n';
  return true;
}

// Seats the player in `vc` (the console's own holds on it end: the axes drive it now); false
// (logged) without a level.
bool SeatPlayer(ConsoleContext& context, std::string_view command, game::VehicleController& vc) {
  engine::SceneObject* lc = context.engine.scene().FindWithTag(game::kLevelControllerTag);
  game::LevelController* level = lc ? lc->GetComponent<game::LevelController>() : nullptr;
  if (!level) {
    engine::log::Error("{}: there is no level to drive in", command);
    return false;
  }
  if (auto* held = vc.GetComponent<HeldVehicleInputs>()) held->engaged = false;
  vc.held_inputs = false;
  game::TakeSeat(*level, vc);
  return true;
}

// vehicle-axes INDEX SECONDS THROTTLE BRAKE STEERING: the player takes the machine's seat and the
// axes hold those values for SECONDS, then go back to 0 (the player stays seated).
bool VehicleAxesCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("INDEX");
  game::VehicleController* vc = ControllerAt(context, "vehicle-axes", index);
  if (!vc || !SeatPlayer(context, "vehicle-axes", *vc)) return false;
  engine::VirtualInput& input = engine::VirtualInput::Of(context.engine);
  const double until = context.engine.time().time_as_double() + args.Float("SECONDS");
  AxesReleasedBeforeMachines& axes = MachineAxes(context);
  axes.Hold(engine::axis::kThrottle, args.Float("THROTTLE"), until);
  axes.Hold(engine::axis::kBrake, args.Float("BRAKE"), until);
  axes.Hold(engine::axis::kSteering, args.Float("STEERING"), until);
  context.out << nlohmann::json{{"command", "vehicle-axes"}, {"index", index},
                                {"seconds", args.Float("SECONDS")},
                                {"throttle", input.GetAxis(engine::axis::kThrottle)},
                                {"brake", input.GetAxis(engine::axis::kBrake)},
                                {"steering", input.GetAxis(engine::axis::kSteering)}}
                     .dump()
              << '\n';
  return true;
}

// loader-axes VEHICLE SECONDS X Y: the player takes the machine's seat and "Loader_X" (tilt) and
// "Loader_Y" (lift) hold those values for SECONDS, then go back to 0 (the player stays seated).
bool LoaderAxesCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("VEHICLE");
  game::VehicleController* vc = ControllerAt(context, "loader-axes", index);
  if (!vc) return false;
  if (!vc->GetComponentInChildren<game::LoaderController>()) {
    engine::log::Error("loader-axes: vehicle {} has no front loader fitted", index);
    return false;
  }
  if (!SeatPlayer(context, "loader-axes", *vc)) return false;
  engine::VirtualInput& input = engine::VirtualInput::Of(context.engine);
  const double until = context.engine.time().time_as_double() + args.Float("SECONDS");
  MachineAxes(context).Hold(engine::axis::kLoaderX, args.Float("X"), until);
  MachineAxes(context).Hold(engine::axis::kLoaderY, args.Float("Y"), until);
  context.out << nlohmann::json{{"command", "loader-axes"}, {"vehicle", index}, {"seconds", args.Float("SECONDS")},
                                {"x", input.GetAxis(engine::axis::kLoaderX)},
                                {"y", input.GetAxis(engine::axis::kLoaderY)}}
                     .dump()
              << '\n';
  return true;
}

// vehicle-set INDEX fuel|dirt|storage|loader VALUE: the value is kept to its range (fuel 0 to the
// tank, dirt 0 to 1, storage 0 to the capacity, whole units; loader: 0 takes an empty loader off,
// anything else fits it, on a machine that offers one) and echoed as set.
bool VehicleSetCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("INDEX");
  game::VehicleController* vc = ControllerAt(context, "vehicle-set", index);
  if (!vc) return false;
  const std::string& field = args.Text("FIELD");
  const float value = args.Float("VALUE");
  nlohmann::json set;
  if (field == "fuel") {
    vc->fuel_level = std::clamp(value, 0.0f, std::max(vc->max_fuel_level, 0.0f));
    set = vc->fuel_level;
  } else if (field == "dirt") {
    vc->dirt_level = std::clamp(value, 0.0f, 1.0f);
    set = vc->dirt_level;
  } else if (field == "loader") {
    auto* eo = vc->GetComponent<game::EquipmentOptions>();
    if (!eo || !eo->tractor_loader_attachment) {
      engine::log::Error("vehicle-set: vehicle {} offers no front loader", index);
      return false;
    }
    auto* hitches = vc->GetComponent<game::VehicleHitches>();
    if (value == 0 && hitches && hitches->loader_implement) {
      engine::log::Error("vehicle-set: vehicle {}'s loader holds a tool; unhitch it first", index);
      return false;
    }
    eo->SetLoader(value != 0);
    set = eo->saved_loader;
  } else {
    vc->storage = static_cast<int>(std::lround(std::clamp(value, 0.0f, static_cast<float>(std::max(vc->max_storage, 0)))));
    set = vc->storage;
  }
  context.out << nlohmann::json{{"command", "vehicle-set"}, {"index", index}, {"field", field}, {"value", set}}.dump()
              << '\n';
  return true;
}

const bool kRegistered =
    RegisterConsoleCommand({"vehicle-spawn", {TextArg("TEMPLATE"), FloatArg("X"), FloatArg("Z"), FloatArg("HEADING").Optional(1)},
                            VehicleSpawnCommand}) &&
    RegisterConsoleCommand({"vehicle-hold",
                            {IntArg("INDEX"), FloatArg("SECONDS").AtLeast(0), FloatArg("ACCEL"), FloatArg("BRAKE"),
                             FloatArg("STEER"), FloatArg("EBRAKE").Optional(1),
                             ChoiceArg("RANGE", {"road", "field"}).Optional(2)},
                            VehicleHoldCommand}) &&
    RegisterConsoleCommand({"vehicle-axes",
                            {IntArg("INDEX"), FloatArg("SECONDS").AtLeast(0), FloatArg("THROTTLE"), FloatArg("BRAKE"),
                             FloatArg("STEERING")},
                            VehicleAxesCommand}) &&
    RegisterConsoleCommand({"loader-axes", {IntArg("VEHICLE"), FloatArg("SECONDS").AtLeast(0), FloatArg("X"), FloatArg("Y")},
                            LoaderAxesCommand}) &&
    RegisterConsoleCommand({"vehicle-set", {IntArg("INDEX"), ChoiceArg("FIELD", {"fuel", "dirt", "storage", "loader"}), FloatArg("VALUE")},
                            VehicleSetCommand});

}  // namespace
}  // namespace app
