#pragma once
// The window's devices onto the engine's virtual axes: the keyboard (WASD and the arrows), the
// mouse (look, while its right button is held) and game controllers (SDL's controller database
// names their sticks, triggers and buttons), each through a table. Every frame, as the frame
// begins, each bound axis is written from what its devices hold, so a released key sets its
// axis back to 0. With a key and a stick on one axis the larger reading wins. The interface
// operations that buttons ask for are listed for the frame as actions; no part of the game acts on
// them yet. One per engine (made on first use); main thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_subsystem.h"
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

// A key held adds `value` to `axis` (both keys of a pair held cancel out).
struct KeyBinding {
  engine::Key key;
  std::string_view axis;
  float value;
};
// A key press asks for an action.
struct KeyAction {
  engine::Key key;
  InputAction action;
};

std::span<const KeyBinding> KeyBindings();
std::span<const KeyAction> KeyActions();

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

  explicit InputBindings(engine::VirtualInput& input) : input_(input) {}
  static InputBindings& Of(engine::Engine& engine);

  // A device's report, as the window hands it over.
  void Handle(const engine::InputEvent& event);
  // Writes every bound axis from the devices' state and lists the frame's actions; the mouse's
  // motion since the last call is used up.
  void WriteAxes();
  // What buttons and keys asked for since the frame began, in order.
  const std::vector<InputAction>& actions() const { return actions_; }

  void BeginFrame() override { WriteAxes(); }

 private:
  engine::VirtualInput& input_;
  bool keys_[64] = {};
  float pad_axes_[6] = {};
  bool pad_buttons_[16] = {};
  bool mouse_look_ = false;  // right button held
  float mouse_dx_ = 0, mouse_dy_ = 0;
  std::vector<InputAction> pending_, actions_;
};

}  // namespace game
