// The interface frame: the widgets of the driving and walking screen, and the frame's steps that
// switch between touch and gamepad, keep the control sets and header panels up and map the
// gamepad onto the virtual axes and the button operations.
#include "ui/interface_frame.h"

#include <string>
#include <utility>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/device_tilt.h"
#include "platform/input/gamepad.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "ui/interface_controller.h"
#include "ui/menu_tabs.h"
#include "ui/services_page.h"
#include "vehicles/camera_switcher.h"
#include "vehicles/implement_controller.h"
#include "vehicles/smooth_follow.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game {
namespace {

using engine::Widget;
using engine::WidgetKind;

// The touch action list's x: beside the steering slider, or at the edge when there is none (tilt
// steering, or the narrower 4:3 layout).
constexpr float kActionListAtEdge = -36;
// The steering slider's panel ends 40 from the right edge and is 340 wide, so its left side lies
// at -380. At -400 the list stands 20 clear of it.
constexpr float kActionListBesideSlider = -400;
constexpr float kControlListWidth = 256;
constexpr float kControlListRow = 40;
// The throttle handle's travel (Part of the slider's look): -30 at rest-or-below, +30 at full.
constexpr float kThrottleHandleLow = -30;
constexpr float kThrottleHandleTravel = 60;
// The on-screen sticks without pictures: see-through rings and knobs over the view.
constexpr engine::Color kStickBaseColour{1, 1, 1, 0.25f};
constexpr engine::Color kStickKnobColour{1, 1, 1, 0.6f};

// The fields stand in the order in which Make copies them into the transform. x, y is the offset
// of the pivot from the anchor point, with y growing upwards: anchor 1 is the parent's top or
// right edge.
struct Place {
  float ax, ay;    // anchor (both corners at one point)
  float px, py;    // pivot
  float x, y;      // anchored position
  float w, h;      // size
};

// The anchor is written twice, as both corners, so w and h are the real size and the widget does
// not stretch with its parent. Panels are made clear because they only group other widgets; the
// other kinds keep the default colour until the caller sets one.
Widget Make(std::string name, WidgetKind kind, Place p, std::string text = {}) {
  Widget w;
  w.name = std::move(name);
  w.kind = kind;
  w.transform = {p.ax, p.ay, p.ax, p.ay, p.px, p.py, p.x, p.y, p.w, p.h};
  w.text = std::move(text);
  if (kind == WidgetKind::panel) w.colour = engine::Color::Clear();
  return w;
}

// A panel spanning its parent.
Widget Stretch(std::string name) {
  Widget w;
  w.name = std::move(name);
  // The anchors run from corner to corner and the size is zero, so the panel covers its parent
  // exactly and follows it when it changes size.
  w.transform = {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0};
  w.colour = engine::Color::Clear();
  return w;
}

// op is a handler's name, not a function: it must match a name registered with the tree, as
// RegisterHandlers does for the buttons here. The returned pointer refers to the child inside the
// parent, so it serves only as long as that child exists.
Widget* Button(Widget& parent, std::string name, std::string op, Place p, std::string text) {
  Widget& b = parent.Add(Make(std::move(name), WidgetKind::button, p, std::move(text)));
  b.on_click = std::move(op);
  b.colour = {0.15f, 0.15f, 0.15f, 0.8f};
  return &b;
}

// Takes null, so callers need not test for panels that were not found, and writes only on a
// change, so it can be called each frame with the same answer.
void Show(Widget* w, bool on) {
  if (w && w->active != on) w->active = on;
}
// Reads the widget's own flag only: a widget that is active inside a hidden parent still counts as
// shown here. Null counts as hidden.
bool Shown(const Widget* w) { return w && w->active; }

// Counts direct children only. GamepadFrame multiplies the result by the row height to size the
// control list.
int ShownChildren(const Widget& w) {
  int n = 0;
  for (const auto& c : w.children) n += c->active ? 1 : 0;
  return n;
}

}  // namespace

// Builds the whole widget tree in code and returns raw pointers into it. The tree keeps the
// widgets, so the returned struct has to replace any older one after a rebuild.
InterfaceWidgets BuildInterfaceFrame(engine::UiTree& tree) {
  Widget& root = tree.root();
  // Drops the frame of an earlier build first; otherwise a second call would leave two frames with
  // the same names under the root.
  std::erase_if(root.children, [](const auto& c) { return c->name == "InterfaceFrame"; });
  InterfaceWidgets u;
  Widget& frame = root.Add(Stretch("InterfaceFrame"));
  u.frame = &frame;

  // The header across the top: the driving one and the walking one, each with touch menus.
  Widget& header = frame.Add(Make("Header", WidgetKind::panel, {0.5f, 1, 0.5f, 1, 0, 0, 1280, 60}));
  u.Header = &header;
  Widget& vehicle_header = header.Add(Stretch("VehicleHeaderPanel"));
  u.VehicleHeaderPanel = &vehicle_header;
  Widget& vehicle_menu = vehicle_header.Add(Make("VehicleHeaderPanelTouchMenu", WidgetKind::panel,
                                                 {1, 0.5f, 1, 0.5f, -10, 0, 360, 50}));
  u.VehicleHeaderPanelTouchMenu = &vehicle_menu;
  // The three buttons are 110 wide and start at 0, 120 and 240, which leaves gaps of 10 and ends
  // at 350 inside the 360 wide menu.
  u.buttonExitVehicle = Button(vehicle_menu, "buttonExitVehicle", "ButtonExitVehicle", {0, 0.5f, 0, 0.5f, 0, 0, 110, 44}, "Exit");
  u.buttonChangeVehicle =
      Button(vehicle_menu, "buttonChangeVehicle", "ButtonChangeVehicle", {0, 0.5f, 0, 0.5f, 120, 0, 110, 44}, "Next");
  u.buttonToggleRange =
      Button(vehicle_menu, "buttonToggleRange", "ToggleRange", {0, 0.5f, 0, 0.5f, 240, 0, 110, 44}, "Range");
  // Turtle and rabbit lie on the same spot of the range button, so just one should be active at a
  // time. The turtle starts shown and the rabbit hidden, as on the throttle slider below.
  u.HeaderTurtle = &u.buttonToggleRange->Add(Make("HeaderTurtle", WidgetKind::image, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 32, 32}));
  u.HeaderTurtle->image = "turtle";
  u.HeaderRabbit = &u.buttonToggleRange->Add(Make("HeaderRabbit", WidgetKind::image, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 32, 32}));
  u.HeaderRabbit->image = "rabbit";
  u.HeaderRabbit->active = false;
  Widget& action_menu = vehicle_header.Add(Make("VehicleHeaderPanelTouchActionMenu", WidgetKind::panel,
                                                {0, 0.5f, 0, 0.5f, 10, 0, 50, 50}));
  u.VehicleHeaderPanelTouchActionMenu = &action_menu;
  Button(action_menu, "buttonHeaderTouchActions", "ToggleHeaderTouchActions", {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 44, 44}, ">");
  Widget& player_header = header.Add(Stretch("PlayerHeaderPanel"));
  u.PlayerHeaderPanel = &player_header;
  u.PlayerHeaderPanelTouchMenu = &player_header.Add(
      Make("PlayerHeaderPanelTouchMenu", WidgetKind::panel, {1, 0.5f, 1, 0.5f, -10, 0, 240, 50}));
  u.PlayerHeaderPanelTouchHome = &player_header.Add(
      Make("PlayerHeaderPanelTouchHome", WidgetKind::panel, {0, 0.5f, 0, 0.5f, 10, 0, 120, 50}));

  // Every on-screen touch control.
  Widget& touch = frame.Add(Stretch("TouchControls"));
  // Parent of the touch widgets outside the header: switching this one panel off takes the
  // steering set, the walking set, the loader stick and the action lists off the screen together.
  u.TouchControls = &touch;
  Widget& steering = touch.Add(Stretch("MobileSteeringControls"));
  u.MobileSteeringControls = &steering;
  Widget& throttle = steering.Add(Make("ThrottleSlider", WidgetKind::slider, {0, 0, 0, 0, 40, 40, 300, 60}));
  // 0.35 is the neutral point of UpdateThrottle, giving neither throttle nor brake. Start gives
  // the slider's script the same number as its position, so change the three together.
  throttle.value = 0.35f;
  throttle.on_changed = "UpdateThrottle";
  throttle.on_pointer = "ThrottleSliderDrag";
  u.ThrottleSlider = &throttle;
  u.ThrottleHandle = &throttle.Add(Make("ThrottleHandle", WidgetKind::image, {0.5f, 0.5f, 0.5f, 0.5f, 0, kThrottleHandleLow, 40, 40}));
  // Anchored to the slider's top left corner with the pivot at its own bottom left, so the picture
  // sits 4 above the slider instead of on it. The rabbit mirrors this on the right.
  u.ThrottleTurtle = &throttle.Add(Make("ThrottleTurtle", WidgetKind::image, {0, 1, 0, 0, 0, 4, 32, 32}));
  u.ThrottleTurtle->image = "turtle";
  u.ThrottleRabbit = &throttle.Add(Make("ThrottleRabbit", WidgetKind::image, {1, 1, 1, 0, 0, 4, 32, 32}));
  u.ThrottleRabbit->image = "rabbit";
  u.ThrottleRabbit->active = false;
  // This panel wraps the slider so that the steering scheme can hide the slider as a whole, while
  // SteeringSlider keeps pointing at the part that holds the value.
  Widget& slider_steering = steering.Add(Make("sliderSteering", WidgetKind::panel, {1, 0, 1, 0, -40, 40, 340, 60}));
  u.sliderSteering = &slider_steering;
  Widget& steer = slider_steering.Add(Make("SteeringSlider", WidgetKind::slider, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 340, 60}));
  // The middle of the slider is straight ahead: UpdateSteering turns 0.5 into 0.
  steer.value = 0.5f;
  steer.on_changed = "UpdateSteering";
  steer.on_pointer = "SteeringSliderDrag";
  u.SteeringSlider = &steer;
  // Shares the bottom right corner with the steering slider. Step 1 of InterfaceFrame shows one
  // and hides the other, and the slider is the one up at the start.
  Widget& tilt = steering.Add(Make("tiltInput", WidgetKind::image, {1, 0, 1, 0, -40, 40, 120, 60}, "Tilt"));
  tilt.active = false;
  u.tiltInput = &tilt;
  Widget& vehicle_pad = steering.Add(Make("vehicleTouchPad", WidgetKind::panel, {0.5f, 0.5f, 0.5f, 0.5f, 0, 40, 560, 380}));
  vehicle_pad.on_pointer = "VehicleTouchPad";
  u.vehicleTouchPad = &vehicle_pad;

  Widget& walking = touch.Add(Stretch("MobileWalkingControls"));
  u.MobileWalkingControls = &walking;
  Widget& walk_base = walking.Add(Make("WalkJoystickBase", WidgetKind::image, {0, 0, 0, 0, 60, 60, 240, 240}));
  // The knob is a child anchored to the middle of its base, so an offset of 0, 0 is the rest
  // position and PlaceKnob can write the stick's travel straight into it.
  Widget& walk_knob = walk_base.Add(Make("WalkJoystick", WidgetKind::image, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 90, 90}));
  walk_base.colour = kStickBaseColour;
  walk_knob.colour = kStickKnobColour;
  walk_knob.on_pointer = "WalkJoystick";
  u.walkJoystickKnob = &walk_knob;
  Widget& player_pad = walking.Add(Make("playerTouchPad", WidgetKind::panel, {1, 0.5f, 1, 0.5f, -20, 0, 560, 520}));
  player_pad.on_pointer = "PlayerTouchPad";
  u.playerTouchPad = &player_pad;

  // Starts hidden. Its right side is at -460, left of the steering slider, which reaches to -380,
  // so the two can be on screen together.
  Widget& loader = touch.Add(Make("joystickLoader", WidgetKind::image, {1, 0, 1, 0, -460, 60, 240, 240}));
  loader.active = false;
  u.joystickLoader = &loader;
  Widget& loader_knob = loader.Add(Make("LoaderJoystick", WidgetKind::image, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 90, 90}));
  loader.colour = kStickBaseColour;
  loader_knob.colour = kStickKnobColour;
  loader_knob.on_pointer = "LoaderJoystick";
  u.loaderJoystickKnob = &loader_knob;

  // The column of context buttons, each with its label to the left of it.
  Widget& list = touch.Add(Make("TouchActionList", WidgetKind::panel, {1, 0.5f, 1, 0.5f, kActionListBesideSlider, 40, 90, 560}));
  u.TouchActionList = &list;
  int slot = 0;
  // Makes one button and, if l is given, its label on the same row. Both start hidden. b is a
  // reference to the field in u, so the field is filled by the call itself. A slot is used up by
  // each call, shown or not, so the order of the calls below is the order down the column.
  auto context = [&](std::string button, std::string op, std::string label, std::string text, Widget*& b, Widget** l) {
    // Rows are 42 high with a step of 46, which leaves a gap of 4. Slot 0 lies at -10, slot 1 at
    // -56 and slot 3 at -148.
    const float y = -10 - 46 * static_cast<float>(slot++);
    // The button takes a copy of text, as the label further down still needs it; moving it here
    // would leave the label blank.
    b = Button(list, std::move(button), std::move(op), {0.5f, 1, 0.5f, 1, 0, y, 84, 42}, text);
    b->active = false;
    if (!l) return;
    *l = &list.Add(Make(std::move(label), WidgetKind::text, {0, 1, 1, 1, -8, y, 200, 42}, std::move(text)));
    (*l)->active = false;
  };
  context("buttonEnterVehicle", "ButtonEnterVehicle", "labelEnterVehicle", "Enter", u.buttonEnterVehicle, &u.labelEnterVehicle);
  context("buttonConnectImplement", "ButtonConnectImplement", "labelConnectImplement", "Hitch", u.buttonConnectImplement,
          &u.labelConnectImplement);
  // A null label pointer makes the lambda return after the button, so this row has no label and
  // the label name is not used.
  context("buttonDisconnectImplement", "ButtonDisconnectImplement", "", "Unhitch", u.buttonDisconnectImplement, nullptr);
  context("buttonConnectSecondHitch", "ButtonConnectSecondImplement", "labelAttachSecondHitch", "Hitch Behind",
          u.buttonConnectSecondHitch, &u.labelAttachSecondHitch);
  context("buttonDisconnectSecondHitch", "ButtonDisconnectSecondImplement", "", "Unhitch Behind",
          u.buttonDisconnectSecondHitch, nullptr);
  context("buttonFoldUnfold", "ButtonFoldUnfold", "labelFoldImplement", "Fold", u.buttonFoldUnfold, &u.labelFoldImplement);
  context("buttonRaiseLower", "ButtonRaiseLower", "labelRaiseImplement", "Raise", u.buttonRaiseLower, &u.labelRaiseImplement);
  context("buttonActivate", "ButtonActivate", "labelActivateImplement", "Start", u.buttonActivate, &u.labelActivateImplement);
  // Added to the button and not to the list, so the dot moves with the start button and disappears
  // with it.
  u.buttonActivateIndicator =
      &u.buttonActivate->Add(Make("buttonActivateIndicator", WidgetKind::image, {1, 1, 1, 1, -4, -4, 12, 12}));
  u.buttonActivateIndicator->colour = engine::Color::Red();
  context("buttonAuger", "ButtonAuger", "labelAuger", "Auger", u.buttonAuger, &u.labelAuger);
  context("buttonFillPlanter", "ButtonFillPlanter", "labelFillPlanter", "Fill Seed", u.buttonFillPlanter, &u.labelFillPlanter);
  context("buttonChangeSeed", "ButtonChangeSeed", "labelChangeSeed", "Seed", u.buttonChangeSeed, &u.labelChangeSeed);
  context("buttonMarkers", "ButtonMarkers", "labelMarkers", "Markers", u.buttonMarkers, &u.labelMarkers);
  context("buttonRefillFuel", "ButtonRefillFuel", "labelRefillFuel", "Refuel", u.buttonRefillFuel, &u.labelRefillFuel);
  context("buttonFillFertilizer", "ButtonRefillFert", "labelFillFertilizer", "Fertilizer", u.buttonFillFertilizer,
          &u.labelFillFertilizer);
  // The bottom list: its background grows with the buttons shown in it, beside its toggle.
  Widget& bottom_bg = touch.Add(Make("TouchActionListBG", WidgetKind::image, {0.5f, 0, 0, 0, -300, 10, 87, 50}));
  bottom_bg.colour = {0.1f, 0.1f, 0.1f, 0.6f};
  Button(bottom_bg, "buttonBottomTouchActions", "ToggleBottomTouchActions", {0, 0.5f, 0, 0.5f, 0, 0, 44, 44}, "^");
  // Starts 87 from the background's left edge, which is the background's own width at the start,
  // so the toggle keeps its place on the left.
  bottom_bg.Add(Make("TouchActionListBottom", WidgetKind::panel, {0, 0.5f, 0, 0.5f, 87, 0, 600, 50}));

  // The gamepad's button names, shown instead of the touch controls.
  Widget& labels = frame.Add(Stretch("ControllerLabels"));
  // Hidden until step 2 of InterfaceFrame sees a gamepad press; step 3 hides it again once the
  // player is back on touch.
  labels.active = false;
  u.ControllerLabels = &labels;
  // The height of 0 is a placeholder: GamepadFrame sets it from the number of labels shown.
  Widget& control_list = labels.Add(Make("ControlList", WidgetKind::panel, {1, 0, 1, 0, -20, 20, kControlListWidth, 0}));
  u.ControlList = &control_list;
  int row = 0;
  for (const char* text : {"Y: Enter / Exit", "X: Hitch / Unhitch", "A: Refuel", "RB: Range", "LB + A/B/X/Y: Fold, Raise, Start, Markers"}) {
    // Each row hangs one row height below the one before: row 0 at 0, row 2 at -80. The number in
    // the name keeps the labels apart.
    control_list.Add(Make("ControlLabel" + std::to_string(row), WidgetKind::text,
                          {0, 1, 0, 1, 0, -kControlListRow * static_cast<float>(row), kControlListWidth, kControlListRow}, text));
    ++row;
  }
  return u;
}

// Links controller and level both ways, then builds in a fixed order: the context buttons are made
// from the widgets, so the widgets come first. Start relies on these pointers being filled when it
// hands the sliders to their scripts.
InterfaceController& AddInterfaceController(engine::Scene& scene, LevelController& level) {
  auto* ic = scene.CreateObject("InterfaceController")->AddComponent<InterfaceController>();
  ic->LC = level;
  level.IC = ic;
  ic->widgets = BuildInterfaceFrame(engine::UiTree::Of(scene.engine()));
  ic->context = BuildContextButtons(ic->widgets);
  ic->RegisterHandlers();
  return *ic;
}

// Looks up by name the panels that BuildInterfaceFrame does not make. It is called from Start, so
// they have to be in the tree by then to be found. The frame code reads them through Shown, which
// accepts null.
void FindOtherPanels(engine::UiTree& tree, InterfaceWidgets& u) {
  u.MenuPanel = tree.Find("MenuPanel");
  u.DealershipPanel = tree.Find("DealershipPanel");
  u.LivestockLoadPanel = tree.Find("LivestockLoadPanel");
  u.choose_tractor_panel = tree.Find("choose_tractor_panel");
  u.StartMenuPanel = tree.Find("StartMenuPanel");
  u.loading_text_label = tree.Find("loading_text_label");
  u.ServicesPanel = tree.Find("ServicesPanel");
  u.CD_Hired = tree.Find("CD_Hired");
  u.current_money = tree.Find("current_money");
  // Emptied first so that a second lookup does not append a second set. One entry is pushed for
  // each tile number in order, so index n stays tile n.
  u.CropDusterTiles.clear();
  for (int n = 0; n < LevelController::kFieldTileCount; ++n) u.CropDusterTiles.push_back(tree.Find(CropDusterTileButton(n)));
}

void InterfaceController::UpdateThrottle(float value) {
  engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  input.SetAxis(engine::axis::kThrottle, std::clamp((value - 0.35f) * 1.55f, 0.0f, 1.0f));
  input.SetAxis(engine::axis::kBrake, std::clamp(((1 - value) / -0.75f + 1) * -3, 0.0f, 1.0f));
}

// Maps the slider's 0 to 1 onto -1 to 1: 0 is full one way, 0.5 straight, 0.75 half the other way.
void InterfaceController::UpdateSteering(float value) {
  engine::VirtualInput::Of(engine()).SetAxis(engine::axis::kSteering, (value - 0.5f) * 2);
}

// Binds the names stored in the widgets' on_click, on_changed and on_pointer to this controller.
// The strings must match those in BuildInterfaceFrame letter for letter, since the name is the
// only link between a widget and its method.
void InterfaceController::RegisterHandlers() {
  engine::UiTree& tree = engine::UiTree::Of(engine());
  // The handlers stay in the tree and may be called after this controller is gone. They hold this
  // reference instead of a plain pointer and do nothing once it gives null.
  engine::Ref<InterfaceController> self(this);
  auto op = [&](std::string name, void (InterfaceController::*fn)()) {
    tree.SetHandler(std::move(name), [self, fn](Widget&) {
      if (InterfaceController* ic = self.get()) (ic->*fn)();
    });
  };
  op("ButtonEnterVehicle", &InterfaceController::ButtonEnterVehicle);
  op("ButtonExitVehicle", &InterfaceController::ButtonExitVehicle);
  op("ButtonChangeVehicle", &InterfaceController::ButtonChangeVehicle);
  op("ButtonConnectImplement", &InterfaceController::ButtonConnectImplement);
  op("ButtonDisconnectImplement", &InterfaceController::ButtonDisconnectImplement);
  op("ButtonConnectSecondImplement", &InterfaceController::ButtonConnectSecondImplement);
  op("ButtonDisconnectSecondImplement", &InterfaceController::ButtonDisconnectSecondImplement);
  op("ButtonFoldUnfold", &InterfaceController::ButtonFoldUnfold);
  op("ButtonRaiseLower", &InterfaceController::ButtonRaiseLower);
  op("ButtonActivate", &InterfaceController::ButtonActivate);
  op("ButtonAuger", &InterfaceController::ButtonAuger);
  op("ButtonFillPlanter", &InterfaceController::ButtonFillPlanter);
  op("ButtonChangeSeed", &InterfaceController::ButtonChangeSeed);
  op("ButtonMarkers", &InterfaceController::ButtonMarkers);
  op("ButtonRefillFuel", &InterfaceController::ButtonRefillFuel);
  op("ButtonRefillFert", &InterfaceController::ButtonRefillFert);
  op("ToggleRange", &InterfaceController::ToggleRange);
  op("ToggleHeaderTouchActions", &InterfaceController::ToggleHeaderTouchActions);
  op("ToggleBottomTouchActions", &InterfaceController::ToggleBottomTouchActions);
  tree.SetHandler("UpdateThrottle", [self](Widget& w) {
    if (InterfaceController* ic = self.get()) ic->UpdateThrottle(w.value);
  });
  tree.SetHandler("UpdateSteering", [self](Widget& w) {
    if (InterfaceController* ic = self.get()) ic->UpdateSteering(w.value);
  });
  // Passes on only the start and end of a drag. The value itself arrives by the slider's
  // on_changed handler above.
  auto drag = [&](std::string name, ThrottleSlider InterfaceController::*script) {
    tree.SetPointerHandler(std::move(name), [self, script](Widget&, const engine::PointerEvent& e) {
      InterfaceController* ic = self.get();
      if (!ic) return;
      if (e.phase == engine::UiTree::Phase::down) (ic->*script).OnBeginDrag();
      if (e.phase == engine::UiTree::Phase::up) (ic->*script).OnEndDrag();
    });
  };
  drag("ThrottleSliderDrag", &InterfaceController::throttle_slider_script);
  // Despite its name, ThrottleSliderScript is the script of the steering slider: Start gives it
  // that slider and sets its steering flag. The throttle's script is throttle_slider_script.
  drag("SteeringSliderDrag", &InterfaceController::ThrottleSliderScript);
  // Hands the pad the pointer's id and position when it goes down, and the release. Moves are not
  // forwarded; the pad's own Update runs from InterfaceFrame.
  auto pad = [&](std::string name, TouchPad InterfaceController::*member) {
    tree.SetPointerHandler(std::move(name), [self, member](Widget&, const engine::PointerEvent& e) {
      InterfaceController* ic = self.get();
      if (!ic) return;
      TouchPad& p = ic->*member;
      if (e.phase == engine::UiTree::Phase::down) p.OnPointerDown(engine::UiTree::Of(ic->engine()), e.id, {e.x, e.y});
      if (e.phase == engine::UiTree::Phase::up) p.OnPointerUp();
    });
  };
  pad("PlayerTouchPad", &InterfaceController::playerTouchPad);
  pad("VehicleTouchPad", &InterfaceController::vehicleTouchPad);
  // Handles moves and the release, then redraws the knob after each event so that the picture
  // follows the stick. The knob is looked up in widgets at that moment, so a rebuilt frame's new
  // pointer is used.
  auto stick = [&](std::string name, Joystick InterfaceController::*member, Widget* InterfaceWidgets::*knob) {
    tree.SetPointerHandler(std::move(name), [self, member, knob](Widget&, const engine::PointerEvent& e) {
      InterfaceController* ic = self.get();
      if (!ic) return;
      Joystick& j = ic->*member;
      if (e.phase == engine::UiTree::Phase::move) j.OnDrag({e.x, e.y});
      if (e.phase == engine::UiTree::Phase::up) j.OnPointerUp();
      ic->PlaceKnob(j, ic->widgets.*knob);
    });
  };
  stick("WalkJoystick", &InterfaceController::walkJoystick, &InterfaceWidgets::walkJoystickKnob);
  stick("LoaderJoystick", &InterfaceController::loaderJoystick, &InterfaceWidgets::loaderJoystickKnob);
  RegisterContextHandlers();
  RegisterServiceHandlers();
}

// The stick works in screen pixels and the transform in layout units, hence the division: a knob
// 60 pixels right of its start at a scale of 1.5 is drawn at 40. Before setup there is no start
// point to measure from, so nothing is moved.
void InterfaceController::PlaceKnob(const Joystick& stick, Widget* knob) {
  if (!knob || !stick.joystick_setup) return;
  const float scale = engine::UiTree::Of(engine()).Scale();
  // Written as a negated test so that zero, a negative scale and a NaN all stop here, before the
  // division.
  if (!(scale > 0)) return;
  knob->transform.anchored_x = (stick.knob.x - stick.m_StartPos.x) / scale;
  knob->transform.anchored_y = (stick.knob.y - stick.m_StartPos.y) / scale;
}

// Expects the widgets to be built already. Axis names are set before the pads and sticks are
// enabled, and the layout runs before the pads' centres are read, because those come from the
// laid-out rects.
void InterfaceController::Start() {
  engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  // Both pads feed the same look axes. Step 3 of InterfaceFrame puts one of them up for driving
  // and the other for walking.
  playerTouchPad.horizontalAxisName = vehicleTouchPad.horizontalAxisName = std::string(engine::axis::kLookX);
  playerTouchPad.verticalAxisName = vehicleTouchPad.verticalAxisName = std::string(engine::axis::kLookY);
  walkJoystick.horizontalAxisName = std::string(engine::axis::kWalkX);
  walkJoystick.verticalAxisName = std::string(engine::axis::kWalkY);
  loaderJoystick.horizontalAxisName = std::string(engine::axis::kLoaderX);
  loaderJoystick.verticalAxisName = std::string(engine::axis::kLoaderY);
  throttle_slider_script.slider = widgets.ThrottleSlider;
  throttle_slider_script.position = 0.35f;
  throttle_slider_script.top_position = 0.9f;
  // The script reports through the same method as the slider's on_changed handler, so a value set
  // by the script and one set by the finger reach the axes by the same sums.
  throttle_slider_script.on_value = [this](float v) { UpdateThrottle(v); };
  ThrottleSliderScript.slider = widgets.SteeringSlider;
  ThrottleSliderScript.position = 0.5f;
  ThrottleSliderScript.top_position = 2;  // never held: the steering always centres
  ThrottleSliderScript.steering = true;
  ThrottleSliderScript.on_value = [this](float v) { UpdateSteering(v); };

  engine::UiTree& tree = engine::UiTree::Of(engine());
  tree.Layout();
  // A missing widget gives the origin instead of reading through null.
  auto centre = [](const Widget* w) {
    return w ? engine::Vector2{w->rect.x + w->rect.width / 2, w->rect.y + w->rect.height / 2} : engine::Vector2{};
  };
  playerTouchPad.Enable(input, centre(widgets.playerTouchPad));
  vehicleTouchPad.Enable(input, centre(widgets.vehicleTouchPad));
  walkJoystick.Enable(input);
  loaderJoystick.Enable(input);
  FindOtherPanels(tree, widgets);
  // The sticks take their rest points once the layout has settled: at once later in the game.
  joystick_wait_ = time().time() < Joystick::kEarlyGameTime ? Joystick::kSetupDelay : 0;
}

void InterfaceController::Update() { InterfaceFrame(time().delta_time()); }

// Runs the steps in an order that matters: choose the input mode, set the panels for it, act on
// gamepad buttons, then let full-screen panels hide what the earlier steps showed. The sliders,
// pads and sticks come after that, and the header and message work last.
void InterfaceController::InterfaceFrame(float frame_time) {
  engine::UiTree& tree = engine::UiTree::Of(engine());
  InterfaceWidgets& u = widgets;
  LevelController* level = LC.get();
  // Read once for the whole frame. A gamepad press that gets the player in or out further down
  // does not change this value, so the header and control sets follow in the next frame.
  const bool driving = level && level->is_driving;
  VehicleController* vehicle = level ? level->current_vehicle.get() : nullptr;

  // 1. Steering scheme.
  if (steeringMethod == 1) {
    // Only methods 1 and 2 are handled; with any other value the widgets keep the state they have.
    Show(u.tiltInput, true);
    Show(u.sliderSteering, false);
    // With the slider hidden its corner is free, so the action list moves out to the edge.
    if (u.TouchActionList) u.TouchActionList->transform.anchored_x = kActionListAtEdge;
  } else if (steeringMethod == 2) {
    Show(u.tiltInput, false);
    Show(u.sliderSteering, true);
    if (u.TouchActionList) u.TouchActionList->transform.anchored_x = is_fourthree ? kActionListAtEdge : kActionListBesideSlider;
  }

  // 2. A gamepad button switches to the gamepad.
  const engine::Gamepad* pad = engine().GetSubsystem<engine::Gamepad>();
  // The change happens once, on the press that leaves touch mode, so the hiding below is not
  // repeated each frame. The pad may be null when there is no gamepad subsystem.
  if (!using_controller && pad && pad->AnyPressed()) {
    using_controller = true;
    // The control sets are switched off as well as their parent, so their own flags read false
    // too. Step 3 turns back on the set that fits when touch returns.
    Show(u.TouchControls, false);
    Show(u.MobileSteeringControls, false);
    Show(u.MobileWalkingControls, false);
    Show(u.ControllerLabels, true);
    for (Widget* w : {u.VehicleHeaderPanelTouchMenu, u.VehicleHeaderPanelTouchActionMenu, u.PlayerHeaderPanelTouchMenu,
                      u.PlayerHeaderPanelTouchHome})
      Show(w, false);
  }

  // 3. A touch (or the left mouse button) switches back; in touch mode the touch controls stay up.
  if (tree.TouchCount() > 0 || tree.PointerWentDown()) using_controller = false;
  // Touch wins when both happen in one frame, as the test above runs after the gamepad's. This
  // block runs each frame in touch mode and so restores whatever the switch to the gamepad or a
  // full-screen panel hid.
  if (!using_controller) {
    // A bumper held as the gamepad was put down must not keep the camera from the touch pads.
    if (SmoothFollow* follow = ExternalCamera.get()) follow->enabled = true;
    Show(u.ControllerLabels, false);
    // Tests only the menu. Under the livestock and dealership panels the controls are switched on
    // here and off again further down in the same frame, so that later check must stay after this
    // one.
    if (!Shown(u.MenuPanel)) Show(u.TouchControls, true);
    for (Widget* w : {u.VehicleHeaderPanelTouchMenu, u.VehicleHeaderPanelTouchActionMenu, u.PlayerHeaderPanelTouchMenu,
                      u.PlayerHeaderPanelTouchHome})
      Show(w, true);
    if (!driving) {
      // While the tractor choice is open the walking controls are not switched on, but they are
      // not switched off either.
      if (!Shown(u.choose_tractor_panel)) Show(u.MobileWalkingControls, true);
      Show(u.MobileSteeringControls, false);
    } else {
      // A machine strapped onto a trailer as a load keeps the controls as they are.
      if (!(vehicle && vehicle->is_attached_trailer)) Show(u.MobileSteeringControls, true);
      Show(u.MobileWalkingControls, false);
    }
  }

  // 4. Header panels.
  if (driving) {
    Show(u.VehicleHeaderPanel, true);
    Show(u.PlayerHeaderPanel, false);
  } else {
    Show(u.VehicleHeaderPanel, false);
    // Same rule as for the walking controls: an open tractor choice keeps this panel from being
    // turned on.
    if (!Shown(u.choose_tractor_panel)) Show(u.PlayerHeaderPanel, true);
  }

  // 5. Gamepad mode.
  if (using_controller && pad) GamepadFrame(*pad);

  // The context buttons from this frame's flags, the header and the touch controls under the
  // full-screen panels, the throttle handle and the sliders' return.
  ShowActionButtons();
  // Runs after GamepadFrame, so a press that tests whether a context button or label is shown sees
  // the state from before this frame's refresh.
  ShowContextButtons(frame_time);
  // The header comes back through the else branch as soon as none of the three is open. The touch
  // controls come back through step 3, and so only in touch mode.
  if (Shown(u.MenuPanel) || Shown(u.LivestockLoadPanel) || Shown(u.DealershipPanel)) {
    Show(u.Header, false);
    Show(u.TouchControls, false);
  } else {
    Show(u.Header, true);
  }
  if (u.ThrottleHandle && u.ThrottleSlider) {
    const float v = u.ThrottleSlider->value;
    u.ThrottleHandle->transform.anchored_x = 0;
    // Moves the handle from -30 to +30: the rest value 0.35 gives -9, 0.5 gives 0 and 1 gives 30.
    // Values outside 0 to 1 stop at the ends.
    u.ThrottleHandle->transform.anchored_y = v < 0 ? kThrottleHandleLow : kThrottleHandleLow + kThrottleHandleTravel * std::min(v, 1.0f);
  }
  // Speed without its sign, capped at 1, so reversing counts like driving forwards: -0.4 gives 0.4
  // and 6 gives 1. It is set before the script's Update below, which runs in the same frame. On
  // foot the last value stays.
  if (driving && vehicle && vehicle->VP) ThrottleSliderScript.steering_vel = std::min(std::abs(vehicle->VP->velMag), 1.0f);

  // The touch controls' own frames.
  throttle_slider_script.Update(frame_time);
  // Comes before the tilt write below, so while the tilt control is up the device's tilt replaces
  // whatever the slider's script put on the steering axis this frame.
  ThrottleSliderScript.Update(frame_time);
  engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  // Tilt steering: the device's tilt steers while its control is up.
  if (u.tiltInput && tree.Shown(*u.tiltInput))
    input.SetAxis(engine::axis::kSteering, engine::DeviceTilt::Of(engine()).Steering());
  // The pad's own flag and the tree's answer must both say it is shown; otherwise it gets no frame
  // step.
  if (Shown(u.playerTouchPad) && tree.Shown(*u.playerTouchPad)) playerTouchPad.Update(tree, input, frame_time);
  if (Shown(u.vehicleTouchPad) && tree.Shown(*u.vehicleTouchPad)) vehicleTouchPad.Update(tree, input, frame_time);
  // Counts down the delay set in Start and stops at 0. The sticks below are set up only once it
  // has run out.
  if (joystick_wait_ > 0) {
    joystick_wait_ -= frame_time;
    if (joystick_wait_ <= 0) joystick_wait_ = 0;
  }
  const int width = static_cast<int>(tree.screen_width);
  for (auto [stick, knob] : {std::pair{&walkJoystick, u.walkJoystickKnob}, std::pair{&loaderJoystick, u.loaderJoystickKnob}}) {
    // Each stick is set up once, in the first frame after the delay in which its knob exists. The
    // layout is run again first so that the rect, whose centre is passed to Setup, is up to date.
    if (!stick->joystick_setup && joystick_wait_ <= 0 && knob) {
      tree.Layout();
      stick->Setup({knob->rect.x + knob->rect.width / 2, knob->rect.y + knob->rect.height / 2}, width);
    }
    // Called for both sticks in each frame, also before they are set up and in gamepad mode.
    stick->Update(width);
  }

  UpdateHeader();
  ShowMarketPlatform();
  TickMessages(frame_time);
  ShowPurchasePrompts();
  ShowBalePurchase();
  ShowServices();
}

// Asks the gamepad itself and not using_controller, so it answers in touch mode too. Without a
// gamepad subsystem it is false.
bool InterfaceController::left_bumper_held() const {
  const engine::Gamepad* pad = engine().GetSubsystem<engine::Gamepad>();
  return pad && pad->Held(engine::GamepadButton::left_bumper);
}

// Called only in gamepad mode with a pad present. It first writes the axes afresh, then handles
// the buttons, so an action started by a button finds this frame's stick values already in place.
void InterfaceController::GamepadFrame(const engine::Gamepad& pad) {
  using B = engine::GamepadButton;
  using A = engine::GamepadAxis;
  InterfaceWidgets& u = widgets;
  if (u.ControlList) {
    u.ControlList->transform.size_x = kControlListWidth;
    // Five labels shown give a height of 200; hiding one shrinks the list to 160 in the next
    // gamepad frame.
    u.ControlList->transform.size_y = kControlListRow * static_cast<float>(ShownChildren(*u.ControlList));
  }

  engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  const float right_y = pad.Axis(A::right_y);
  // One stick feeds several axes at once: left x is both walking and steering, and the right stick
  // both looking and the loader. The axes are written whether or not the player is driving.
  input.SetAxis(engine::axis::kWalkX, pad.Axis(A::left_x));
  input.SetAxis(engine::axis::kWalkY, pad.Axis(A::left_y));
  input.SetAxis(engine::axis::kLookX, pad.Axis(A::right_x));
  input.SetAxis(engine::axis::kLookY, right_y);
  input.SetAxis(engine::axis::kLoaderX, pad.Axis(A::right_x));
  input.SetAxis(engine::axis::kLoaderY, right_y);
  input.SetAxis(engine::axis::kThrottle, pad.Axis(A::right_trigger));
  input.SetAxis(engine::axis::kBrake, pad.Axis(A::left_trigger));
  input.SetAxis(engine::axis::kSteering, pad.Axis(A::left_x));
  input.SetAxis(engine::axis::kCameraClick, pad.Held(B::right_stick) ? 1.0f : 0.0f);
  // While the right bumper is held, up and down on the right stick becomes the pinch value. The
  // look axis written above is set back to 0 so that the view does not tilt as well, which is why
  // this has to follow the block above.
  if (pad.Held(B::right_bumper)) {
    input.SetAxis(engine::axis::kPinchValue, right_y);
    input.SetAxis(engine::axis::kLookY, 0);
  }

  // With the left bumper held the right stick is the loader's: the follow camera skips its input.
  const bool shift = pad.Held(B::left_bumper);
  if (SmoothFollow* follow = ExternalCamera.get()) follow->enabled = !shift;

  // The buttons, in the order of their rows: each row sees what the rows before it left.
  auto level = [this] { return LC.get(); };
  // Asked anew on each row, because an earlier row may have changed the answer. If the top and
  // bottom buttons are pressed in one frame and the first gets the player out, the second is
  // already treated as a press on foot.
  auto driving = [&] { return level() && level()->is_driving; };
  // Also looked up afresh on each call. Gives null without a level or a vehicle, so callers test
  // it before use.
  auto hitches = [&]() -> VehicleHitches* {
    VehicleController* v = level() ? level()->current_vehicle.get() : nullptr;
    return v ? v->hitching.get() : nullptr;
  };
  if (pad.Pressed(B::menu))
    if (MenuTabs* m = menu.get()) m->ToggleMenu();
  if (pad.Pressed(B::dpad_up)) ButtonChangeVehicle();
  // A camera switcher holding a pair of views takes the press itself (in its own frame work);
  // the camera button then does not step the views as well.
  const CameraSwitcher* switcher = camera_switcher.get();
  if (pad.Pressed(B::dpad_left) && !(switcher && switcher->is_active_and_enabled() && switcher->has_pair()))
    ButtonChangeCamera();
  // Leaves the press alone while the left bumper is held, since it then means action 4. Getting in
  // and out share one if and else, so a single press cannot leave the vehicle and enter it again.
  if (pad.Pressed(B::face_top) && !shift) {
    if (driving()) ButtonExitVehicle();
    else ButtonEnterVehicle();
  }
  if (shift) {
    if (pad.Pressed(B::face_bottom)) ButtonAction1();
    if (pad.Pressed(B::face_right)) ButtonAction2();
    if (pad.Pressed(B::face_left)) ButtonAction3();
    if (pad.Pressed(B::face_top)) ButtonAction4();
  }
  // Acts on the press, while the pinch above acts on holding the same bumper: holding it on
  // toggles the range once and keeps the stick on the pinch axis.
  if (pad.Pressed(B::right_bumper) && driving()) ToggleRange();
  if (pad.Pressed(B::face_right) && !driving()) ButtonTowRope();
  if (pad.Pressed(B::face_bottom) && !driving()) ButtonGardenHose();
  // The bottom button has several uses on foot. Each row has its own test and none ends the
  // method, so one press can pass more than one of them.
  if (pad.Pressed(B::face_bottom) && !driving() && level() && level()->near_tree) level()->use_chainsaw = true;
  // The dealership opens only at its door, where its button shows, not wherever A is pressed.
  if (pad.Pressed(B::face_bottom) && !driving() && !Shown(u.DealershipPanel) && Shown(context.buttonDealershipPanel))
    DealershipOpenClosePanel(1);
  if (pad.Pressed(B::face_bottom) && driving()) {
    ButtonRefillFuel();
    ButtonRefillFert();
  }
  // The label's state is the condition: the press attaches a trailer only while that label is
  // shown. The livestock row works in the same way.
  if (pad.Pressed(B::face_right) && driving() && Shown(context.labelAttachTrailer)) ButtonAttachTrailer();
  if (pad.Pressed(B::face_right) && driving() && Shown(context.labelLoadLivestock)) ButtonLoadLivestock();
  if (pad.Pressed(B::face_left) && !shift && driving()) {
    const VehicleHitches* h = hitches();
    // Something must be held for the unhitch to run: either of the two connected implements, or an
    // implement on the loader, which counts only while the loader itself is attached.
    if (h && (h->connected_implement || h->fh_connected_implement || (h->loader_attached && h->loader_implement)))
      ButtonDisconnectImplement();
    // Fetched again because the unhitching above may have changed what the vehicle holds; the old
    // pointer could describe a state that is gone.
    h = hitches();
    // Hitching needs an implement nearby and at least one of the two places free. With one taken
    // and one empty it goes ahead; with both taken it is skipped.
    if (h && h->nearby_implement && (!h->connected_implement || !h->fh_connected_implement)) ButtonConnectImplement();
  }
  if (pad.Pressed(B::face_right) && !shift && driving()) {
    const VehicleHitches* h = hitches();
    // The second hitch belongs to the implement behind the vehicle, not to the vehicle. With no
    // implement connected the pointer is null and both steps below are skipped.
    const ImplementController* implement = h ? h->connected_implement.get() : nullptr;
    if (implement && implement->connected_trailer) ButtonDisconnectSecondImplement();
    // Vehicle and implement are both looked up again, so the hitching test sees what the
    // unhitching left.
    h = hitches();
    implement = h ? h->connected_implement.get() : nullptr;
    if (implement && implement->nearby_trailer) ButtonConnectSecondImplement();
  }
  if (pad.Pressed(B::dpad_down)) ButtonDpadDown();
}

}  // namespace game
