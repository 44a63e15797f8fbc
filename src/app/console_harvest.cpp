// Console commands of the vehicle's own action buttons: the raise button (a combine's, swather's
// or forage harvester's feeder hinge, a tractor's three-point lift) and a combine's unloading
// auger. Vehicles are numbered as `--state` lists them.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

// vehicle-action VEHICLE raise|auger: presses the vehicle's button, as the interface does before
// it presses the hitched implement's.
bool VehicleActionCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("VEHICLE");
  const auto vehicles = game::SceneVehicles(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(vehicles.size())) {
    engine::log::Error("vehicle-action: no vehicle {} ({} in the scene)", index, vehicles.size());
    return false;
  }
  auto* feeder = vehicles[static_cast<std::size_t>(index)]->GetComponent<game::FeederHinge>();
  if (!feeder) {
    engine::log::Error("vehicle-action: vehicle {} has no raise or auger button", index);
    return false;
  }
  const std::string& action = args.Text("ACTION");
  if (action == "raise") feeder->Action2();
  else feeder->Action4();
  const game::HydraulicController* hydraulics = feeder->HydraulicA.get();
  context.out << nlohmann::json{{"command", "vehicle-action"},
                                {"vehicle", index},
                                {"action", action},
                                {"feeder_target", feeder->target()},
                                {"hydraulics_out", hydraulics ? nlohmann::json(hydraulics->go_out && !hydraulics->go_in)
                                                              : nlohmann::json()}}
                     .dump()
              << '\n';
  return true;
}

const bool kRegistered = RegisterConsoleCommand(
    {"vehicle-action", {IntArg("VEHICLE"), ChoiceArg("ACTION", {"raise", "auger"})}, VehicleActionCommand});

}  // namespace
}  // namespace app
