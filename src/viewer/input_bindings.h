#pragma once
// The window's devices onto the engine's gamepad (platform/input/gamepad.h), which the interface
// frame maps onto the virtual axes and its button operations: game controllers (SDL's controller
// database names their sticks, triggers and buttons), and the keyboard and the mouse standing in
// for a controller through a table (WASD and the arrows for the left stick and the triggers, the
// mouse with its right button held for the right stick, keys for the buttons). With a key and a
// stick on one control the larger reading wins. The interface operations that presses ask for are
// listed for the frame as actions. One per engine (made on first use); main thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_subsystem.h"
#include "platform/input/gamepad.h"
#include "platform/window/input_event.h"

namespace engine {
class Engine;
class VirtualInput;
}  // namespace engine

namespace game {

// Interface operations a key or button asks for, named as the interface's buttons.
enum class InputAction {
  ToggleMenu,
  ButtonChangeVehicle,
  ButtonChangeCamera,
  ButtonEnterExitVehicle,  // enter on foot, exit while driving
  ToggleRange,
  ButtonHitch,
};
std::string_view InputActionName(InputAction action);

// A key held adds `value` to a gamepad stick or trigger (both keys of a pair held cancel out).
struct KeyBinding {
  engine::Key key;
  engine::GamepadAxis axis;
  float value;
};
// A key held holds a gamepad button.
struct KeyButton {
  engine::Key key;
  engine::GamepadButton button;
};
// A key press asks for an action.
struct KeyAction {
  engine::Key key;
  InputAction action;
};

std::span<const KeyBinding> KeyBindings();
std::span<const KeyButton> KeyButtons();
std::span<const KeyAction> KeyActions();
// The gamepad button a controller's button is.
engine::GamepadButton PadButtonOf(engine::PadButton button);

// Names of keys, pad buttons and pad axes as scripts and the README write them ("w", "up",
// "space"; "a", "right_shoulder"; "left_x", "right_trigger"). False for a name that is none.
bool KeyFromName(std::string_view name, engine::Key& key);
bool PadButtonFromName(std::string_view name, engine::PadButton& button);
bool PadAxisFromName(std::string_view name, engine::PadAxis& axis);
std::string_view KeyName(engine::Key key);

class InputBindings final : public engine::EngineSubsystem {
 public:
  // Mouse look: axis units a pixel of motion in one frame.
  static constexpr float kMouseLookPerPixel = 0.05f;
  // The mouse wheel: "PinchValue" for the frame after a notch (a camera pulls in by frame time ×
  // the value: 1 m a notch at 30 frames a second), then 0 again.
  static constexpr float kPinchPerWheelNotch = 30;

  InputBindings(engine::VirtualInput& input, engine::Gamepad& gamepad) : input_(input), gamepad_(gamepad) {}
  static InputBindings& Of(engine::Engine& engine);

  // A device's report, as the window hands it over; the gamepad hears it at once.
  void Handle(const engine::InputEvent& event);
  // Gives the gamepad the mouse's look since the last call (used up), writes "CameraReset" while
  // its key is held and once as it is let go, "PinchValue" from the wheel's notches since the last
  // call (and 0 once after them), and lists the frame's actions.
  void WriteAxes();
  // What buttons and keys asked for since the frame began, in order.
  const std::vector<InputAction>& actions() const { return actions_; }

  void BeginFrame() override { WriteAxes(); }

 private:
  // The gamepad's controls from the keys and the device; `look_x`, `look_y` the mouse's share of
  // the right stick.
  void Push(float look_x = 0, float look_y = 0);

  engine::VirtualInput& input_;
  engine::Gamepad& gamepad_;
  bool reset_held_ = false;
  bool keys_[64] = {};
  float pad_axes_[6] = {};
  bool pad_buttons_[16] = {};
  bool mouse_look_ = false;  // right button held
  float mouse_dx_ = 0, mouse_dy_ = 0;
  float wheel_ = 0;  // notches since the last frame began
  bool wheel_written_ = false;
  std::vector<InputAction> pending_, actions_;
};

}  // namespace game
