/*
 * Feeds made-up device events to the input bindings and checks what the game then reads. Small
 * helpers build the events, Handle takes them in, and the engine's step turns what has arrived
 * into gamepad axes, held buttons, virtual axes and the frame's list of actions. Results are
 * therefore read after a step, and events handled between two steps belong to one frame. The
 * bindings, gamepad and virtual input are fetched per engine, so a new engine starts with nothing
 * held.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/gamepad.h"
#include "platform/input/virtual_input.h"
#include "viewer/input_bindings.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using Kind = InputEvent::Kind;

// Like the helpers below, this sets the kind and the fields that kind needs and leaves the others
// at their defaults. The repeat flag marks a report of a key that is already down.
InputEvent KeyEvent(Key key, bool down, bool repeat = false) {
  InputEvent e;
  e.kind = Kind::key;
  e.key = key;
  e.down = down;
  e.repeat = repeat;
  return e;
}
// Serves for the triggers as well, since the pad reports them as axes.
InputEvent Stick(PadAxis axis, float value) {
  InputEvent e;
  e.kind = Kind::pad_axis;
  e.axis = axis;
  e.value = value;
  return e;
}
InputEvent Button(PadButton button, bool down) {
  InputEvent e;
  e.kind = Kind::pad_button;
  e.pad_button = button;
  e.down = down;
  return e;
}
InputEvent Mouse(int button, bool down) {
  InputEvent e;
  e.kind = Kind::mouse_button;
  e.button = button;
  e.down = down;
  return e;
}
InputEvent Motion(float dx, float dy) {
  InputEvent e;
  e.kind = Kind::mouse_motion;
  e.dx = dx;
  e.dy = dy;
  return e;
}
InputEvent Unplugged() {
  InputEvent e;
  e.kind = Kind::pad_removed;
  return e;
}

// Devices' reports, frame by frame, and what the gamepad holds after the last frame (controls
// not named read 0 or released) with the actions that frame listed.
using GA = engine::GamepadAxis;
using GB = engine::GamepadButton;
// An empty inner list in frames is a frame without events, which is how a case shows that
// something ends by itself. The actions are compared as a sequence, so their order counts, while
// the axes and held buttons may be listed in any order.
struct Case {
  std::string name;
  std::vector<std::vector<InputEvent>> frames;
  std::map<GA, float> axes;
  std::set<GB> held;
  std::vector<InputAction> actions;
};

TEST(InputBindings, DevicesMapOntoTheGamepad) {
  // The expected look is written in terms of the bindings' own scale, so the table stays right if
  // the scale is tuned.
  const float look = InputBindings::kMouseLookPerPixel;
  // Opposite keys add up, so A and D give -1 + 1 = 0, while two keys for the same control stop at
  // 1. Where a key and a trigger meet, the larger value counts: 1 over 0.3. Upward is negative in
  // the devices' reports and positive on the gamepad, so a left stick at -0.8 reads 0.8 and a
  // mouse motion of -6 becomes 6 * look.
  const Case cases[] = {
      {"W is the throttle and the stick forward", {{KeyEvent(Key::w, true)}}, {{GA::right_trigger, 1}, {GA::left_y, 1}}, {}, {}},
      {"the down arrow brakes and walks back", {{KeyEvent(Key::down, true)}}, {{GA::left_trigger, 1}, {GA::left_y, -1}}, {}, {}},
      {"space brakes", {{KeyEvent(Key::space, true)}}, {{GA::left_trigger, 1}}, {}, {}},
      {"A steers left", {{KeyEvent(Key::a, true)}}, {{GA::left_x, -1}}, {}, {}},
      {"the right arrow steers right", {{KeyEvent(Key::right, true)}}, {{GA::left_x, 1}}, {}, {}},
      {"A and D cancel", {{KeyEvent(Key::a, true), KeyEvent(Key::d, true)}}, {}, {}, {}},
      {"W and up stay at full throttle", {{KeyEvent(Key::w, true), KeyEvent(Key::up, true)}},
       {{GA::right_trigger, 1}, {GA::left_y, 1}}, {}, {}},
      {"a released key lets its control go", {{KeyEvent(Key::w, true)}, {KeyEvent(Key::w, false)}}, {}, {}, {}},
      {"C is the right stick's button", {{KeyEvent(Key::c, true)}}, {}, {GB::right_stick}, {}},
      {"page up lifts the right stick", {{KeyEvent(Key::page_up, true)}}, {{GA::right_y, 1}}, {}, {}},
      {"the triggers", {{Stick(PadAxis::right_trigger, 0.6f), Stick(PadAxis::left_trigger, 0.3f)}},
       {{GA::right_trigger, 0.6f}, {GA::left_trigger, 0.3f}}, {}, {}},
      {"a key beats a lighter trigger", {{Stick(PadAxis::right_trigger, 0.3f), KeyEvent(Key::w, true)}},
       {{GA::right_trigger, 1}, {GA::left_y, 1}}, {}, {}},
      {"the sticks take up as forward",
       {{Stick(PadAxis::left_x, -0.5f), Stick(PadAxis::left_y, -0.8f), Stick(PadAxis::right_y, 0.2f)}},
       {{GA::left_x, -0.5f}, {GA::left_y, 0.8f}, {GA::right_y, -0.2f}}, {}, {}},
      {"the controller's buttons", {{Button(PadButton::right_shoulder, true), Button(PadButton::a, true)}},
       {}, {GB::right_bumper, GB::face_bottom}, {InputAction::ToggleRange}},
      {"an unplugged controller lets go", {{Stick(PadAxis::right_trigger, 1), Button(PadButton::right_stick, true)}, {Unplugged()}},
       {}, {}, {}},
      {"sticks beyond their travel are clamped", {{Stick(PadAxis::left_x, 3)}}, {{GA::left_x, 1}}, {}, {}},
      {"the mouse is the right stick while its right button is held", {{Mouse(3, true), Motion(4, -6)}},
       {{GA::right_x, 4 * look}, {GA::right_y, 6 * look}}, {}, {}},
      {"the mouse without its button does not look", {{Motion(10, 10)}}, {}, {}, {}},
      {"the mouse's motion is used up by its frame", {{Mouse(3, true), Motion(4, 0)}, {}}, {}, {}, {}},
      {"a fast flick is one full turn", {{Mouse(3, true), Motion(1000, 0)}}, {{GA::right_x, 1}}, {}, {}},
      {"E enters or leaves once per press", {{KeyEvent(Key::e, true), KeyEvent(Key::e, true, true)}}, {},
       {GB::face_top}, {InputAction::ButtonEnterExitVehicle}},
      {"actions belong to their frame", {{KeyEvent(Key::r, true)}, {}}, {}, {GB::right_bumper}, {}},
      {"keys for range, hitch, camera, vehicle, menu and the shift",
       {{KeyEvent(Key::r, true), KeyEvent(Key::f, true), KeyEvent(Key::v, true), KeyEvent(Key::tab, true),
         KeyEvent(Key::escape, true), KeyEvent(Key::q, true)}},
       {},
       {GB::right_bumper, GB::face_left, GB::dpad_left, GB::dpad_up, GB::menu, GB::left_bumper},
       {InputAction::ToggleRange, InputAction::ButtonHitch, InputAction::ButtonChangeCamera,
        InputAction::ButtonChangeVehicle, InputAction::ToggleMenu}},
      {"the top face button enters or leaves", {{Button(PadButton::y, true)}}, {}, {GB::face_top},
       {InputAction::ButtonEnterExitVehicle}},
      {"but not with the left bumper held",
       {{Button(PadButton::left_shoulder, true), Button(PadButton::y, true)}}, {}, {GB::left_bumper, GB::face_top}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so a key held at the end of one is not still down in the next.
    engine::Engine engine;
    InputBindings& bindings = InputBindings::Of(engine);
    for (const auto& frame : c.frames) {
      // All events of a frame go in before its single step. This is what lets W and the up arrow,
      // or a button and a motion, act together.
      for (const InputEvent& e : frame) bindings.Handle(e);
      engine.Step(0.02f);
    }
    const engine::Gamepad& pad = engine::Gamepad::Of(engine);
    // Walks through all the axes, not just those the case names, so a control that moves by
    // mistake fails too.
    for (std::size_t i = 0; i < static_cast<std::size_t>(GA::count); ++i) {
      const auto want = c.axes.find(static_cast<GA>(i));
      EXPECT_NEAR(pad.Axis(static_cast<GA>(i)), want == c.axes.end() ? 0.0f : want->second, 1e-6f) << "axis " << i;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(GB::count); ++i)
      EXPECT_EQ(pad.Held(static_cast<GB>(i)), c.held.contains(static_cast<GB>(i))) << "button " << i;
    // This is the list of the last frame alone. A case with an empty frame at the end therefore
    // expects no actions, even if its key is still held.
    EXPECT_EQ(bindings.actions(), c.actions);
  }
}

TEST(InputBindings, KeysCountAsGamepadPressesAndHResetsTheCamera) {
  engine::Engine engine;
  InputBindings& bindings = InputBindings::Of(engine);
  const engine::Gamepad& pad = engine::Gamepad::Of(engine);
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);
  bindings.Handle(KeyEvent(Key::w, true));
  engine.Step(0.02f);
  EXPECT_TRUE(pad.AnyPressed()) << "a key standing in for a trigger switches to the gamepad too";
  // The reset axis has other writers, so the bindings may write it only when their key changes
  // something. Writing 0 in each frame would wipe out this value.
  input.SetAxis(engine::axis::kCameraReset, 1);  // another source's value
  engine.Step(0.02f);
  EXPECT_EQ(input.GetAxis(engine::axis::kCameraReset), 1) << "an untouched key writes nothing";
  bindings.Handle(KeyEvent(Key::h, true));
  engine.Step(0.02f);
  EXPECT_EQ(input.GetAxis(engine::axis::kCameraReset), 1);
  bindings.Handle(KeyEvent(Key::h, false));
  engine.Step(0.02f);
  // The key and the other source share one value, so letting the key go also clears the 1 set
  // above.
  EXPECT_EQ(input.GetAxis(engine::axis::kCameraReset), 0) << "let go, once";
}

TEST(InputBindings, TheWheelWritesPinchValueForOneFrame) {
  engine::Engine engine;
  InputBindings& bindings = InputBindings::Of(engine);
  const engine::Gamepad& pad = engine::Gamepad::Of(engine);
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);
  input.SetAxis(engine::axis::kPinchValue, 5);  // another source's value
  engine.Step(0.02f);
  EXPECT_EQ(input.GetAxis(engine::axis::kPinchValue), 5) << "an unturned wheel writes nothing";
  // The same event object is sent twice with a different turn. The two add up within the frame: 1
  // - 3 = -2 notches.
  InputEvent wheel;
  wheel.kind = Kind::mouse_wheel;
  wheel.dy = 1;
  bindings.Handle(wheel);
  wheel.dy = -3;
  bindings.Handle(wheel);
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(input.GetAxis(engine::axis::kPinchValue), -2 * InputBindings::kPinchPerWheelNotch)
      << "the notches since the last frame, towards the user pulling out";
  EXPECT_TRUE(pad.AnyPressed()) << "a zoom switches to the gamepad, as a look does";
  // A step without wheel events. The bindings write a single 0 after a turn, so the zoom does not
  // go on with the old value.
  engine.Step(0.02f);
  EXPECT_EQ(input.GetAxis(engine::axis::kPinchValue), 0) << "back to rest the frame after";
  // The 0 must not be written again in later frames, or this value from another source would be
  // lost.
  input.SetAxis(engine::axis::kPinchValue, 5);
  engine.Step(0.02f);
  EXPECT_EQ(input.GetAxis(engine::axis::kPinchValue), 5) << "and then left alone";
}

TEST(InputBindings, EveryNamedControlIsFoundByItsName) {
  for (const KeyBinding& b : KeyBindings()) {
    // Starts as unknown, so a failed lookup cannot look like a match through a value left from an
    // earlier binding.
    Key found = Key::unknown;
    EXPECT_TRUE(KeyFromName(KeyName(b.key), found)) << KeyName(b.key);
    EXPECT_EQ(found, b.key);
  }
  Key key;
  PadButton button;
  PadAxis axis;
  EXPECT_FALSE(KeyFromName("W", key)) << "names are lower case";
  // Buttons and axes have separate sets of names: the same word is refused as a button and found
  // as an axis.
  EXPECT_FALSE(PadButtonFromName("left_x", button));
  EXPECT_TRUE(PadAxisFromName("left_x", axis));
  EXPECT_EQ(axis, PadAxis::left_x);
}

}  // namespace
}  // namespace game
