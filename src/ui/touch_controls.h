#pragma once
// The on-screen touch controls, each working one widget of the interface tree and writing the
// virtual axes: a slider that drifts back to its rest point, a look pad with pinch zoom and double
// and triple taps, and an on-screen stick. The interface controller owns them, passes their
// widgets' pointer events on and calls their per-frame step. Main thread only.
#include <functional>
#include <string>

#include "platform/math/vector2.h"

namespace engine {
class UiTree;
class VirtualAxis;
class VirtualInput;
struct PointerEvent;
struct Widget;
}  // namespace engine

namespace game {

// A slider that springs back to `position` when let go, unless left at or beyond `top_position`.
class ThrottleSlider {
 public:
  static constexpr float kReturnSpeed = 0.5f;  // slider units a second

  engine::Widget* slider = nullptr;
  float position = 0.35f;
  float top_position = 1;
  bool dragging = false;
  bool steering = false;    // the return speed follows the vehicle's speed
  float steering_vel = 0;   // 0..1, the driven vehicle's speed factor
  // Called with the slider's new value whenever the drift moves it (a value set from code fires
  // no widget handler, so the axes it feeds hear it here).
  std::function<void(float)> on_value;

  void OnBeginDrag() { dragging = true; }
  void OnEndDrag() { dragging = false; }
  void Update(float frame_time);
};

// Touch-pad and joystick axis choices.
enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

// The look pad: the direction of the finger from where it went down (or from the pad's centre,
// or the finger's own motion), a two-finger pinch, and taps counted in a 0.75 s window.
class TouchPad {
 public:
  enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2 };
  static constexpr float kTapWindow = 0.75f;

  AxisOption axesToUse = AxisOption::Both;
  ControlStyle controlStyle = ControlStyle::Relative;
  std::string horizontalAxisName = "Horizontal", verticalAxisName = "Vertical";
  float Xsensitivity = 1, Ysensitivity = 1;
  float sensitivityMultiplier = 1;
  float PinchValue = 0;
  bool m_UseX = false, m_UseY = false;
  engine::VirtualAxis* m_HorizontalVirtualAxis = nullptr;
  engine::VirtualAxis* m_VerticalVirtualAxis = nullptr;
  bool m_Dragging = false;
  bool pinching = false;
  int m_Id = -1;
  engine::Vector2 m_PreviousTouchPos;
  float doubletaptimer = 0;
  int touchcountdown = 0;
  engine::Vector2 m_Center;  // screen pixels

  // Takes (or registers) the axes in use; `center` is the pad's own reference point.
  void Enable(engine::VirtualInput& input, engine::Vector2 center);
  void OnPointerDown(const engine::UiTree& tree, int id, engine::Vector2 at);
  void OnPointerUp();
  void Update(const engine::UiTree& tree, engine::VirtualInput& input, float frame_time);

 private:
  void Write(float horizontal, float vertical);
};

// An on-screen stick: the knob follows the finger within `MovementRange` screen pixels of its
// rest point, one axis's reach narrowing by 0.3 of the other's displacement.
class Joystick {
 public:
  // A stick made in the first seconds of the game waits this long for the layout to settle
  // before it takes its rest point.
  static constexpr float kSetupDelay = 2;
  static constexpr float kEarlyGameTime = 5;

  int MovementRange = 100;
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal", verticalAxisName = "Vertical";
  engine::Vector2 m_StartPos;  // screen pixels; (0, 0) until set up
  bool m_UseX = false, m_UseY = false;
  engine::VirtualAxis* m_HorizontalVirtualAxis = nullptr;
  engine::VirtualAxis* m_VerticalVirtualAxis = nullptr;
  bool joystick_setup = false;
  int screen_width = 0;
  engine::Vector2 knob;  // the knob's position, screen pixels

  void Enable(engine::VirtualInput& input);
  // Takes the rest point (the end of the start routine).
  void Setup(engine::Vector2 rest, int width);
  // The screen's width this frame: a new width scales the rest point by the ratio.
  void Update(int width);
  void OnDrag(engine::Vector2 at);
  void OnPointerUp();

 private:
  void Write();
};

}  // namespace game
