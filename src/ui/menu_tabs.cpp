/*
 * Builds the in-game menu and decides which of its pages is visible. Build creates the menu panel,
 * its tab buttons and the pages of the panel components that are set, and registers handlers that
 * lead back to ButtonMenuItem and ToggleMenu. ButtonMenuItem first hides the pages it knows and
 * then shows and refreshes the chosen one, while ToggleMenu only shows or hides the whole menu, so
 * the page last chosen is still there on reopening. The tree owns the widgets; OnDestroy takes
 * them out again.
 */
#include "ui/menu_tabs.h"

#include <algorithm>

#include "platform/ui/ui_tree.h"
#include "ui/field_map_panel.h"
#include "ui/market_panel.h"
#include "ui/panel_widgets.h"
#include "ui/services_page.h"
#include "ui/settings_panel.h"
#include "ui/weather_panel.h"

namespace game {
namespace {

using engine::Widget;

// The tab buttons that this menu has pages for, left to right.
struct TabButton {
  const char* name;
  const char* text;
  // The number given to ButtonMenuItem, which is separate from the button's place in the row.
  int tab;
};
constexpr TabButton kTabButtons[] = {
    {"MenuTabFields", "Fields", MenuTabs::kFields},
    {"MenuTabEquipment", "Equipment", MenuTabs::kEquipment},
    {"MenuTabMarket", "Market", MenuTabs::kMarket},
    {"MenuTabWeather", "Weather", MenuTabs::kWeather},
    {"MenuTabSettings", "Settings", MenuTabs::kSettings},
    {"MenuTabServices", "Services", MenuTabs::kServices},
};

// The row of tab buttons along the top, clear of the menu and close buttons at the right.
constexpr float kTabStep = 150, kTabWidth = 140;

// Pages of the other tabs, shown by name when some part of the interface has put them in the tree.
constexpr const char* kOtherPages[] = {"LivestockMenuPanel", "HelpPanel", "settings_panel", "SeasonsPanel",
                                       "ServicesPanel"};

}  // namespace

void MenuTabs::Build(engine::UiTree& tree) {
  tree_ = &tree;
  Widget menu = panel::Make(engine::WidgetKind::panel, "MenuPanel", {});
  menu.transform.anchor_min_x = menu.transform.anchor_min_y = 0;
  menu.transform.anchor_max_x = menu.transform.anchor_max_y = 1;
  menu.transform.size_x = menu.transform.size_y = 0;
  menu.colour = {0.08f, 0.1f, 0.08f, 0.92f};
  menu.active = false;
  MenuPanel = &tree.root().Add(std::move(menu));
  // Opens and closes the menu from the playing screen.
  MenuButton = &tree.root().Add(panel::Button("MenuButton", "Menu", "ToggleMenu", {1, 1, -70, -30, 120, 44}));

  const engine::Ref<MenuTabs> self(this);
  for (std::size_t i = 0; i < std::size(kTabButtons); ++i) {
    const TabButton& b = kTabButtons[i];
    // The tab number is part of the handler's name, so each button reaches its own handler.
    const std::string handler = panel::WithArgument("ButtonMenuItem", b.tab);
    // With a step of 150 the six buttons sit at x = 100, 250, 400 and so on to 850, leaving 10
    // between neighbours 140 wide.
    MenuPanel->Add(panel::Button(b.name, b.text, handler,
                                 {0, 1, 100 + kTabStep * static_cast<float>(i), -30, kTabWidth, 44}));
    tree.SetHandler(handler, [self, tab = b.tab](Widget&) {
      if (MenuTabs* m = self.get()) m->ButtonMenuItem(tab);
    });
  }
  MenuPanel->Add(panel::Button("MenuClose", "X", "ToggleMenu", {1, 1, -40, -30, 44, 44}));
  tree.SetHandler("ToggleMenu", [self](Widget&) {
    if (MenuTabs* m = self.get()) m->ToggleMenu();
  });

  // The components must be set before Build runs, because one that is null here gets no page. Each
  // builds under MenuPanel, so its page is hidden and removed together with the menu.
  if (FieldMapPanel* m = map.get()) m->Build(tree, *MenuPanel);
  if (MarketPanel* m = market.get()) m->Build(tree, *MenuPanel);
  if (WeatherPanel* w = weather.get()) w->Build(tree, *MenuPanel);
  if (SettingsPanel* s = settings.get()) s->Build(tree, *MenuPanel);
  BuildServicesPage(*MenuPanel);
  tree.Bind();
}

// Looks the page up by name at each call, so a page added to the tree after Build can still be
// found; null before Build.
Widget* MenuTabs::Page(const char* name) const { return tree_ ? tree_->Find(name) : nullptr; }

// Hiding everything first means no case below has to know which page was open before. A number
// without a case leaves all these pages hidden.
void MenuTabs::ButtonMenuItem(int menu_item) {
  FieldMapPanel* m = map.get();
  MarketPanel* mk = market.get();
  WeatherPanel* w = weather.get();
  if (m) {
    for (Widget* x : {m->map_quadrant_image, m->MenuFields, m->MapEquipmentPanel, m->MenuEquipment,
                      m->selected_equipment_icon})
      panel::SetActive(x, false);
  }
  if (mk) panel::SetActive(mk->MenuMarketPanel, false);
  if (w) panel::SetActive(w->WeatherPanelPage, false);
  for (const char* name : kOtherPages) panel::SetActive(Page(name), false);
  open_tab = menu_item;

  switch (menu_item) {
    case kFields:
      if (m && m->map_quadrant_image) {
        panel::SetActive(m->MenuFields, true);
        m->map_quadrant_image->active = true;
        // The fields and equipment pages share this one map image, so each sets its horizontal
        // place again when it opens.
        m->map_quadrant_image->transform.anchored_x = kFieldsMapX;
      }
      break;
    case kEquipment:
      if (m && m->map_quadrant_image) {
        panel::SetActive(m->MapEquipmentPanel, true);
        panel::SetActive(m->MenuEquipment, true);
        m->map_quadrant_image->active = true;
        m->map_quadrant_image->transform.anchored_x = kEquipmentMapX;
        panel::SetActive(m->selected_equipment_icon, true);
        // Has to run before the next line, which takes the quadrant to display from
        // selected_equipment_quadrant.
        m->EquipmentQuadrant();
        m->map_quadrant = m->selected_equipment_quadrant;
      }
      break;
    case kMarket:
      if (mk) {
        panel::SetActive(mk->MenuMarketPanel, true);
        // The price lines are rebuilt at each opening, so they show the markets as they stand now.
        mk->UpdateMarketPanel();
      }
      break;
    case kWeather:
      if (w) {
        panel::SetActive(w->WeatherPanelPage, true);
        w->SetupWeatherPanel();
      }
      break;
    case kLivestock: panel::SetActive(Page("LivestockMenuPanel"), true); break;
    case kHelp: panel::SetActive(Page("HelpPanel"), true); break;
    case kSettings: panel::SetActive(Page("settings_panel"), true); break;
    case kSeasons: panel::SetActive(Page("SeasonsPanel"), true); break;
    case kServices: panel::SetActive(Page("ServicesPanel"), true); break;
    default: break;
  }
}

void MenuTabs::ToggleMenu() {
  if (!MenuPanel) return;
  MenuPanel->active = !MenuPanel->active;
  // On opening only, the map goes to the player's quadrant, replacing one left from earlier
  // browsing or from the equipment tab. PlayerQuadrant comes first because player_quadrant is read
  // right after it.
  if (MenuPanel->active)
    if (FieldMapPanel* m = map.get()) {
      m->PlayerQuadrant();
      m->map_quadrant = m->player_quadrant;
    }
}

void MenuTabs::OnDestroy() {
  // Without a finished Build there is nothing in the tree to take out.
  if (!tree_ || !MenuPanel) return;
  auto& top = tree_->root().children;
  // Erasing destroys the two widgets and the menu's children, so both pointers are reset straight
  // afterwards. Comparing addresses rather than names leaves a like-named widget of another owner
  // alone.
  std::erase_if(top, [&](const std::unique_ptr<Widget>& w) { return w.get() == MenuPanel || w.get() == MenuButton; });
  MenuPanel = nullptr;
  MenuButton = nullptr;
  // The pages' widgets went with the menu; their components go with this object.
  tree_->Bind();
}

}  // namespace game
