#pragma once
// The in-game menu: the panel `MenuPanel` with a button per tab, of which one page shows at a
// time. This builds the menu and the pages of the field map, the equipment, the market, the
// weather, the settings and the services; the other tabs' pages (livestock, help, seasons) are
// hidden and shown by name when they are in the tree.
#include <string>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

class FieldMapPanel;
class MarketPanel;
class SettingsPanel;
class WeatherPanel;

class MenuTabs : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kInterfacePanels;
  // The tabs' numbers.
  enum Tab { kFields = 0, kEquipment = 1, kLivestock = 2, kMarket = 3, kWeather = 4, kHelp = 5, kSettings = 6,
             kSeasons = 7, kServices = 8 };
  // The map picture's local x on the fields and on the equipment tab.
  static constexpr float kFieldsMapX = 0, kEquipmentMapX = 256;

  engine::Ref<FieldMapPanel> map;
  engine::Ref<MarketPanel> market;
  engine::Ref<WeatherPanel> weather;
  engine::Ref<SettingsPanel> settings;

  engine::Widget* MenuPanel = nullptr;   // hidden until opened
  engine::Widget* MenuButton = nullptr;  // on the playing screen: opens and closes the menu
  int open_tab = -1;                    // the tab last chosen; -1 before any

  // Makes MenuPanel under the tree's root with its tab buttons and close button, the menu button, the pages of the
  // three panels inside it, and registers the handlers; then binds the tree.
  void Build(engine::UiTree& tree);

  // Hides every page, then shows the page of `menu_item` (any other number: none).
  void ButtonMenuItem(int menu_item);
  // Shows the menu when hidden and hides it when shown; on opening, the map shows the player's
  // quadrant.
  void ToggleMenu();

  // The menu leaves the tree with its component.
  void OnDestroy() override;

 private:
  engine::Widget* Page(const char* name) const;
  engine::UiTree* tree_ = nullptr;
};

}  // namespace game
