#include "world/interface_panels.h"

#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_tree.h"
#include "ui/field_map_panel.h"
#include "ui/interface_controller.h"
#include "ui/market_panel.h"
#include "ui/menu_tabs.h"
#include "ui/map_seat.h"
#include "ui/weather_panel.h"
#include "vehicles/vehicle_controller.h"
#include "world/vehicle_spawn.h"

namespace game {
namespace {

// The seat the map takes and leaves: the level's current vehicle, as the console's driving takes
// it. Placing the walking player and the cameras belongs to the player, which the game does not
// have yet.
class LevelMapSeat final : public engine::Component, public MapSeat {
 public:
  engine::Ref<LevelController> level;

  bool MapDriveVehicle(int index) override {
    LevelController* l = level.get();
    if (!l || index < 0 || index >= static_cast<int>(l->Vehicles.size())) return false;
    engine::SceneObject* o = l->Vehicles[static_cast<std::size_t>(index)].get();
    VehicleController* vc = o ? o->GetComponent<VehicleController>() : nullptr;
    if (!vc) return false;
    // Another player's machine stays theirs unless a hired worker drives it.
    if (l->playing_multiplayer && vc->is_mp_driven && !vc->hired_worker) return false;
    TakeSeat(*l, *vc);
    return true;
  }

  void ExitVehicle() override {
    LevelController* l = level.get();
    if (!l || !l->is_driving) return;
    if (VehicleController* vc = l->current_vehicle.get()) vc->is_driving = false;
    l->current_vehicle = nullptr;
    l->is_driving = false;
  }
};

}  // namespace

void AddInterfacePanels(engine::Scene& scene, LevelController& level, InterfaceController& interface) {
  auto* seat = level.object().AddComponent<LevelMapSeat>();
  seat->level = level;

  engine::SceneObject& ui = interface.object();
  auto* map = ui.AddComponent<FieldMapPanel>();
  map->LC = level;
  map->IC = interface;
  map->seat = seat;
  auto* market = ui.AddComponent<MarketPanel>();
  market->LC = level;
  auto* weather = ui.AddComponent<WeatherPanel>();
  weather->LC = level;
  auto* menu = ui.AddComponent<MenuTabs>();
  menu->map = map;
  menu->market = market;
  menu->weather = weather;
  interface.menu = menu;
  menu->Build(engine::UiTree::Of(scene.engine()));
}

}  // namespace game
