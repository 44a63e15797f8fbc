#pragma once
// The active game controller as the game reads it: its sticks and triggers (the device layer's
// processed values: sticks -1..1 with up and right positive, triggers 0..1), which buttons are held
// and which went down in this frame. Device code (the window, the console) reports into it
// between frames; the interface reads it during the frame. One per engine (made on first use);
// main thread.
#include <array>
#include <cstddef>

#include "platform/core/engine_subsystem.h"

namespace engine {

class Engine;

enum class GamepadAxis : std::size_t { left_x, left_y, right_x, right_y, left_trigger, right_trigger, count };
enum class GamepadButton : std::size_t {
  face_bottom,  // face button 1
  face_right,   // 2
  face_left,    // 3
  face_top,     // 4
  back,
  menu,
  left_bumper,
  right_bumper,
  left_stick,
  right_stick,
  dpad_up,
  dpad_down,
  dpad_left,
  dpad_right,
  count
};

class Gamepad final : public EngineSubsystem {
 public:
  static Gamepad& Of(Engine& engine);

  // A value that is not a finite number is ignored; sticks are kept to -1..1, triggers to 0..1.
  void SetAxis(GamepadAxis axis, float value);
  void SetButton(GamepadButton button, bool down);
  // The device went away: nothing stays held or deflected.
  void Release();
  // A control without a button of its own was pressed (a key standing in for a stick or a
  // trigger): it counts as a press of the device for AnyPressed.
  void ReportPress() { pending_any_ = true; }

  float Axis(GamepadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  bool Held(GamepadButton button) const { return held_[static_cast<std::size_t>(button)]; }
  // Went down since the last frame began (a press and release between two frames counts).
  bool Pressed(GamepadButton button) const { return pressed_[static_cast<std::size_t>(button)]; }
  bool AnyPressed() const;

  // The presses reported since the last frame become this frame's.
  void BeginFrame() override;

 private:
  static constexpr std::size_t kButtons = static_cast<std::size_t>(GamepadButton::count);
  std::array<float, static_cast<std::size_t>(GamepadAxis::count)> axes_{};
  std::array<bool, kButtons> held_{}, pressed_{}, pending_{};
  bool any_ = false, pending_any_ = false;
};

}  // namespace engine
