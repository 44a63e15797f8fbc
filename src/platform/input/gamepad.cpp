/*
 * Collects controller reports between frames and turns them into per-frame presses. SetButton
 * gathers presses in pending_, and BeginFrame moves them to pressed_, where they last one frame.
 */
#include "platform/input/gamepad.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"

namespace engine {

Gamepad& Gamepad::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<Gamepad>()) return *held;
  return *engine.AddSubsystem(std::make_unique<Gamepad>());
}

void Gamepad::SetAxis(GamepadAxis axis, float value) {
  const auto i = static_cast<std::size_t>(axis);
  if (i >= axes_.size() || !std::isfinite(value)) return;
  const bool trigger = axis == GamepadAxis::left_trigger || axis == GamepadAxis::right_trigger;
  axes_[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Gamepad::SetButton(GamepadButton button, bool down) {
  const auto i = static_cast<std::size_t>(button);
  if (i >= kButtons) return;
  // Only a change from up to down counts, so repeated reports make no new press. A release leaves
  // pending_ set, which preserves a quick tap.
  if (down && !held_[i]) pending_[i] = true;
  held_[i] = down;
}

void Gamepad::Release() {
  axes_.fill(0);
  held_.fill(false);
}

bool Gamepad::AnyPressed() const {
  return any_ || std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end();
}

void Gamepad::BeginFrame() {
  pressed_ = pending_;
  pending_.fill(false);
  any_ = pending_any_;
  pending_any_ = false;
}

}  // namespace engine
