// Console commands on what is drawn: put the main camera somewhere, looking somewhere, so that a
// script can see what the camera decides (levels of detail, occlusion, tree groups, zones), draw
// every zoned thing, and free the loaded assets that nothing holds any more.
#include <nlohmann/json.hpp>

#include <ostream>

#include "app/console.h"
#include "level/zone_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/resources.h"

namespace app {
namespace {

// camera-move X Y Z [LOOK_X LOOK_Y LOOK_Z]: without a target the camera keeps its direction.
bool CameraMoveCommand(ConsoleContext& context, const ConsoleArgs& args) {
  engine::Camera* camera = engine::Camera::main(context.engine.scene());
  if (!camera) {
    engine::log::Error("camera-move: the scene has no main camera");
    return false;
  }
  engine::Transform& t = camera->transform();
  t.SetPosition({args.Float("X"), args.Float("Y"), args.Float("Z")});
  if (args.Has("LOOK_X")) t.LookAt(engine::Vector3(args.Float("LOOK_X"), args.Float("LOOK_Y"), args.Float("LOOK_Z")));
  const engine::Vector3 p = t.position(), f = t.forward();
  context.out << nlohmann::json{{"command", "camera-move"}, {"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}}
                     .dump()
              << '\n';
  return true;
}

// unload-unused-assets: what a renderer gave up (a level's meshes, a swapped-out material) goes.
bool UnloadUnusedAssetsCommand(ConsoleContext& context, const ConsoleArgs&) {
  engine::Resources& resources = engine::Resources::Of(context.engine);
  const int freed = resources.UnloadUnusedAssets();
  context.out << nlohmann::json{{"command", "unload-unused-assets"}, {"freed", freed},
                                {"meshes_loaded", resources.loaded_mesh_count()}}
                     .dump()
              << '\n';
  return true;
}

// zones-show-all on|off: the zone culling's test switch, every zoned thing drawn wherever the camera is.
bool ZonesShowAllCommand(ConsoleContext& context, const ConsoleArgs& args) {
  auto* zones = context.engine.scene().FindObjectOfType<game::ZoneController>();
  if (!zones) {
    engine::log::Error("zones-show-all: the scene has no zone culling");
    return false;
  }
  zones->show_all = args.Text("SWITCH") == "on";
  context.out << nlohmann::json{{"command", "zones-show-all"}, {"show_all", zones->show_all}}.dump() << '\n';
  return true;
}

const bool kRegistered =
    RegisterConsoleCommand({"camera-move",
                            {FloatArg("X"), FloatArg("Y"), FloatArg("Z"), FloatArg("LOOK_X").Optional(1),
                             FloatArg("LOOK_Y").Optional(1), FloatArg("LOOK_Z").Optional(1)},
                            CameraMoveCommand}) &&
    RegisterConsoleCommand({"unload-unused-assets", {}, UnloadUnusedAssetsCommand}) &&
    RegisterConsoleCommand({"zones-show-all", {ChoiceArg("SWITCH", {"on", "off"})}, ZonesShowAllCommand});

}  // namespace
}  // namespace app
