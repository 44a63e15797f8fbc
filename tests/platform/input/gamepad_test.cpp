/*
 * Writes buttons and axes to an engine's gamepad and reads them back. A press shows up only in the
 * frame begun by the next engine.Step and is over with the step after it, while axis values and
 * Release take effect without a step.
 */
#include "platform/input/gamepad.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"

namespace engine {
namespace {

TEST(Gamepad, PressesBelongToTheFrameAfterThem) {
  Engine engine;
  Gamepad& pad = Gamepad::Of(engine);
  pad.SetButton(GamepadButton::face_top, true);
  EXPECT_FALSE(pad.Pressed(GamepadButton::face_top)) << "not before its frame begins";
  engine.Step(0.02f);
  EXPECT_TRUE(pad.Pressed(GamepadButton::face_top));
  EXPECT_TRUE(pad.AnyPressed());
  engine.Step(0.02f);
  EXPECT_FALSE(pad.Pressed(GamepadButton::face_top)) << "held is no new press";
  EXPECT_TRUE(pad.Held(GamepadButton::face_top));
  pad.SetButton(GamepadButton::face_top, false);
  pad.SetButton(GamepadButton::dpad_up, true);
  // No step lies between press and release, so the pad must remember the press although the button
  // is already up.
  pad.SetButton(GamepadButton::dpad_up, false);
  engine.Step(0.02f);
  EXPECT_TRUE(pad.Pressed(GamepadButton::dpad_up)) << "a press and release between frames counts";
  EXPECT_FALSE(pad.Held(GamepadButton::dpad_up));
  // Names no button, so only AnyPressed can show it.
  pad.ReportPress();
  engine.Step(0.02f);
  EXPECT_TRUE(pad.AnyPressed()) << "a key standing in for a stick counts as a press";
  engine.Step(0.02f);
  EXPECT_FALSE(pad.AnyPressed());
}

TEST(Gamepad, AxesKeepToTheirTravel) {
  Engine engine;
  Gamepad& pad = Gamepad::Of(engine);
  pad.SetAxis(GamepadAxis::left_x, -3);
  pad.SetAxis(GamepadAxis::right_trigger, -0.5f);
  pad.SetAxis(GamepadAxis::right_y, 0.25f);
  // Comes after a valid 0.25, so ignoring the value can be told apart from resetting the axis to
  // 0.
  pad.SetAxis(GamepadAxis::right_y, std::nanf(""));
  EXPECT_EQ(pad.Axis(GamepadAxis::left_x), -1);
  EXPECT_EQ(pad.Axis(GamepadAxis::right_trigger), 0) << "a trigger has no negative travel";
  EXPECT_EQ(pad.Axis(GamepadAxis::right_y), 0.25f) << "a value that is no number is ignored";
  pad.SetButton(GamepadButton::left_bumper, true);
  pad.Release();
  EXPECT_EQ(pad.Axis(GamepadAxis::left_x), 0);
  EXPECT_FALSE(pad.Held(GamepadButton::left_bumper));
}

}  // namespace
}  // namespace engine
