#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "viewer/input_bindings.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using Kind = InputEvent::Kind;

InputEvent KeyEvent(Key key, bool down, bool repeat = false) {
  InputEvent e;
  e.kind = Kind::key;
  e.key = key;
  e.down = down;
  e.repeat = repeat;
  return e;
}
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

// Devices' reports, frame by frame, and what every game axis reads after the last frame (axes not
// named read 0) with the actions that frame listed.
struct Case {
  std::string name;
  std::vector<std::vector<InputEvent>> frames;
  std::map<std::string, float> axes;
  std::vector<InputAction> actions;
};

TEST(InputBindings, DevicesMapOntoTheAxes) {
  const float look = InputBindings::kMouseLookPerPixel;
  const Case cases[] = {
      {"W drives and walks forward", {{KeyEvent(Key::w, true)}}, {{"Throttle", 1}, {"Walk_Y", 1}}, {}},
      {"the down arrow brakes and walks back", {{KeyEvent(Key::down, true)}}, {{"Brake", 1}, {"Walk_Y", -1}}, {}},
      {"space brakes", {{KeyEvent(Key::space, true)}}, {{"Brake", 1}}, {}},
      {"A steers left", {{KeyEvent(Key::a, true)}}, {{"Steering", -1}, {"Walk_X", -1}}, {}},
      {"the right arrow steers right", {{KeyEvent(Key::right, true)}}, {{"Steering", 1}, {"Walk_X", 1}}, {}},
      {"A and D cancel", {{KeyEvent(Key::a, true), KeyEvent(Key::d, true)}}, {}, {}},
      {"W and up stay at full throttle", {{KeyEvent(Key::w, true), KeyEvent(Key::up, true)}},
       {{"Throttle", 1}, {"Walk_Y", 1}}, {}},
      {"a released key lets its axis go", {{KeyEvent(Key::w, true)}, {KeyEvent(Key::w, false)}}, {}, {}},
      {"C turns the camera", {{KeyEvent(Key::c, true)}}, {{"CameraClick", 1}}, {}},
      {"page up lifts the loader", {{KeyEvent(Key::page_up, true)}}, {{"Loader_Y", 1}}, {}},
      {"the right trigger is the throttle", {{Stick(PadAxis::right_trigger, 0.6f)}}, {{"Throttle", 0.6f}}, {}},
      {"the left trigger is the brake", {{Stick(PadAxis::left_trigger, 0.3f)}}, {{"Brake", 0.3f}}, {}},
      {"a key beats a lighter trigger", {{Stick(PadAxis::right_trigger, 0.3f), KeyEvent(Key::w, true)}},
       {{"Throttle", 1}, {"Walk_Y", 1}}, {}},
      {"the left stick steers and walks, up is forward",
       {{Stick(PadAxis::left_x, -0.5f), Stick(PadAxis::left_y, -0.8f)}},
       {{"Steering", -0.5f}, {"Walk_X", -0.5f}, {"Walk_Y", 0.8f}}, {}},
      {"the right stick looks and works the loader",
       {{Stick(PadAxis::right_x, 0.4f), Stick(PadAxis::right_y, 0.2f)}},
       {{"Look_X", 0.4f}, {"Look_Y", -0.2f}, {"Loader_X", 0.4f}, {"Loader_Y", -0.2f}}, {}},
      {"the right bumper turns the stick's y into the zoom",
       {{Button(PadButton::right_shoulder, true), Stick(PadAxis::right_y, -0.7f)}},
       {{"PinchValue", 0.7f}, {"Loader_Y", 0.7f}}, {InputAction::ToggleRange}},
      {"the right stick's button turns the camera", {{Button(PadButton::right_stick, true)}}, {{"CameraClick", 1}}, {}},
      {"an unplugged controller lets go", {{Stick(PadAxis::right_trigger, 1), Button(PadButton::right_stick, true)}, {Unplugged()}},
       {}, {}},
      {"sticks beyond their travel are clamped", {{Stick(PadAxis::left_x, 3)}}, {{"Steering", 1}, {"Walk_X", 1}}, {}},
      {"the mouse looks while its right button is held", {{Mouse(3, true), Motion(4, -6)}},
       {{"Look_X", 4 * look}, {"Look_Y", 6 * look}}, {}},
      {"the mouse without its button does not look", {{Motion(10, 10)}}, {}, {}},
      {"the mouse's motion is used up by its frame", {{Mouse(3, true), Motion(4, 0)}, {}}, {}, {}},
      {"a fast flick is one full turn", {{Mouse(3, true), Motion(1000, 0)}}, {{"Look_X", 1}}, {}},
      {"E enters or leaves once per press", {{KeyEvent(Key::e, true), KeyEvent(Key::e, true, true)}}, {},
       {InputAction::ButtonEnterExitVehicle}},
      {"actions belong to their frame", {{KeyEvent(Key::r, true)}, {}}, {}, {}},
      {"keys for range, hitch, camera, vehicle and menu",
       {{KeyEvent(Key::r, true), KeyEvent(Key::f, true), KeyEvent(Key::v, true), KeyEvent(Key::tab, true),
         KeyEvent(Key::escape, true)}},
       {},
       {InputAction::ToggleRange, InputAction::ButtonHitch, InputAction::ButtonChangeCamera,
        InputAction::ButtonChangeVehicle, InputAction::ToggleMenu}},
      {"the top face button enters or leaves", {{Button(PadButton::y, true)}}, {}, {InputAction::ButtonEnterExitVehicle}},
      {"but not with the left bumper held",
       {{Button(PadButton::left_shoulder, true), Button(PadButton::y, true)}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    InputBindings& bindings = InputBindings::Of(engine);
    for (const auto& frame : c.frames) {
      for (const InputEvent& e : frame) bindings.Handle(e);
      engine.Step(0.02f);
    }
    for (const auto& [name, axis] : engine::VirtualInput::Of(engine).axes()) {
      const auto want = c.axes.find(name);
      EXPECT_NEAR(axis->GetValue(), want == c.axes.end() ? 0.0f : want->second, 1e-6f) << name;
    }
    EXPECT_EQ(bindings.actions(), c.actions);
  }
}

TEST(InputBindings, EveryNamedControlIsFoundByItsName) {
  for (const KeyBinding& b : KeyBindings()) {
    Key found = Key::unknown;
    EXPECT_TRUE(KeyFromName(KeyName(b.key), found)) << KeyName(b.key);
    EXPECT_EQ(found, b.key);
    EXPECT_NE(engine::VirtualInput().Find(b.axis), nullptr) << b.axis << " is one of the game's axes";
  }
  Key key;
  PadButton button;
  PadAxis axis;
  EXPECT_FALSE(KeyFromName("W", key)) << "names are lower case";
  EXPECT_FALSE(PadButtonFromName("left_x", button));
  EXPECT_TRUE(PadAxisFromName("left_x", axis));
  EXPECT_EQ(axis, PadAxis::left_x);
}

}  // namespace
}  // namespace game
