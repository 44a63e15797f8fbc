// The window's mouse and fingers reaching the widgets: a click at a button's place fires it, a
// drag moves a slider, fingers are pointers by id, and what a widget takes does not also look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/gamepad.h"
#include "platform/ui/ui_tree.h"
#include "viewer/input_bindings.h"
#include "viewer/window_pointer.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Widget;
using engine::WidgetKind;
using Kind = InputEvent::Kind;

InputEvent Button(int button, bool down, int x, int y) {
  InputEvent e;
  e.kind = Kind::mouse_button;
  e.button = button;
  e.down = down;
  e.x = x;
  e.y = y;
  return e;
}
InputEvent Motion(int x, int y, float dx, float dy) {
  InputEvent e;
  e.kind = Kind::mouse_motion;
  e.x = x;
  e.y = y;
  e.dx = dx;
  e.dy = dy;
  return e;
}
InputEvent Finger(std::int64_t finger, InputEvent::TouchPhase phase, int x, int y) {
  InputEvent e;
  e.kind = Kind::touch;
  e.finger = finger;
  e.touch_phase = phase;
  e.x = x;
  e.y = y;
  return e;
}

constexpr int kLeft = 1, kRight = 3;

// A 1280 × 720 screen with a button whose rect is x 100..200 and, from the top, y 600..640
// (bottom-left y 80..120), and a slider across x 400..800 at the same height.
class WindowPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::UiTree& tree = engine::UiTree::Of(engine_);
    tree.screen_width = 1280;
    tree.screen_height = 720;
    Widget go;
    go.name = "Go";
    go.kind = WidgetKind::button;
    go.transform = {0, 0, 0, 0, 0, 0, 100, 80, 100, 40};
    go.on_click = "Go";
    tree.root().Add(std::move(go));
    Widget slider;
    slider.name = "Slider";
    slider.kind = WidgetKind::slider;
    slider.transform = {0, 0, 0, 0, 0, 0, 400, 80, 400, 40};
    tree.root().Add(std::move(slider));
    tree.SetHandler("Go", [this](Widget&) { ++clicks_; });
    tree.Bind();
  }

  // A frame's start: the bindings hand the gamepad the look they heard.
  void Frame() { engine_.Step(1.0f / 30); }

  engine::Engine engine_;
  int clicks_ = 0;
  WindowPointer& pointer_ = WindowPointer::Of(engine_);
  engine::UiTree& tree_ = engine::UiTree::Of(engine_);
  engine::Gamepad& pad_ = engine::Gamepad::Of(engine_);
};

TEST_F(WindowPointerTest, ALeftClickAtAButtonsPlaceFiresIt) {
  struct Case {
    const char* name;
    int down_x, down_y, up_x, up_y;
    int clicks;
  };
  const Case cases[] = {
      {"inside", 150, 620, 150, 620, 1},
      {"at its top-left corner", 100, 600, 101, 601, 1},
      {"above it", 150, 590, 150, 590, 0},
      {"pressed inside, let go outside", 150, 620, 300, 620, 0},
      {"pressed outside, let go inside", 300, 620, 150, 620, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_ = 0;
    pointer_.Handle(Button(kLeft, true, c.down_x, c.down_y));
    pointer_.Handle(Motion(c.up_x, c.up_y, 0, 0));
    pointer_.Handle(Button(kLeft, false, c.up_x, c.up_y));
    EXPECT_EQ(clicks_, c.clicks);
    EXPECT_EQ(tree_.Pressed(WindowPointer::kMousePointer), "");
  }
}

TEST_F(WindowPointerTest, ADragMovesTheSliderAndDoesNotLook) {
  pointer_.Handle(Button(kLeft, true, 400, 620));
  EXPECT_EQ(tree_.Pressed(WindowPointer::kMousePointer), "Slider");
  // The right button held meanwhile: the drag is the slider's, not a look.
  pointer_.Handle(Button(kRight, true, 400, 620));
  pointer_.Handle(Motion(700, 620, 300, 0));
  EXPECT_FLOAT_EQ(tree_.Find("Slider")->value, 0.75f);
  Frame();
  EXPECT_EQ(pad_.Axis(engine::GamepadAxis::right_x), 0);
  pointer_.Handle(Button(kLeft, false, 700, 620));
  pointer_.Handle(Button(kRight, false, 700, 620));
}

TEST_F(WindowPointerTest, TheRightButtonLooksOnlyWhereNoControlTakesIt) {
  struct Case {
    const char* name;
    int x, y;
    bool looks;
  };
  const Case cases[] = {{"over the button", 150, 620, false}, {"over the sky", 640, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pointer_.Handle(Button(kRight, true, c.x, c.y));
    EXPECT_EQ(pointer_.looking(), c.looks);
    pointer_.Handle(Motion(c.x + 40, c.y, 40, 0));
    Frame();
    EXPECT_EQ(pad_.Axis(engine::GamepadAxis::right_x) > 0, c.looks);
    pointer_.Handle(Button(kRight, false, c.x + 40, c.y));
    EXPECT_FALSE(pointer_.looking());
    Frame();
    EXPECT_EQ(clicks_, 0) << "the right button clicks nothing";
  }
}

TEST_F(WindowPointerTest, FingersArePointersByIdFromOne) {
  using P = InputEvent::TouchPhase;
  pointer_.Handle(Finger(9001, P::down, 150, 620));  // on the button
  pointer_.Handle(Finger(42, P::down, 500, 620));    // on the slider
  EXPECT_EQ(tree_.Pressed(1), "Go");
  EXPECT_EQ(tree_.Pressed(2), "Slider");
  EXPECT_EQ(tree_.TouchCount(), 2);
  pointer_.Handle(Finger(42, P::move, 600, 620));
  EXPECT_FLOAT_EQ(tree_.Find("Slider")->value, 0.5f);
  pointer_.Handle(Finger(9001, P::up, 150, 620));
  EXPECT_EQ(clicks_, 1);
  // The freed id goes to the next finger; a lift of a finger never seen is nothing.
  pointer_.Handle(Finger(7, P::down, 150, 620));
  EXPECT_EQ(tree_.Pressed(1), "Go");
  pointer_.Handle(Finger(1234, P::up, 150, 620));
  EXPECT_EQ(tree_.TouchCount(), 2);
  pointer_.Handle(Finger(7, P::up, 150, 620));
  pointer_.Handle(Finger(42, P::up, 600, 620));
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(tree_.TouchCount(), 0);
}

}  // namespace
}  // namespace game
