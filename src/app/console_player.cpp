// Console commands of the player: walk and look on foot through the virtual axes, climb into the
// vehicle at the door and out of the driven one, switch to the next vehicle, press the camera
// button, tie or untie the tow rope at the tow points within reach, and switch the driven
// vehicle's guidance line on or off, each as the interface's button would.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "app/console_axes.h"
#include "app/player_index.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "vehicles/vehicle_controller.h"
#include "world/player_seat.h"

namespace app {
namespace {

game::LevelController* Level(ConsoleContext& context, std::string_view command) {
  engine::SceneObject* lc = context.engine.scene().FindWithTag(game::kLevelControllerTag);
  game::LevelController* level = lc ? lc->GetComponent<game::LevelController>() : nullptr;
  if (!level) engine::log::Error("{}: there is no level", command);
  return level;
}

game::PlayerSeat* Seat(ConsoleContext& context, std::string_view command) {
  game::LevelController* level = Level(context, command);
  game::PlayerSeat* seat = level ? level->GetComponent<game::PlayerSeat>() : nullptr;
  if (level && !seat) engine::log::Error("{}: the level has no player", command);
  return seat;
}

// What a press changed, as the echo shows it.
nlohmann::json Driving(const game::LevelController& level) {
  const game::VehicleController* vc = level.current_vehicle.get();
  return {{"is_driving", level.is_driving}, {"current_vehicle", VehicleIndexOf(level.scene(), vc ? &vc->object() : nullptr)}};
}

// player-walk SECONDS X Y: "Walk_X" (right) and "Walk_Y" (forward) hold X and Y for SECONDS.
bool PlayerWalkCommand(ConsoleContext& context, const ConsoleArgs& args) {
  if (!Seat(context, "player-walk")) return false;
  const double until = context.engine.time().time_as_double() + args.Float("SECONDS");
  AxesReleasedAfterFrame& axes = PlayerAxes(context);
  axes.Hold(engine::axis::kWalkX, args.Float("X"), until);
  axes.Hold(engine::axis::kWalkY, args.Float("Y"), until);
  const engine::VirtualInput& input = engine::VirtualInput::Of(context.engine);
  context.out << nlohmann::json{{"command", "player-walk"}, {"seconds", args.Float("SECONDS")},
                                {"x", input.GetAxis(engine::axis::kWalkX)}, {"y", input.GetAxis(engine::axis::kWalkY)}}
                     .dump()
              << '\n';
  return true;
}

// player-look X Y: "Look_X" and "Look_Y" hold X and Y for the next frame.
bool PlayerLookCommand(ConsoleContext& context, const ConsoleArgs& args) {
  if (!Seat(context, "player-look")) return false;
  const double now = context.engine.time().time_as_double();
  AxesReleasedAfterFrame& axes = PlayerAxes(context);
  axes.Hold(engine::axis::kLookX, args.Float("X"), now);
  axes.Hold(engine::axis::kLookY, args.Float("Y"), now);
  const engine::VirtualInput& input = engine::VirtualInput::Of(context.engine);
  context.out << nlohmann::json{{"command", "player-look"}, {"x", input.GetAxis(engine::axis::kLookX)},
                                {"y", input.GetAxis(engine::axis::kLookY)}}
                     .dump()
              << '\n';
  return true;
}

// A press of one of the player's buttons; the echo tells the driving state after it.
bool Press(ConsoleContext& context, std::string_view command, void (game::PlayerSeat::*press)()) {
  game::PlayerSeat* seat = Seat(context, command);
  if (!seat) return false;
  (seat->*press)();
  nlohmann::json out = Driving(*seat->level);
  out["command"] = command;
  const game::LevelController& level = *seat->level;
  out["tow_points_chosen"] = int(bool(level.tp1)) + int(bool(level.tp2));
  context.out << out.dump() << '\n';
  return true;
}

// tow-rope: ties the rope at the tow points within reach, or unties it when the player stands
// at one of its ends.
bool TowRopeCommand(ConsoleContext& context, const ConsoleArgs&) {
  game::PlayerSeat* seat = Seat(context, "tow-rope");
  if (!seat) return false;
  game::LevelController& level = *seat->level;
  const bool tied = game::PlayerSeat::RopeInUse(level);
  return Press(context, "tow-rope", tied ? &game::PlayerSeat::DisconnectRope : &game::PlayerSeat::ConnectRope);
}

const bool kRegistered =
    RegisterConsoleCommand({"player-walk", {FloatArg("SECONDS").AtLeast(0), FloatArg("X"), FloatArg("Y")}, PlayerWalkCommand}) &&
    RegisterConsoleCommand({"player-look", {FloatArg("X"), FloatArg("Y")}, PlayerLookCommand}) &&
    RegisterConsoleCommand({"enter", {}, [](ConsoleContext& c, const ConsoleArgs&) {
                              return Press(c, "enter", &game::PlayerSeat::EnterVehicleFoot);
                            }}) &&
    RegisterConsoleCommand({"leave", {}, [](ConsoleContext& c, const ConsoleArgs&) {
                              return Press(c, "leave", &game::PlayerSeat::ExitVehicleFoot);
                            }}) &&
    RegisterConsoleCommand({"switch", {}, [](ConsoleContext& c, const ConsoleArgs&) {
                              return Press(c, "switch", &game::PlayerSeat::SwitchVehicle);
                            }}) &&
    RegisterConsoleCommand({"camera", {}, [](ConsoleContext& c, const ConsoleArgs&) {
                              return Press(c, "camera", &game::PlayerSeat::ChangeCamera);
                            }}) &&
    RegisterConsoleCommand({"tow-rope", {}, TowRopeCommand}) &&
    RegisterConsoleCommand({"gps-line", {}, [](ConsoleContext& c, const ConsoleArgs&) {
                              return Press(c, "gps-line", &game::PlayerSeat::CreateGPSLine);
                            }});

}  // namespace
}  // namespace app
