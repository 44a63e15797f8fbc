#pragma once
// The widgets of the driving and walking screen that the interface frame works: the control sets
// shown or hidden as a whole, the header panels with their touch menus, the touch sliders, pads
// and sticks, and the context action buttons with their labels. BuildInterfaceFrame adds them to
// the engine's interface tree under one panel named "InterfaceFrame" (replacing one built before)
// and returns where they are; the tree owns them.
#include <vector>

namespace engine {
class Scene;
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

class InterfaceController;
class LevelController;

struct InterfaceWidgets {
  using W = engine::Widget*;
  W frame = nullptr;  // "InterfaceFrame"
  // Control sets.
  W TouchControls = nullptr, MobileSteeringControls = nullptr, MobileWalkingControls = nullptr;
  W ControllerLabels = nullptr, ControlList = nullptr, tiltInput = nullptr, sliderSteering = nullptr;
  W joystickLoader = nullptr;
  // Header sets and their touch-only menus.
  W Header = nullptr, VehicleHeaderPanel = nullptr, PlayerHeaderPanel = nullptr;
  W VehicleHeaderPanelTouchMenu = nullptr, VehicleHeaderPanelTouchActionMenu = nullptr;
  W PlayerHeaderPanelTouchMenu = nullptr, PlayerHeaderPanelTouchHome = nullptr;
  W HeaderRabbit = nullptr, HeaderTurtle = nullptr;
  // Touch controls.
  W TouchActionList = nullptr, ThrottleSlider = nullptr, SteeringSlider = nullptr, ThrottleHandle = nullptr;
  W ThrottleRabbit = nullptr, ThrottleTurtle = nullptr;
  W walkJoystickKnob = nullptr, loaderJoystickKnob = nullptr, playerTouchPad = nullptr, vehicleTouchPad = nullptr;
  // Context buttons and their labels.
  W buttonEnterVehicle = nullptr, labelEnterVehicle = nullptr;
  W buttonConnectImplement = nullptr, labelConnectImplement = nullptr, buttonDisconnectImplement = nullptr;
  W buttonConnectSecondHitch = nullptr, labelAttachSecondHitch = nullptr, buttonDisconnectSecondHitch = nullptr;
  W buttonRefillFuel = nullptr, labelRefillFuel = nullptr, buttonFillFertilizer = nullptr, labelFillFertilizer = nullptr;
  W buttonFoldUnfold = nullptr, labelFoldImplement = nullptr, buttonRaiseLower = nullptr, labelRaiseImplement = nullptr;
  W buttonActivate = nullptr, labelActivateImplement = nullptr, buttonActivateIndicator = nullptr;
  W buttonAuger = nullptr, labelAuger = nullptr, buttonFillPlanter = nullptr, labelFillPlanter = nullptr;
  W buttonChangeSeed = nullptr, labelChangeSeed = nullptr, buttonMarkers = nullptr, labelMarkers = nullptr;
  // The vehicle header's touch menu.
  W buttonExitVehicle = nullptr, buttonChangeVehicle = nullptr, buttonToggleRange = nullptr;
  // Panels of other screens whose visibility the frame tests; found by name, null when absent.
  W MenuPanel = nullptr, DealershipPanel = nullptr, LivestockLoadPanel = nullptr, choose_tractor_panel = nullptr;
  W StartMenuPanel = nullptr, loading_text_label = nullptr;
  // The menu's services page with its crop-duster mark and one hire button per field tile (by tile
  // number), and the dealership panel's money text.
  W ServicesPanel = nullptr, CD_Hired = nullptr, current_money = nullptr;
  std::vector<W> CropDusterTiles;
  // The load and save screens (BuildLoadScreens): the loading image with its label, the room's
  // chat window with the channel it joins first, the saving notice and the tutorial panels a new
  // game's fleet choice opens (the first two of them).
  W loading_image = nullptr, chat_panel = nullptr, chat_channel_text = nullptr, SavingLabel = nullptr;
  std::vector<W> TutorialPanels;
};

// Adds the frame's widgets (see above) to `tree`; the handlers they name are the interface
// controller's (InterfaceController::RegisterHandlers).
InterfaceWidgets BuildInterfaceFrame(engine::UiTree& tree);
// Makes the scene's interface controller for `level` with the frame's widgets in the engine's
// tree and its handlers registered (the tree is bound once every screen is built).
InterfaceController& AddInterfaceController(engine::Scene& scene, LevelController& level);
// Finds the other screens' panels by name (after every screen is built).
void FindOtherPanels(engine::UiTree& tree, InterfaceWidgets& widgets);

}  // namespace game
