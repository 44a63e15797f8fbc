#pragma once
// What the window's devices report, in the engine's own names: keys, the mouse and game
// controllers. Types only, so that input bindings can be written and tested without a window.
#include <cstdint>
#include <string>

namespace engine {

enum class Key : std::uint8_t {
  unknown,
  w, a, s, d, q, e, f, h, r, c, v, tab,
  up, down, left, right,
  space, left_shift, right_shift, left_ctrl, enter, escape,
  page_up, page_down, backspace,
};

enum class PadAxis : std::uint8_t { left_x, left_y, right_x, right_y, left_trigger, right_trigger };
enum class PadButton : std::uint8_t {
  a, b, x, y, back, start, left_shoulder, right_shoulder, left_stick, right_stick,
  dpad_up, dpad_down, dpad_left, dpad_right,
};

struct InputEvent {
  enum class Kind : std::uint8_t {
    key,           // `key`, `down`
    mouse_motion,  // `dx`, `dy` in pixels (right and down positive); `x`, `y` where it went
    mouse_button,  // `button` (1 left, 2 middle, 3 right), `down`, `x`, `y`
    mouse_wheel,   // `dy` notches, away from the user positive
    touch,         // `finger`, `touch_phase`, `x`, `y`
    pad_axis,      // `axis`, `value` (-1..1; triggers 0..1; stick y down positive as reported)
    pad_button,    // `pad_button`, `down`
    pad_added,
    pad_removed,
    quit,          // the window was closed
    resized,       // `x`, `y` the new drawable size
    text,          // `text`: characters typed (UTF-8), for the input field being edited
  };
  enum class TouchPhase : std::uint8_t { down, move, up };
  Kind kind = Kind::quit;
  Key key = Key::unknown;
  bool down = false;
  bool repeat = false;  // a key held down reporting again
  int button = 0;
  int x = 0, y = 0;  // pixels of the drawable from its top-left corner
  float dx = 0, dy = 0;
  PadAxis axis = PadAxis::left_x;
  PadButton pad_button = PadButton::a;
  float value = 0;
  std::int64_t finger = 0;  // the device's id of a finger, kept while it touches
  TouchPhase touch_phase = TouchPhase::down;
  std::string text;
};

}  // namespace engine
