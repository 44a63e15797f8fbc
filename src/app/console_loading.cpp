// Console commands around the loading volumes: the grain platform's fill buttons, and moving a
// parked machine or a free implement by hand into (or out of) a volume. Vehicles and implements
// are numbered as `--state` lists them.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "app/farm_lookup.h"
#include "farm/grain_platform.h"
#include "farm/grain_triggers.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

game::CropType FillCrop(const std::string& name) {
  if (name == "corn") return game::CropType::corn;
  if (name == "wheat") return game::CropType::wheat;
  if (name == "soybeans") return game::CropType::soybeans;
  if (name == "barley") return game::CropType::barley;
  return game::CropType::feed;
}

// The platform records the trailer under its unloading volume during a physics step and forgets
// it at the end of the frame; the console runs between frames, so the button's handler is called
// in the next frame, after its physics steps, as the interface would.
engine::Routine PressFill(engine::Ref<game::InterfaceController> ic, game::CropType crop) {
  co_await engine::NextFrame();
  if (game::InterfaceController* ui = ic.get(); ui && !ui->ButtonFillGrain(crop) && crop != game::CropType::feed)
    engine::log::Info("platform-fill: no empty trailer of the driven machine took it");
}

// platform-fill corn|wheat|soybeans|barley|feed: the grain platform's fill button of that store.
bool PlatformFillCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevel(context.engine);
  game::GrainPlatform* platform = level ? level->grain_platform.get() : nullptr;
  game::InterfaceController* ic = context.engine.scene().FindObjectOfType<game::InterfaceController>();
  if (!platform || !ic) {
    engine::log::Error("platform-fill: the game has no grain platform or no interface");
    return false;
  }
  const std::string& store = args.Text("STORE");
  const game::CropType crop = FillCrop(store);
  const std::int32_t* units = platform->Store(crop);
  platform->StartRoutine(PressFill(engine::Ref<game::InterfaceController>(ic), crop));
  context.out << nlohmann::json{{"command", "platform-fill"}, {"store", store}, {"units", units ? *units : 0}}.dump()
              << '\n';
  return true;
}

nlohmann::json Pose(const engine::Transform& t) {
  const engine::Vector3 p = t.position();
  return {{"position", {p.x, p.y, p.z}}, {"heading", t.rotation().EulerAngles().y}};
}

float Heading(const ConsoleArgs& args) { return args.Float("HEADING", 0); }

// vehicle-place VEHICLE X Z [HEADING]: moves a parked machine with nothing hitched.
bool VehiclePlaceCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("VEHICLE");
  const auto vehicles = game::SceneVehicles(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(vehicles.size())) {
    engine::log::Error("vehicle-place: no vehicle {} ({} in the scene)", index, vehicles.size());
    return false;
  }
  auto* vc = vehicles[static_cast<std::size_t>(index)]->GetComponent<game::VehicleController>();
  if (!vc || !game::PlaceVehicle(*vc, args.Float("X"), args.Float("Z"), Heading(args))) return false;
  nlohmann::json out = Pose(vc->transform());
  out["command"] = "vehicle-place";
  out["vehicle"] = index;
  context.out << out.dump() << '\n';
  return true;
}

// implement-place IMPLEMENT X Z [HEADING]: moves an implement that hangs on nothing.
bool ImplementPlaceCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int index = args.Int("IMPLEMENT");
  const auto implements = game::SceneImplements(context.engine.scene());
  if (index < 0 || index >= static_cast<int>(implements.size())) {
    engine::log::Error("implement-place: no implement {} ({} in the scene)", index, implements.size());
    return false;
  }
  game::ImplementController* ic = implements[static_cast<std::size_t>(index)];
  if (!game::PlaceImplement(*ic, args.Float("X"), args.Float("Z"), Heading(args))) return false;
  nlohmann::json out = Pose(ic->transform());
  out["command"] = "implement-place";
  out["implement"] = index;
  context.out << out.dump() << '\n';
  return true;
}

const bool kRegistered =
    RegisterConsoleCommand({"platform-fill", {ChoiceArg("STORE", {"corn", "wheat", "soybeans", "barley", "feed"})},
                            PlatformFillCommand}) &&
    RegisterConsoleCommand({"vehicle-place",
                            {IntArg("VEHICLE"), FloatArg("X"), FloatArg("Z"), FloatArg("HEADING").Optional(1)},
                            VehiclePlaceCommand}) &&
    RegisterConsoleCommand({"implement-place",
                            {IntArg("IMPLEMENT"), FloatArg("X"), FloatArg("Z"), FloatArg("HEADING").Optional(1)},
                            ImplementPlaceCommand});

}  // namespace
}  // namespace app
