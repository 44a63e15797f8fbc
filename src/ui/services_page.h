#pragma once
// The in-game menu's services page and the dealership's panel. The page (`ServicesPanel`, shown by
// the menu's services tab) holds a button per field tile that hires the crop duster over it
// ("CropDusterService(N)", laid out as the tiles lie, north up) and the mark `CD_Hired`, shown by
// the interface frame while a hired flight is under way. The dealership's panel
// (`DealershipPanel`, full screen, hidden until its screens open it) holds the money text
// `current_money` that the interface frame writes. The tree owns both.
#include <string>

namespace engine {
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

// The name of the crop-duster button of tile `tile`.
std::string CropDusterTileButton(int tile);

// Adds the services page to the menu panel `menu`; returns the page.
engine::Widget& BuildServicesPage(engine::Widget& menu);
// Adds the dealership's panel under the tree's root; returns the panel.
engine::Widget& BuildDealershipPanel(engine::UiTree& tree);

}  // namespace game
