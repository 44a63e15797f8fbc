// The planes on the console and in --state: the flyover started now, the crop duster hired over a
// tile, and each plane's flight with the flyover timer.
#include <nlohmann/json.hpp>

#include <ostream>

#include "app/console.h"
#include "app/farm_lookup.h"
#include "app/state.h"
#include "fields/crop_duster.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "ui/interface_controller.h"

namespace app {
namespace {

nlohmann::json PlaneState(const game::CropDuster* plane) {
  if (!plane) return nullptr;
  const engine::Transform& body = plane->body();
  const engine::Vector3 p = body.position();
  const engine::Vector3 e = body.euler_angles();
  return {{"shown", plane->shown()},
          {"position", {p.x, p.y, p.z}},
          {"heading", e.y},
          {"current_point_index", plane->current_point_index},
          {"points", plane->point_count()},
          {"path", plane->points ? nlohmann::json(plane->points->name()) : nlohmann::json()},
          {"engine_pitch", plane->engine_pitch},
          {"plumes", plane->plumes_playing},
          {"cells_sprayed", plane->cells_sprayed},
          {"money_spent", plane->money_spent}};
}

nlohmann::json PlanesState(const game::LevelController& level) {
  return {{"crop_duster", PlaneState(level.CropDusterPlane.get())},
          {"flyover", PlaneState(level.CropDusterPlaneFlyover.get())},
          {"flyover_timer", level.CropDusterPlaneFlyoverTimer}};
}

// flyover: the flyover plane sets off now, as the flyover timer would start it.
bool FlyoverCommand(ConsoleContext& context, const ConsoleArgs&) {
  game::LevelController* level = FindLevelFor(context.engine, "flyover");
  if (!level) return false;
  const bool started = level->StartPlaneFlyover();
  nlohmann::json out{{"command", "flyover"}, {"started", started}};
  out.update(PlanesState(*level));
  context.out << out.dump() << '\n';
  return started;
}

// crop-duster FIELD: hires the crop duster over tile FIELD through the services page's handler.
bool CropDusterCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevelFor(context.engine, "crop-duster");
  game::InterfaceController* ic = context.engine.scene().FindObjectOfType<game::InterfaceController>();
  if (!level) return false;
  if (!ic) {
    engine::log::Error("crop-duster: there is no interface");
    return false;
  }
  const int field = args.Int("FIELD");
  const bool hired = ic->CropDusterService(field);
  nlohmann::json out{{"command", "crop-duster"}, {"field", field}, {"hired", hired}, {"money", level->PlayerMoney}};
  out.update(PlanesState(*level));
  context.out << out.dump() << '\n';
  return hired;
}

const bool kFlyover = RegisterConsoleCommand({"flyover", {}, FlyoverCommand});
const bool kCropDuster = RegisterConsoleCommand({"crop-duster", {IntArg("FIELD").AtLeast(0)}, CropDusterCommand});

const bool kPlanesState = RegisterStateWriter("planes", [](const RunContext&, engine::Engine& engine,
                                                           nlohmann::json& state) {
  if (const game::LevelController* level = FindLevel(engine)) state["planes"] = PlanesState(*level);
});

}  // namespace
}  // namespace app
