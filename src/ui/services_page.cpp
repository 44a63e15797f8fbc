/*
 * Builds the services page inside the menu and the dealership's panel under the tree's root, both
 * hidden at first. The code only lays widgets out and names their handlers; `InterfaceController`
 * registers those handlers and switches the hired mark and the tile buttons while the page is
 * shown.
 */
#include "ui/services_page.h"

#include <fmt/format.h>

#include "level/level_controller.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "ui/number_text.h"
#include "ui/panel_widgets.h"

namespace game {
namespace {

constexpr int kTilesPerSide = 4;
constexpr float kTileButtonWidth = 150, kTileButtonHeight = 60, kTileStepX = 170, kTileStepY = 70;

}  // namespace

std::string CropDusterTileButton(int tile) { return fmt::format("CropDusterTile_{}", tile); }

engine::Widget& BuildServicesPage(engine::Widget& menu) {
  engine::Widget& page = menu.Add(panel::Panel("ServicesPanel", {0.5f, 0.5f, 0, -20, 900, 500}, false));
  page.Add(panel::Text("ServicesCropDusterTitle",
                       "Crop duster: spray a field tile for $" + FormatWholeWithSeparators(LevelController::kCropDusterFee),
                       {0.5f, 1, 0, -30, 700, 40}));
  engine::Widget hired = panel::Text("CD_Hired", "Crop Duster Hired", {0.5f, 0, 0, 30, 400, 40});
  hired.active = false;
  page.Add(std::move(hired));
  // Tile n lies at column floor(n / 4) west to east and row n % 4 south to north.
  const float left = -kTileStepX * (kTilesPerSide - 1) / 2;
  for (int n = 0; n < LevelController::kFieldTileCount; ++n) {
    // The columns are centred on the page: `left` is -170 * 3 / 2 = -255. Tile 5 is in column 1
    // and row 1, so x = -255 + 170 = -85 and y = -90 - 70 * 2 = -230; tile 3, the northmost of
    // column 0, is at y = -90.
    const float x = left + kTileStepX * static_cast<float>(n / kTilesPerSide);
    const float y = -90 - kTileStepY * static_cast<float>(kTilesPerSide - 1 - n % kTilesPerSide);
    page.Add(panel::Button(CropDusterTileButton(n), fmt::format("Tile {}", n), panel::WithArgument("CropDusterService", n),
                           {0.5f, 1, x, y, kTileButtonWidth, kTileButtonHeight, 0.5f, 1}));
  }
  return page;
}

engine::Widget& BuildDealershipPanel(engine::UiTree& tree) {
  engine::Widget dealership = panel::Make(engine::WidgetKind::panel, "DealershipPanel", {});
  // Anchors on opposite corners with zero size make the panel cover its parent whatever the canvas
  // size.
  dealership.transform.anchor_min_x = dealership.transform.anchor_min_y = 0;
  dealership.transform.anchor_max_x = dealership.transform.anchor_max_y = 1;
  dealership.transform.size_x = dealership.transform.size_y = 0;
  dealership.active = false;
  engine::Widget& added = tree.root().Add(std::move(dealership));
  // The text goes into `added`, the widget in the tree, since `dealership` has been moved from.
  // Its top right corner is the pivot, so it keeps 20 units from the panel's corner.
  added.Add(panel::Text("current_money", "", {1, 1, -20, -20, 300, 40, 1, 1}));
  return added;
}

}  // namespace game
