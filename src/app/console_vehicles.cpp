// Console commands on the machines: spawn a vehicle template at a pose, and hold a vehicle's
// inputs for a span of game time. Vehicles are numbered in the order `--state` lists them.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/console.h"
#include "order/execution_order.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// Feeds held inputs to the body on its object each frame until `until` (game time); then the
// machine is left parked (no pedals, the parking hint that locks a held parking brake).
class HeldVehicleInputs final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = game::order::kVehicleInput;
  float accel = 0, brake = 0, steer = 0, ebrake = 0;
  bool highrange = false;
  double until = 0;

  void Update() override {
    game::VehicleParent* vp = GetComponent<game::VehicleParent>();
    if (!vp) return;
    const bool holding = time().time_as_double() < until;
    vp->SetAccel(holding ? accel : 0.0f);
    vp->SetBrake(holding ? brake : 0.0f);
    vp->SetSteer(holding ? steer : 0.0f);
    vp->SetEbrake(holding && ebrake > 0 ? ebrake : (vp->accelInput == 0 && vp->brakeInput == 0 ? 0.005f : 0.0f));
    vp->SetHighRange(highrange);
  }
};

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
  const auto bodies = game::SceneVehicles(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(bodies.size())) {
    engine::log::Error("vehicle-hold: no vehicle {} ({} in the scene)", index, bodies.size());
    return false;
  }
  game::VehicleParent* vp = bodies[static_cast<std::size_t>(index)];
  HeldVehicleInputs* held = vp->GetComponent<HeldVehicleInputs>();
  if (!held) held = vp->object().AddComponent<HeldVehicleInputs>();
  // Held and echoed as the body's inputs take them.
  held->accel = std::clamp(args.Float("ACCEL"), -1.0f, 1.0f);
  held->brake = std::clamp(args.Float("BRAKE"), -1.0f, 1.0f);
  held->steer = std::clamp(args.Float("STEER"), -1.0f, 1.0f);
  held->ebrake = std::clamp(args.Float("EBRAKE"), 0.0f, 1.0f);
  if (args.Has("RANGE")) held->highrange = args.Text("RANGE") == "road";
  held->until = context.engine.time().time_as_double() + seconds;
  vp->EnableWheels();  // a parked machine switched off comes back to drive
  context.out << nlohmann::json{{"command", "vehicle-hold"}, {"index", index}, {"seconds", seconds},
                                {"accel", held->accel}, {"brake", held->brake}, {"steer", held->steer},
                                {"ebrake", held->ebrake},
                                {"range", held->highrange ? "road" : "field"}}
                     .dump()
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
                            VehicleHoldCommand});

}  // namespace
}  // namespace app
