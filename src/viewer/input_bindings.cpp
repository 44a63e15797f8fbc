#include "viewer/input_bindings.h"

#include <algorithm>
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

// Driving and walking share the movement keys: a machine reads the pedals and the steering, the
// walker its walk axes.
constexpr KeyBinding kKeyBindings[] = {
    {Key::w, axis::kThrottle, 1},     {Key::up, axis::kThrottle, 1},     {Key::s, axis::kBrake, 1},
    {Key::down, axis::kBrake, 1},     {Key::space, axis::kBrake, 1},     {Key::a, axis::kSteering, -1},
    {Key::left, axis::kSteering, -1}, {Key::d, axis::kSteering, 1},      {Key::right, axis::kSteering, 1},
    {Key::w, axis::kWalkY, 1},        {Key::up, axis::kWalkY, 1},        {Key::s, axis::kWalkY, -1},
    {Key::down, axis::kWalkY, -1},    {Key::a, axis::kWalkX, -1},        {Key::left, axis::kWalkX, -1},
    {Key::d, axis::kWalkX, 1},        {Key::right, axis::kWalkX, 1},     {Key::page_up, axis::kLoaderY, 1},
    {Key::page_down, axis::kLoaderY, -1}, {Key::c, axis::kCameraClick, 1}, {Key::h, axis::kCameraReset, 1},
};

constexpr KeyAction kKeyActions[] = {
    {Key::escape, InputAction::ToggleMenu},         {Key::tab, InputAction::ButtonChangeVehicle},
    {Key::v, InputAction::ButtonChangeCamera},      {Key::e, InputAction::ButtonEnterExitVehicle},
    {Key::enter, InputAction::ButtonEnterExitVehicle}, {Key::r, InputAction::ToggleRange},
    {Key::f, InputAction::ButtonHitch},
};

// The gamepad's buttons that ask for an action.
constexpr struct {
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

constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"w", Key::w}, {"a", Key::a}, {"s", Key::s}, {"d", Key::d}, {"q", Key::q}, {"e", Key::e},
    {"f", Key::f}, {"h", Key::h}, {"r", Key::r}, {"c", Key::c}, {"v", Key::v}, {"tab", Key::tab},
    {"up", Key::up}, {"down", Key::down}, {"left", Key::left}, {"right", Key::right},
    {"space", Key::space}, {"left_shift", Key::left_shift}, {"right_shift", Key::right_shift},
    {"left_ctrl", Key::left_ctrl}, {"enter", Key::enter}, {"escape", Key::escape},
    {"page_up", Key::page_up}, {"page_down", Key::page_down},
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

template <class T, std::size_t N>
bool Lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view name, T& out) {
  for (const auto& [n, v] : table)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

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
  return "?";
}

std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }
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
  if (auto* held = engine.GetSubsystem<InputBindings>()) return *held;
  return *engine.AddSubsystem(std::make_unique<InputBindings>(engine::VirtualInput::Of(engine)));
}

void InputBindings::Handle(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  switch (e.kind) {
    case Kind::key:
      if (Slot(e.key) >= std::size(keys_) || e.key == Key::unknown) return;
      if (e.down && !e.repeat && !keys_[Slot(e.key)])
        for (const KeyAction& a : kKeyActions)
          if (a.key == e.key) pending_.push_back(a.action);
      keys_[Slot(e.key)] = e.down;
      break;
    case Kind::mouse_button:
      if (e.button == 3) mouse_look_ = e.down;
      break;
    case Kind::mouse_motion:
      if (!mouse_look_ || !std::isfinite(e.dx) || !std::isfinite(e.dy)) return;
      mouse_dx_ += e.dx;
      mouse_dy_ += e.dy;
      break;
    case Kind::pad_axis:
      if (Slot(e.axis) < std::size(pad_axes_) && std::isfinite(e.value))
        pad_axes_[Slot(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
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
      pad_buttons_[Slot(e.pad_button)] = e.down;
      break;
    case Kind::pad_removed:
      // A controller unplugged mid-press must not hold its axes.
      std::fill(std::begin(pad_axes_), std::end(pad_axes_), 0.0f);
      std::fill(std::begin(pad_buttons_), std::end(pad_buttons_), false);
      break;
    default:
      break;
  }
}

void InputBindings::WriteAxes() {
  std::map<std::string_view, float> keyed;
  for (const KeyBinding& b : kKeyBindings) {
    float& v = keyed[b.axis];
    if (keys_[Slot(b.key)]) v = std::clamp(v + b.value, -1.0f, 1.0f);
  }
  const auto key = [&](std::string_view name) { return keyed[name]; };
  const auto pad = [&](PadAxis a) { return pad_axes_[Slot(a)]; };
  const auto held = [&](PadButton b) { return pad_buttons_[Slot(b)]; };
  // The controller's sticks report y downward; the axes take up (forward) as positive.
  const float stick_y = -pad(PadAxis::right_y);
  const float look_x = std::clamp(mouse_dx_ * kMouseLookPerPixel, -1.0f, 1.0f);
  const float look_y = std::clamp(-mouse_dy_ * kMouseLookPerPixel, -1.0f, 1.0f);
  mouse_dx_ = mouse_dy_ = 0;
  const bool pinch = held(PadButton::right_shoulder);

  input_.SetAxis(axis::kThrottle, Stronger(key(axis::kThrottle), pad(PadAxis::right_trigger)));
  input_.SetAxis(axis::kBrake, Stronger(key(axis::kBrake), pad(PadAxis::left_trigger)));
  input_.SetAxis(axis::kSteering, Stronger(key(axis::kSteering), pad(PadAxis::left_x)));
  input_.SetAxis(axis::kWalkX, Stronger(key(axis::kWalkX), pad(PadAxis::left_x)));
  input_.SetAxis(axis::kWalkY, Stronger(key(axis::kWalkY), -pad(PadAxis::left_y)));
  input_.SetAxis(axis::kLookX, Stronger(look_x, pad(PadAxis::right_x)));
  // With the right bumper held the stick's y zooms the follow camera instead of looking.
  input_.SetAxis(axis::kLookY, pinch ? 0.0f : Stronger(look_y, stick_y));
  input_.SetAxis(axis::kPinchValue, pinch ? stick_y : 0.0f);
  input_.SetAxis(axis::kLoaderX, pad(PadAxis::right_x));
  input_.SetAxis(axis::kLoaderY, Stronger(key(axis::kLoaderY), stick_y));
  input_.SetAxis(axis::kCameraClick, key(axis::kCameraClick) > 0 || held(PadButton::right_stick) ? 1.0f : 0.0f);
  input_.SetAxis(axis::kCameraReset, key(axis::kCameraReset) > 0 ? 1.0f : 0.0f);
  actions_.swap(pending_);
  pending_.clear();
}

}  // namespace game
