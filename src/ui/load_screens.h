#pragma once
// The screens the save and load routines switch (SaveScreens): the start menu's panel, the
// loading image with its label, the room's chat window, the saving notice and the new game's
// starting-fleet panel with its three choices (buttons "choose_tractor_0" to "choose_tractor_2",
// each calling SelectStartingTractor with its number). Built last, over every other screen.
namespace engine {
class UiTree;
}

namespace game {

class InterfaceController;

// Adds the screens to `tree` (replacing ones built before), all hidden, puts them in the
// controller's widgets and registers the fleet choices' handlers.
void BuildLoadScreens(engine::UiTree& tree, InterfaceController& ic);

}  // namespace game
