/*
 * Turns pointer events into virtual axis values and eases a released slider back to rest. The pad
 * and the stick take their axes in Enable, which must run first, since an axis not taken is
 * skipped when writing. A press on the pad records the finger and counts a tap; its Update then
 * reads the touches to work out pinch, taps and direction, in that order, and a release writes
 * zeros. The stick writes straight from its drag events, and its Update only follows a change of
 * screen width.
 */
#include "ui/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/virtual_input.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"

namespace game {
namespace {

void TakeAxes(engine::VirtualInput& input, AxisOption option, const std::string& horizontal,
              const std::string& vertical, bool& use_x, bool& use_y, engine::VirtualAxis*& x_axis,
              engine::VirtualAxis*& y_axis) {
  use_x = option == AxisOption::Both || option == AxisOption::OnlyHorizontal;
  use_y = option == AxisOption::Both || option == AxisOption::OnlyVertical;
  x_axis = use_x ? &input.Axis(horizontal) : nullptr;
  y_axis = use_y ? &input.Axis(vertical) : nullptr;
}

// The limits frame the middle 60 percent of each axis, 200 to 800 on a width of 1000. A point
// exactly on a limit is neither Outside nor StrictlyInside.
bool Outside(engine::Vector2 p, float w, float h) {
  return p.x < 0.2f * w || p.x > 0.8f * w || p.y < 0.2f * h || p.y > 0.8f * h;
}
bool StrictlyInside(engine::Vector2 p, float w, float h) {
  return p.x > 0.2f * w && p.x < 0.8f * w && p.y > 0.2f * h && p.y < 0.8f * h;
}

}  // namespace

void ThrottleSlider::Update(float frame_time) {
  if (!slider || dragging || !(slider->value < top_position)) return;
  float step = frame_time * kReturnSpeed;
  if (steering) step *= steering_vel;
  const float v = slider->value;
  // Lands exactly on `position` once within one step, so the slider cannot swing around it. A
  // frame of 0.02 s gives a step of 0.01: 0.8 becomes 0.79, and 0.355 becomes 0.35. With
  // `steering` on and `steering_vel` 0 the step is 0 and nothing is reported.
  const float next = std::abs(position - v) <= step ? position : v + std::copysign(step, position - v);
  if (next == v) return;
  slider->SetValue(next);
  if (on_value) on_value(slider->value);
}

void TouchPad::Enable(engine::VirtualInput& input, engine::Vector2 center) {
  TakeAxes(input, axesToUse, horizontalAxisName, verticalAxisName, m_UseX, m_UseY, m_HorizontalVirtualAxis,
           m_VerticalVirtualAxis);
  m_Center = center;
}

void TouchPad::OnPointerDown(const engine::UiTree& tree, int id, engine::Vector2 at) {
  // The finger is already counted among the screen's touches when its event arrives.
  if (tree.TouchCount() <= 1 && touchcountdown == 0) doubletaptimer = kTapWindow;
  // Press and release each add one, so two full taps make 4 and three make 6, the limits Update
  // tests.
  ++touchcountdown;
  m_Dragging = true;
  m_Id = id;
  if (controlStyle != ControlStyle::Absolute) m_Center = at;
  m_PreviousTouchPos = at;
}

void TouchPad::OnPointerUp() {
  m_Dragging = false;
  m_Id = -1;
  ++touchcountdown;
  Write(0, 0);
}

void TouchPad::Write(float horizontal, float vertical) {
  if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Update(horizontal);
  if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->Update(vertical);
}

void TouchPad::Update(const engine::UiTree& tree, engine::VirtualInput& input, float frame_time) {
  pinching = false;

  const float w = tree.screen_width, h = tree.screen_height;
  const int touches = tree.TouchCount();
  PinchValue = 0;
  if (touches >= 2) {
    engine::UiTree::Touch a = tree.GetTouch(0);
    const engine::UiTree::Touch b = tree.GetTouch(1);
    // With three touches, a first one near the screen's edge gives way to the third, so two
    // fingers in the middle can still pinch.
    if (touches == 3 && Outside({a.x, a.y}, w, h)) a = tree.GetTouch(2);
    const engine::Vector2 pa{a.x, a.y}, pb{b.x, b.y};
    if (StrictlyInside(pa, w, h) && StrictlyInside(pb, w, h)) {
      const float before =
          engine::Vector2::Distance(pa - engine::Vector2{a.delta_x, a.delta_y}, pb - engine::Vector2{b.delta_x, b.delta_y});
      const float now = engine::Vector2::Distance(pa, pb);
      // Fingers moving apart give a negative value: from 300 to 340 pixels with a multiplier of 1
      // gives -10.
      PinchValue = (before - now) * sensitivityMultiplier * 0.25f;
      pinching = true;
    }
  }
  input.SetAxis(engine::axis::kPinchValue, PinchValue);

  doubletaptimer -= frame_time;
  // The timer starts with the first press and later taps do not extend it, so the whole count must
  // fit in one window.
  if (doubletaptimer <= 0) touchcountdown = 0;
  if (touchcountdown >= 6) {
    input.SetAxis(engine::axis::kCameraReset, 1);
    input.SetAxis(engine::axis::kCameraClick, 0);
  } else {
    input.SetAxis(engine::axis::kCameraReset, 0);
    input.SetAxis(engine::axis::kCameraClick, touchcountdown >= 4 ? 1.0f : 0.0f);
  }

  // During a pinch no direction is written, so the axes keep what they were last given.
  if (!m_Dragging || pinching || m_Id == -1) return;
  // The finger of this pad by its pointer id (the touch order changes as other fingers lift).
  const engine::UiTree::Touch* mine = nullptr;
  engine::UiTree::Touch found;
  for (int i = 0; i < touches; ++i)
    if (tree.GetTouch(i).id == m_Id) {
      found = tree.GetTouch(i);
      mine = &found;
    }
  if (!mine) return;
  const engine::Vector2 finger{mine->x, mine->y};
  if (controlStyle == ControlStyle::Swipe) {
    // The centre becomes the finger's place at the previous update, so the direction below is that
    // of its motion since then.
    m_Center = m_PreviousTouchPos;
    m_PreviousTouchPos = finger;
  }
  engine::Vector2 d = (finger - m_Center).Normalized();
  const float width_factor = w > 0 ? 1920 / w : 1;
  d.x *= Xsensitivity * width_factor * sensitivityMultiplier;
  d.y *= Ysensitivity * width_factor * sensitivityMultiplier;
  // Normalised again, the pair is a pure direction, so the X and Y sensitivities act through their
  // ratio: (0.6, 0.8) with 2 and 1 becomes about (0.83, 0.55).
  d = d.Normalized();
  Write(d.x * sensitivityMultiplier, d.y * sensitivityMultiplier);
}

void Joystick::Enable(engine::VirtualInput& input) {
  TakeAxes(input, axesToUse, horizontalAxisName, verticalAxisName, m_UseX, m_UseY, m_HorizontalVirtualAxis,
           m_VerticalVirtualAxis);
}

void Joystick::Setup(engine::Vector2 rest, int width) {
  screen_width = width;
  m_StartPos = rest;
  knob = rest;
  joystick_setup = true;
}

void Joystick::Update(int width) {
  if (!joystick_setup || width == screen_width || screen_width <= 0) return;
  const float ratio = static_cast<float>(width) / static_cast<float>(screen_width);
  m_StartPos = m_StartPos * ratio;
  knob = m_StartPos;
  screen_width = width;
}

void Joystick::OnDrag(engine::Vector2 at) {
  const float range = static_cast<float>(MovementRange);
  const float dx = at.x - m_StartPos.x, dy = at.y - m_StartPos.y;
  if (!(range > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  float x = 0, y = 0;
  // A first guess at y, needed to narrow x; y is then narrowed by the x that results. With a range
  // of 100 and a drag of (100, 100), y starts at 100, x is held to 70, and y ends at 79, so the
  // axes get 0.7 and 0.79.
  if (m_UseY) y = std::clamp(std::trunc(dy), -range, range);
  if (m_UseX) {
    const float reach = std::trunc(range - std::abs(y) * 0.3f);
    x = std::clamp(std::trunc(dx), std::trunc(std::abs(y) * 0.3f - range), reach);
  }
  if (m_UseY) {
    const float reach = std::trunc(range - std::abs(x) * 0.3f);
    y = std::clamp(std::trunc(dy), std::trunc(std::abs(x) * 0.3f - range), reach);
  }
  knob = m_StartPos + engine::Vector2{x, y};
  Write();
}

void Joystick::OnPointerUp() {
  knob = m_StartPos;
  Write();
}

void Joystick::Write() {
  const float range = static_cast<float>(MovementRange);
  if (range <= 0) return;
  if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Update((knob.x - m_StartPos.x) / range);
  if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->Update((knob.y - m_StartPos.y) / range);
}

}  // namespace game
