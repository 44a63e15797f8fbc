/*
 * Attaches the menu's page components to the interface controller's object and wires them to the
 * level, the interface and the player's seat. The work is split in two: one function makes the
 * settings page, the other makes the remaining pages, finds the settings page on the same object
 * and hands them all to the menu. The widgets are built only after the menu has its page pointers.
 */
#include "world/interface_panels.h"

#include "farm/dealership_controller.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_tree.h"
#include "ui/field_map_panel.h"
#include "ui/interface_controller.h"
#include "save/settings_file.h"
#include "ui/market_panel.h"
#include "ui/menu_tabs.h"
#include "ui/services_page.h"
#include "ui/map_seat.h"
#include "ui/settings_panel.h"
#include "ui/weather_panel.h"
#include "world/player_seat.h"
#include "world/world_tuning.h"

namespace game {

SettingsPanel& AddSettingsPanel(LevelController& level, InterfaceController& interface, float day_speed) {
  auto* settings = interface.object().AddComponent<SettingsPanel>();
  settings->LC = level;
  settings->IC = interface;
  settings->day_speed_range = {tuning::kDaySpeedSliderMin, kMaxDaySpeed, day_speed, false};
  settings->touch_sensitivity_range.min = tuning::kTouchSensitivityMin;
  settings->touch_sensitivity_range.max = tuning::kTouchSensitivityMax;
  // The starting day speed goes both into the slider's range and into the page's own field, so the
  // two agree before anything moves the slider.
  settings->daySpeed = day_speed;
  return *settings;
}

void AddInterfacePanels(engine::Scene& scene, LevelController& level, InterfaceController& interface) {
  // The player's seat, which the map's drive button takes and a sale leaves.
  auto* seat = level.object().GetComponent<PlayerSeat>();

  engine::SceneObject& ui = interface.object();
  auto* map = ui.AddComponent<FieldMapPanel>();
  map->LC = level;
  map->IC = interface;
  // The seat is optional: when the level's object has no PlayerSeat, the map's seat reference is
  // left as it was constructed.
  if (seat) map->seat = engine::Ref<MapSeat>(seat, *seat);
  auto* market = ui.AddComponent<MarketPanel>();
  market->LC = level;
  auto* weather = ui.AddComponent<WeatherPanel>();
  weather->LC = level;
  auto* menu = ui.AddComponent<MenuTabs>();
  menu->map = map;
  menu->market = market;
  menu->weather = weather;
  // Null unless AddSettingsPanel ran on this interface before, so that call has to come first for
  // the menu to get a settings page.
  menu->settings = ui.GetComponent<SettingsPanel>();
  interface.menu = menu;
  menu->Build(engine::UiTree::Of(scene.engine()));
  BuildDealershipPanel(engine::UiTree::Of(scene.engine()));
  // The dealership's teleport lands at its door, where its button is offered.
  if (const DealershipController* dealer = level.DLC.get())
    if (const engine::Transform* door = dealer->dealershipDoorTrigger.get()) interface.dealership_spot = door->position();
}

}  // namespace game
