// The interface frame and its touch controls over a bare level: the steering schemes, the switch
// between touch and gamepad, the gamepad onto the virtual axes, the throttle and steering
// sliders, the look pads and the on-screen sticks, each driven through the widget tree's pointer
// events as the console's ui-touch and ui-slide send them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/input/gamepad.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "ui/interface_controller.h"

namespace game::test {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using Phase = engine::UiTree::Phase;
namespace axis = engine::axis;

// Seconds per frame. The drift and time-window checks below are worked out from it, so changing it
// means redoing their frame counts.
constexpr float kDt = 0.1f;

// The order of the members matters: they are initialised from top to bottom and tree and input are
// looked up from engine, so engine must come before them. data comes before engine so that the
// folder outlives it.
struct Frame {
  test_support::TempDataFolder data;
  engine::Engine engine;
  LevelController* level = nullptr;
  InterfaceController* ic = nullptr;
  engine::UiTree& tree = engine::UiTree::Of(engine);
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);

  explicit Frame(bool driving = true) {
    engine.SetDataFolder(data.Path());
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1280, 720}));
    // The level has to exist before AddInterfaceController, which takes a reference to it.
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      ic = &AddInterfaceController(scene, *level);
    });
    EXPECT_TRUE(tree.Bind().empty()) << "every handler the frame names is there";
    // Driving is set before the first frame, so that this frame already chooses between the
    // steering and the walking controls.
    level->is_driving = driving;
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  float Axis(std::string_view name) const { return input.GetAxis(name); }
  bool Shown(const char* name) {
    const engine::Widget* w = tree.Find(name);
    return w && tree.Shown(*w);
  }
  // Layout runs first so that the rectangle is current. The name must exist, since the widget is
  // used without a check.
  engine::Vector2 Centre(const char* name) {
    tree.Layout();
    const engine::Widget* w = tree.Find(name);
    return {w->rect.x + w->rect.width / 2, w->rect.y + w->rect.height / 2};
  }
};

// Scheme 1 shows the tilt control and scheme 2 the slider. The action list moves out to -400 only
// beside the slider on a screen that is not 4:3; otherwise it stays at -36.
TEST(InterfaceFrame, SteeringSchemesPlaceTheActionList) {
  struct Case {
    int method;
    bool fourthree;
    bool tilt, slider;
    float list_x;
  };
  const Case cases[] = {
      {1, false, true, false, -36}, {2, false, false, true, -400}, {2, true, false, true, -36},
      {0, false, false, true, -400},  // nothing switched: as the default scheme left it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Frame f;
    f.ic->is_fourthree = c.fourthree;
    f.ic->steeringMethod = c.method;
    f.Step();
    EXPECT_EQ(f.tree.Find("tiltInput")->active, c.tilt);
    EXPECT_EQ(f.tree.Find("sliderSteering")->active, c.slider);
    EXPECT_EQ(f.tree.Find("TouchActionList")->transform.anchored_x, c.list_x);
  }
  // The scheme 0 row above looks just like scheme 2. Going through scheme 1 first tells "left as
  // it was" apart from "reset to the slider".
  Frame f;
  f.ic->steeringMethod = 1;
  f.Step();
  f.ic->steeringMethod = 0;
  f.Step();
  EXPECT_TRUE(f.tree.Find("tiltInput")->active) << "scheme 0 leaves the tilt control as it was";
  EXPECT_EQ(f.tree.Find("TouchActionList")->transform.anchored_x, -36);
}

TEST(InterfaceFrame, AGamepadPressHidesTheTouchControlsAndATouchBringsThemBack) {
  Frame f;
  engine::Gamepad& pad = engine::Gamepad::Of(f.engine);
  EXPECT_FALSE(f.ic->using_controller) << "touch at start";
  EXPECT_TRUE(f.Shown("MobileSteeringControls"));
  EXPECT_FALSE(f.Shown("MobileWalkingControls")) << "driving";
  EXPECT_TRUE(f.Shown("VehicleHeaderPanel"));
  EXPECT_FALSE(f.Shown("PlayerHeaderPanel"));
  pad.SetButton(GamepadButton::face_bottom, true);
  f.Step();
  EXPECT_TRUE(f.ic->using_controller);
  for (const char* gone : {"TouchControls", "MobileSteeringControls", "VehicleHeaderPanelTouchMenu",
                           "VehicleHeaderPanelTouchActionMenu"})
    EXPECT_FALSE(f.Shown(gone)) << gone;
  EXPECT_TRUE(f.Shown("ControllerLabels"));
  EXPECT_EQ(f.tree.Find("ControlList")->transform.size_y, 40 * 5) << "a row for every label shown";
  // Leaving the machine swaps the header panels in gamepad mode too, but the walking controls wait
  // for the return to touch.
  f.level->is_driving = false;
  f.Step();
  EXPECT_FALSE(f.Shown("MobileWalkingControls")) << "gamepad mode leaves the touch sets alone";
  EXPECT_TRUE(f.Shown("PlayerHeaderPanel"));

  // A gamepad press and a touch in one frame end in touch mode.
  pad.SetButton(GamepadButton::face_bottom, false);
  pad.SetButton(GamepadButton::face_right, true);
  // Down and up both arrive before the frame runs, and even so short a touch has to count in it.
  f.tree.Pointer(0, 5, 700, Phase::down);
  f.tree.Pointer(0, 5, 700, Phase::up);
  f.Step();
  EXPECT_FALSE(f.ic->using_controller);
  EXPECT_TRUE(f.Shown("TouchControls"));
  EXPECT_TRUE(f.Shown("MobileWalkingControls")) << "on foot";
  EXPECT_FALSE(f.Shown("ControllerLabels"));
}

// Some inputs feed several axes: the left stick's x drives walking and steering, the right stick
// drives look and loader. A single Step both enters gamepad mode and writes the values.
TEST(InterfaceFrame, TheGamepadWritesTheAxes) {
  Frame f;
  engine::Gamepad& pad = engine::Gamepad::Of(f.engine);
  pad.SetButton(GamepadButton::face_bottom, true);  // into gamepad mode
  pad.SetAxis(GamepadAxis::left_x, -0.5f);
  pad.SetAxis(GamepadAxis::left_y, 0.8f);
  pad.SetAxis(GamepadAxis::right_x, 0.4f);
  pad.SetAxis(GamepadAxis::right_y, -0.2f);
  pad.SetAxis(GamepadAxis::left_trigger, 0.3f);
  pad.SetAxis(GamepadAxis::right_trigger, 0.6f);
  pad.SetButton(GamepadButton::right_stick, true);
  f.Step();
  const std::vector<std::pair<std::string_view, float>> want = {
      {axis::kWalkX, -0.5f},   {axis::kWalkY, 0.8f},   {axis::kLookX, 0.4f},  {axis::kLookY, -0.2f},
      {axis::kLoaderX, 0.4f},  {axis::kLoaderY, -0.2f}, {axis::kThrottle, 0.6f}, {axis::kBrake, 0.3f},
      {axis::kSteering, -0.5f}, {axis::kCameraClick, 1}, {axis::kPinchValue, 0}};
  for (const auto& [name, value] : want) EXPECT_FLOAT_EQ(f.Axis(name), value) << name;

  // The right bumper turns the stick's y into the zoom for as long as it is held.
  pad.SetButton(GamepadButton::right_bumper, true);
  f.Step();
  EXPECT_FLOAT_EQ(f.Axis(axis::kPinchValue), -0.2f);
  EXPECT_EQ(f.Axis(axis::kLookY), 0);
  EXPECT_FLOAT_EQ(f.Axis(axis::kLoaderY), -0.2f);
  pad.SetButton(GamepadButton::right_bumper, false);
  pad.SetAxis(GamepadAxis::right_y, 0.7f);
  f.Step();
  EXPECT_FLOAT_EQ(f.Axis(axis::kPinchValue), -0.2f) << "released, the zoom keeps its last value";
  EXPECT_FLOAT_EQ(f.Axis(axis::kLookY), 0.7f);
  EXPECT_TRUE(f.level->highrange) << "the bumper's press while driving toggled the range";
}

TEST(InterfaceFrame, ThrottleSliderFeedsThrottleAndBrake) {
  struct Case {
    float value, throttle, brake;
  };
  // Between 0.25 and 0.35 the slider is neutral. Below that the brake grows to 1 at the bottom:
  // 0.2 gives 0.05 / 0.25 = 0.2. Above it the figures fit a factor of 1.55 capped at 1: 0.5 gives
  // 0.15 * 1.55 = 0.2325.
  const Case cases[] = {{0.35f, 0, 0}, {0.3f, 0, 0}, {0.25f, 0, 0}, {0.2f, 0, 0.2f},
                        {0, 0, 1},     {0.5f, 0.2325f, 0}, {1, 1, 0}};
  Frame f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // No Step follows the slide, so the axis has to be written by the slider's own event.
    ASSERT_TRUE(f.tree.Slide("ThrottleSlider", c.value));
    EXPECT_NEAR(f.Axis(axis::kThrottle), c.throttle, 1e-5f);
    EXPECT_NEAR(f.Axis(axis::kBrake), c.brake, 1e-5f);
  }
  // Steering maps 0..1 onto -1..1 as 2 * value - 1, so 0.75 gives 0.5.
  for (const auto& [value, steering] : {std::pair{0.0f, -1.0f}, {0.5f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}}) {
    ASSERT_TRUE(f.tree.Slide("SteeringSlider", value));
    EXPECT_FLOAT_EQ(f.Axis(axis::kSteering), steering);
  }
}

TEST(InterfaceFrame, SlidersDriftBackWhenLetGo) {
  Frame f;
  f.tree.Layout();
  const engine::Widget& throttle = *f.tree.Find("ThrottleSlider");
  // Presses the slider at the given share of its width, holds it for three frames and lets go, so
  // drift can start only after the release.
  auto release_at = [&](float value) {
    const float x = throttle.rect.x + value * throttle.rect.width;
    const float y = throttle.rect.y + throttle.rect.height / 2;
    f.tree.Pointer(1, x, y, Phase::down);
    f.Step(3);
    EXPECT_NEAR(throttle.value, value, 1e-5f) << "no drift while held";
    f.tree.Pointer(1, x, y, Phase::up);
  };
  // A frame drifts 0.5 * 0.1 = 0.05, so four frames take 0.6 to 0.4 and the fifth reaches 0.35 and
  // stops there.
  release_at(0.6f);
  f.Step(4);
  EXPECT_NEAR(throttle.value, 0.4f, 1e-4f) << "0.5 a second";
  f.Step(1);
  EXPECT_FLOAT_EQ(throttle.value, 0.35f) << "lands on its rest point";
  EXPECT_EQ(f.Axis(axis::kThrottle), 0) << "and the axis follows the drift";
  release_at(0.95f);
  // Ten frames of drift would have moved the slider by 0.5, so an unchanged 0.95 shows that it did
  // not start.
  f.Step(10);
  EXPECT_FLOAT_EQ(throttle.value, 0.95f) << "beyond its top it stays";

  // The steering slider returns only while the machine moves; here it stands still.
  const engine::Widget& steering = *f.tree.Find("SteeringSlider");
  f.tree.Pointer(2, steering.rect.x + 0.9f * steering.rect.width, steering.rect.y + 10, Phase::down);
  f.tree.Pointer(2, steering.rect.x + 0.9f * steering.rect.width, steering.rect.y + 10, Phase::up);
  f.Step(10);
  EXPECT_NEAR(steering.value, 0.9f, 1e-5f);
  EXPECT_NEAR(f.Axis(axis::kSteering), 0.8f, 1e-5f);
}

TEST(InterfaceFrame, LookPadCountsTapsAndPinches) {
  Frame f(false);  // on foot: the walking look pad
  const engine::Vector2 c = f.Centre("playerTouchPad");
  // A tap here spans one frame, so two or three in a row fall into the same time window.
  auto tap = [&] {
    f.tree.Pointer(5, c.x, c.y, Phase::down);
    f.tree.Pointer(5, c.x, c.y, Phase::up);
    f.Step();
  };
  tap();
  EXPECT_EQ(f.Axis(axis::kCameraClick), 0);
  tap();
  EXPECT_EQ(f.Axis(axis::kCameraClick), 1) << "two taps in the window";
  // The window is still open 0.2 s after the second tap and has closed 0.5 s later.
  f.Step(2);
  EXPECT_EQ(f.Axis(axis::kCameraClick), 1) << "for the rest of the window";
  f.Step(5);
  EXPECT_EQ(f.Axis(axis::kCameraClick), 0) << "the window closed";
  // The third tap turns the click into a reset, so the two axes are not set together.
  tap();
  tap();
  tap();
  EXPECT_EQ(f.Axis(axis::kCameraReset), 1) << "three taps";
  EXPECT_EQ(f.Axis(axis::kCameraClick), 0);
  f.Step(8);
  EXPECT_EQ(f.Axis(axis::kCameraReset), 0);

  // A finger held and moved left looks left; a second finger outside the middle 60 % of the
  // screen does not pinch.
  f.tree.Pointer(1, c.x, c.y, Phase::down);
  // On the 1280 x 720 screen the middle 60 % is x 256..1024 and y 144..576, so (1200, 650) lies
  // outside it.
  f.tree.Pointer(2, 1200, 650, Phase::down);
  f.Step();
  f.tree.Pointer(1, c.x - 200, c.y, Phase::move);
  f.Step();
  EXPECT_EQ(f.Axis(axis::kPinchValue), 0);
  EXPECT_FLOAT_EQ(f.Axis(axis::kLookX), -1);
  EXPECT_NEAR(f.Axis(axis::kLookY), 0, 1e-6f);
  // Both in the middle: closing from 100 pixels apart to 0 in one frame pinches 25.
  f.tree.Pointer(2, c.x - 100, c.y, Phase::move);
  // This frame records the distance of 100 pixels; without it the next one would have nothing to
  // compare with. Closing to 0 then gives 100 / 4 = 25.
  f.Step();
  f.tree.Pointer(2, c.x - 200, c.y, Phase::move);
  f.Step();
  EXPECT_FLOAT_EQ(f.Axis(axis::kPinchValue), 25);
  f.tree.Pointer(1, c.x - 200, c.y, Phase::up);
  EXPECT_EQ(f.Axis(axis::kLookX), 0) << "the lifted finger lets the look go";
}

// The reach is 100 pixels, and the diagonal row fits each axis giving up 0.3 of the other's
// deflection: with the knob fully up, sideways stops at 100 - 30 = 70, and up then falls to 100 -
// 21 = 79. That is why the moves are a path and not only an end point.
TEST(InterfaceFrame, JoystickAxesFollowThePointer) {
  struct Case {
    const char* path;
    std::vector<engine::Vector2> moves;  // from the rest point
    float x, y;
  };
  const Case cases[] = {
      {"straight up", {{0, 100}}, 0, 1},
      {"far right is the reach", {{250, 0}}, 1, 0},
      {"fully up leaves 70 sideways", {{0, 100}, {100, 100}}, 0.7f, 0.79f},
      {"a part of a pixel is cut off", {{50.7f, -20.2f}}, 0.5f, -0.2f},
      {"back to the rest point", {{80, 80}, {0, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Frame f(false);
    f.Step(25);  // the stick takes its rest point once the game's first 2 s are over
    ASSERT_TRUE(f.ic->walkJoystick.joystick_setup);
    const engine::Vector2 rest = f.Centre("WalkJoystick");
    EXPECT_EQ(f.ic->walkJoystick.m_StartPos, rest);
    f.tree.Pointer(3, rest.x, rest.y, Phase::down);
    EXPECT_EQ(f.tree.Pressed(3), "WalkJoystick");
    // The axes are checked before any frame runs, so the pointer events themselves must write
    // them.
    for (const engine::Vector2& m : c.moves) f.tree.Pointer(3, rest.x + m.x, rest.y + m.y, Phase::move);
    EXPECT_NEAR(f.Axis(axis::kWalkX), c.x, 1e-5f);
    EXPECT_NEAR(f.Axis(axis::kWalkY), c.y, 1e-5f);
    f.Step();
    // The finger lifts 500 pixels away from the rest point, and that position must not reach the
    // axes.
    f.tree.Pointer(3, rest.x + 500, rest.y, Phase::up);
    EXPECT_EQ(f.Axis(axis::kWalkX), 0) << "lifted, the knob goes home";
    EXPECT_EQ(f.Axis(axis::kWalkY), 0);
  }
}

TEST(InterfaceFrame, JoystickRestPointFollowsTheScreenWidth) {
  Frame f(false);
  EXPECT_FALSE(f.ic->walkJoystick.joystick_setup) << "not in the game's first seconds";
  f.Step(25);
  const engine::Vector2 rest = f.ic->walkJoystick.m_StartPos;
  // Only the width is changed, yet the rest point's y doubles as well: both coordinates use 2560 /
  // 1280 = 2.
  f.tree.screen_width = 2560;
  f.Step();
  EXPECT_EQ(f.ic->walkJoystick.m_StartPos, rest * 2) << "both axes scale with the width";
}

}  // namespace
}  // namespace game::test
