/*
 * Keeps which keys, pad buttons and sticks are held and turns that through constant tables into
 * the state of one gamepad. Handle changes the held state event by event, and Push works out all
 * sticks, triggers and buttons anew from it, so a release needs no undoing. Mouse motion, wheel
 * notches and asked-for actions are gathered between frames instead. WriteAxes, run by BeginFrame,
 * uses them up and makes the gathered actions the frame's list.
 */
#include "viewer/input_bindings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"

namespace game {
namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
namespace axis = engine::axis;

using GA = engine::GamepadAxis;
using GB = engine::GamepadButton;

// The movement keys stand for the left stick and the triggers: a machine reads the pedals and
// the steering, the walker its walk axes, from the same controls.
constexpr KeyBinding kKeyBindings[] = {
    {Key::w, GA::right_trigger, 1},  {Key::up, GA::right_trigger, 1},   {Key::w, GA::left_y, 1},
    {Key::up, GA::left_y, 1},        {Key::s, GA::left_trigger, 1},     {Key::down, GA::left_trigger, 1},
    {Key::space, GA::left_trigger, 1}, {Key::s, GA::left_y, -1},        {Key::down, GA::left_y, -1},
    {Key::a, GA::left_x, -1},        {Key::left, GA::left_x, -1},       {Key::d, GA::left_x, 1},
    {Key::right, GA::left_x, 1},     {Key::page_up, GA::right_y, 1},    {Key::page_down, GA::right_y, -1},
};

// Several keys may share a button, as e and enter share the top face button. Push holds it while
// either is down, so letting go of one does not release it.
constexpr KeyButton kKeyButtons[] = {
    {Key::e, GB::face_top},      {Key::enter, GB::face_top},  {Key::f, GB::face_left},
    {Key::r, GB::right_bumper},  {Key::tab, GB::dpad_up},     {Key::v, GB::dpad_left},
    {Key::escape, GB::menu},     {Key::c, GB::right_stick},   {Key::q, GB::left_bumper},
};

// Read by PadButtonOf and Push alike, so a button added here is both looked up and passed on.
constexpr std::pair<PadButton, GB> kPadButtons[] = {
    {PadButton::a, GB::face_bottom},          {PadButton::b, GB::face_right},
    {PadButton::x, GB::face_left},            {PadButton::y, GB::face_top},
    {PadButton::back, GB::back},              {PadButton::start, GB::menu},
    {PadButton::left_shoulder, GB::left_bumper}, {PadButton::right_shoulder, GB::right_bumper},
    {PadButton::left_stick, GB::left_stick},  {PadButton::right_stick, GB::right_stick},
    {PadButton::dpad_up, GB::dpad_up},        {PadButton::dpad_down, GB::dpad_down},
    {PadButton::dpad_left, GB::dpad_left},    {PadButton::dpad_right, GB::dpad_right},
};

// The keys listed here also stand in kKeyButtons: one press holds a gamepad button and asks once
// for an action.
constexpr KeyAction kKeyActions[] = {
    {Key::escape, InputAction::ToggleMenu},         {Key::tab, InputAction::ButtonChangeVehicle},
    {Key::v, InputAction::ButtonChangeCamera},      {Key::e, InputAction::ButtonEnterExitVehicle},
    {Key::enter, InputAction::ButtonEnterExitVehicle}, {Key::r, InputAction::ToggleRange},
    {Key::f, InputAction::ButtonHitch},
};

// The gamepad's buttons that ask for an action.
constexpr struct {
  // The pairs agree with the keyboard's: start is the menu button that escape holds, and both ask
  // for ToggleMenu. A change to one table usually needs the other changed too.
  PadButton button;
  InputAction action;
} kPadActions[] = {
    {PadButton::start, InputAction::ToggleMenu},
    {PadButton::dpad_up, InputAction::ButtonChangeVehicle},
    {PadButton::dpad_left, InputAction::ButtonChangeCamera},
    {PadButton::y, InputAction::ButtonEnterExitVehicle},
    {PadButton::right_shoulder, InputAction::ToggleRange},
    {PadButton::x, InputAction::ButtonHitch},
};

// Searched in both directions, by name in KeyFromName and by key in KeyName, and the first match
// wins. A key missing here has no name for a script to use.
constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"w", Key::w}, {"a", Key::a}, {"s", Key::s}, {"d", Key::d}, {"q", Key::q}, {"e", Key::e},
    {"f", Key::f}, {"h", Key::h}, {"r", Key::r}, {"c", Key::c}, {"v", Key::v}, {"tab", Key::tab},
    {"up", Key::up}, {"down", Key::down}, {"left", Key::left}, {"right", Key::right},
    {"space", Key::space}, {"left_shift", Key::left_shift}, {"right_shift", Key::right_shift},
    {"left_ctrl", Key::left_ctrl}, {"enter", Key::enter}, {"escape", Key::escape},
    {"page_up", Key::page_up}, {"page_down", Key::page_down}, {"backspace", Key::backspace},
};
constexpr std::pair<std::string_view, PadButton> kPadButtonNames[] = {
    {"a", PadButton::a}, {"b", PadButton::b}, {"x", PadButton::x}, {"y", PadButton::y},
    {"back", PadButton::back}, {"start", PadButton::start}, {"left_shoulder", PadButton::left_shoulder},
    {"right_shoulder", PadButton::right_shoulder}, {"left_stick", PadButton::left_stick},
    {"right_stick", PadButton::right_stick}, {"dpad_up", PadButton::dpad_up}, {"dpad_down", PadButton::dpad_down},
    {"dpad_left", PadButton::dpad_left}, {"dpad_right", PadButton::dpad_right},
};
constexpr std::pair<std::string_view, PadAxis> kPadAxisNames[] = {
    {"left_x", PadAxis::left_x},           {"left_y", PadAxis::left_y},
    {"right_x", PadAxis::right_x},         {"right_y", PadAxis::right_y},
    {"left_trigger", PadAxis::left_trigger}, {"right_trigger", PadAxis::right_trigger},
};

// Compares names exactly, case included. On a miss `out` is left as it was, so a caller must look
// at the result before using it.
template <class T, std::size_t N>
bool Lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view name, T& out) {
  for (const auto& [n, v] : table)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

// A negative value becomes a huge index, so the single upper bound checks in Handle catch it as
// well.
template <class T>
std::size_t Slot(T value) {
  return static_cast<std::size_t>(value);
}

// The larger reading of two sources of one axis.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

std::string_view InputActionName(InputAction action) {
  switch (action) {
    case InputAction::ToggleMenu: return "ToggleMenu";
    case InputAction::ButtonChangeVehicle: return "ButtonChangeVehicle";
    case InputAction::ButtonChangeCamera: return "ButtonChangeCamera";
    case InputAction::ButtonEnterExitVehicle: return "ButtonEnterExitVehicle";
    case InputAction::ToggleRange: return "ToggleRange";
    case InputAction::ButtonHitch: return "ButtonHitch";
  }
  // Reached by a value outside the enumerators, since the switch has no default.
  return "?";
}

std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }
std::span<const KeyButton> KeyButtons() { return kKeyButtons; }

GB PadButtonOf(PadButton button) {
  for (const auto& [pad, gamepad] : kPadButtons)
    if (pad == button) return gamepad;
  // A button missing from the table also comes out as back, so the result alone does not tell the
  // two apart.
  return GB::back;
}
std::span<const KeyAction> KeyActions() { return kKeyActions; }

bool KeyFromName(std::string_view name, Key& key) { return Lookup(kKeyNames, name, key); }
bool PadButtonFromName(std::string_view name, PadButton& button) { return Lookup(kPadButtonNames, name, button); }
bool PadAxisFromName(std::string_view name, PadAxis& axis) { return Lookup(kPadAxisNames, name, axis); }
std::string_view KeyName(Key key) {
  for (const auto& [n, k] : kKeyNames)
    if (k == key) return n;
  return "unknown";
}

InputBindings& InputBindings::Of(engine::Engine& engine) {
  // Later calls find the instance made by the first. Its constructor keeps references to the
  // virtual input and the gamepad, so both must live as long as it does.
  if (auto* held = engine.GetSubsystem<InputBindings>()) return *held;
  auto bindings = std::make_unique<InputBindings>(engine::VirtualInput::Of(engine), engine::Gamepad::Of(engine));
  return *engine.AddSubsystem(std::move(bindings));
}

// Indices and numbers from a device are checked before use. Actions are queued when a control goes
// down, while held state is stored on press and release alike.
void InputBindings::Handle(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  switch (e.kind) {
    case Kind::key:
      // The bound comes before any indexing of keys_, which has 64 places.
      if (Slot(e.key) >= std::size(keys_) || e.key == Key::unknown) return;
      // Auto-repeat must not ask again, so the repeat flag and the stored state both have to say
      // that the key was up. A held tab thus changes vehicle once.
      if (e.down && !e.repeat && !keys_[Slot(e.key)]) {
        for (const KeyAction& a : kKeyActions)
          if (a.key == e.key) pending_.push_back(a.action);
        gamepad_.ReportPress();
      }
      // Stored after the test above, which needs the previous state; the other way round no press
      // would be seen as new.
      keys_[Slot(e.key)] = e.down;
      Push();
      break;
    case Kind::mouse_button:
      if (e.button == 3) mouse_look_ = e.down;
      break;
    case Kind::mouse_motion:
      // Motion counts only while the look button is held. A single NaN would spoil the whole
      // frame's sum, so such a report is dropped.
      if (!mouse_look_ || !std::isfinite(e.dx) || !std::isfinite(e.dy)) return;
      mouse_dx_ += e.dx;
      mouse_dy_ += e.dy;
      break;
    case Kind::mouse_wheel:
      if (!std::isfinite(e.dy) || e.dy == 0) return;
      // A zoom is a look, as the mouse's motion is: it puts the interface into gamepad mode,
      // whose frame leaves "PinchValue" to it.
      wheel_ += e.dy;
      gamepad_.ReportPress();
      break;
    case Kind::pad_axis:
      // A value that is not finite leaves the last good reading in place.
      if (Slot(e.axis) < std::size(pad_axes_) && std::isfinite(e.value))
        pad_axes_[Slot(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
      Push();
      break;
    case Kind::pad_button:
      if (Slot(e.pad_button) >= std::size(pad_buttons_)) return;
      if (e.down && !pad_buttons_[Slot(e.pad_button)]) {
        // The top face button enters and leaves only without the left bumper, which turns the
        // face buttons into the machine's own actions.
        const bool shifted = pad_buttons_[Slot(PadButton::left_shoulder)];
        for (const auto& a : kPadActions)
          if (a.button == e.pad_button && !(shifted && a.button == PadButton::y)) pending_.push_back(a.action);
      }
      // As with the keys, stored after the press has been compared with the old state.
      pad_buttons_[Slot(e.pad_button)] = e.down;
      Push();
      break;
    case Kind::pad_removed:
      // A controller unplugged mid-press must not hold its controls.
      std::fill(std::begin(pad_axes_), std::end(pad_axes_), 0.0f);
      std::fill(std::begin(pad_buttons_), std::end(pad_buttons_), false);
      Push();
      break;
    default:
      break;
  }
}

// Handle calls it without a look, as the mouse reaches the right stick through WriteAxes alone.
void InputBindings::Push(float look_x, float look_y) {
  std::array<float, static_cast<std::size_t>(GA::count)> keyed{};
  for (const KeyBinding& b : kKeyBindings) {
    float& v = keyed[Slot(b.axis)];
    // Clamped after each key, so w and up together give 1 and not 2, and adding s brings the stick
    // back to 0.
    if (keys_[Slot(b.key)]) v = std::clamp(v + b.value, -1.0f, 1.0f);
  }
  // The page keys and the mouse share the right stick's y, where the larger of the two counts and
  // they do not add up.
  keyed[Slot(GA::right_x)] = Stronger(keyed[Slot(GA::right_x)], look_x);
  keyed[Slot(GA::right_y)] = Stronger(keyed[Slot(GA::right_y)], look_y);
  const auto pad = [&](PadAxis a) { return pad_axes_[Slot(a)]; };
  // The controller's sticks report y downward; the gamepad takes up (forward) as positive.
  const std::pair<GA, float> device[] = {
      {GA::left_x, pad(PadAxis::left_x)},   {GA::left_y, -pad(PadAxis::left_y)},
      {GA::right_x, pad(PadAxis::right_x)}, {GA::right_y, -pad(PadAxis::right_y)},
      {GA::left_trigger, pad(PadAxis::left_trigger)}, {GA::right_trigger, pad(PadAxis::right_trigger)},
  };
  // Key a with the stick at 0.4 gives -1, the larger in size; with no key held the stick's 0.4
  // passes. On equal size the keyed value stays.
  for (const auto& [axis, value] : device) gamepad_.SetAxis(axis, Stronger(keyed[Slot(axis)], value));

  std::array<bool, static_cast<std::size_t>(GB::count)> held{};
  for (const KeyButton& k : kKeyButtons) held[Slot(k.button)] = held[Slot(k.button)] || keys_[Slot(k.key)];
  for (const auto& [button, gamepad] : kPadButtons) held[Slot(gamepad)] = held[Slot(gamepad)] || pad_buttons_[Slot(button)];
  // Buttons that are not held are written too, which is how a release reaches the gamepad.
  for (std::size_t i = 0; i < held.size(); ++i) gamepad_.SetButton(static_cast<GB>(i), held[i]);
}

void InputBindings::WriteAxes() {
  // At 0.05 a pixel, 8 pixels give 0.4 and 20 reach the full 1; faster motion is cut off there.
  const float look_x = std::clamp(mouse_dx_ * kMouseLookPerPixel, -1.0f, 1.0f);
  // Negated because mouse y grows downward while the stick takes up as positive.
  const float look_y = std::clamp(-mouse_dy_ * kMouseLookPerPixel, -1.0f, 1.0f);
  // Noted before the sums are cleared in the next step, since the press is reported from it.
  const bool looked = mouse_dx_ != 0 || mouse_dy_ != 0;
  mouse_dx_ = mouse_dy_ = 0;
  if (looked) gamepad_.ReportPress();
  Push(look_x, look_y);
  // No controller has a camera reset: its key writes the axis itself.
  const bool reset = keys_[Slot(Key::h)];
  // reset_held_ still holds last frame's state here, so the frame after letting go writes a single
  // 0. After that the axis is left alone for other writers.
  if (reset || reset_held_) input_.SetAxis(engine::axis::kCameraReset, reset ? 1.0f : 0.0f);
  reset_held_ = reset;
  // Two notches give 60 for one frame. wheel_written_ then lets one 0 through, without which the
  // zoom would run on.
  if (wheel_ != 0 || wheel_written_) input_.SetAxis(engine::axis::kPinchValue, wheel_ * kPinchPerWheelNotch);
  wheel_written_ = wheel_ != 0;
  wheel_ = 0;
  // The swap hands over the gathered actions, and the clear drops last frame's, now in pending_,
  // while both vectors keep their storage. Clearing first would lose the new presses.
  actions_.swap(pending_);
  pending_.clear();
}

}  // namespace game
