/*
 * Writes named axes through the VirtualInput of an engine and reads them back by name. The game's
 * own axes exist from the start and most are clamped to a range, while an axis registered under a
 * new name is unbounded. Values stay across steps until the next write, and a value that is not
 * finite is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/virtual_input.h"

namespace engine {
namespace {

TEST(VirtualInput, EachEngineHasItsOwnAxes) {
  Engine a, b;
  VirtualInput& input = VirtualInput::Of(a);
  EXPECT_EQ(&VirtualInput::Of(a), &input);
  input.SetAxis(axis::kThrottle, 0.5f);
  EXPECT_EQ(VirtualInput::Of(a).GetAxis(axis::kThrottle), 0.5f);
  EXPECT_EQ(VirtualInput::Of(b).GetAxis(axis::kThrottle), 0.0f) << "another game's input is its own";
}

TEST(VirtualInput, GameAxesAreClampedToTheirRanges) {
  struct Case {
    std::string_view name;
    float written;
    float read;
  };
  // Far outside any clamped range, to show that the pinch value passes through unchanged.
  const float huge = 1e30f;
  const Case cases[] = {
      {axis::kThrottle, 0.7f, 0.7f},     {axis::kThrottle, 1.5f, 1.0f},     {axis::kThrottle, -0.2f, 0.0f},
      {axis::kBrake, 2.0f, 1.0f},        {axis::kBrake, -1.0f, 0.0f},       {axis::kSteering, -1.5f, -1.0f},
      {axis::kSteering, -0.25f, -0.25f}, {axis::kSteering, 3.0f, 1.0f},     {axis::kWalkX, -2.0f, -1.0f},
      {axis::kWalkY, 2.0f, 1.0f},        {axis::kLookX, -0.5f, -0.5f},      {axis::kLookY, 9.0f, 1.0f},
      {axis::kLoaderX, -9.0f, -1.0f},    {axis::kLoaderY, 0.3f, 0.3f},      {axis::kCameraClick, 1.0f, 1.0f},
      {axis::kCameraClick, 4.0f, 1.0f},  {axis::kCameraReset, -1.0f, 0.0f}, {axis::kPinchValue, -huge, -huge},
      {axis::kPinchValue, 250.0f, 250.0f},
  };
  for (const Case& c : cases) {
    Engine engine;
    VirtualInput& input = VirtualInput::Of(engine);
    // Checked before the write, so the write can't be what registered the axis.
    ASSERT_NE(input.Find(c.name), nullptr) << c.name << " is registered from the start";
    input.SetAxis(c.name, c.written);
    EXPECT_EQ(input.GetAxis(c.name), c.read) << c.name << " written " << c.written;
  }
}

TEST(VirtualInput, AValueStaysUntilWrittenAgain) {
  Engine engine;
  VirtualInput& input = VirtualInput::Of(engine);
  input.SetAxis(axis::kSteering, -0.4f);
  // Steps without a write in between: the steering must not fall back to 0 at a new frame.
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_EQ(input.GetAxis(axis::kSteering), -0.4f);
  input.SetAxis(axis::kSteering, 0.0f);
  EXPECT_EQ(input.GetAxis(axis::kSteering), 0.0f);
}

TEST(VirtualInput, SourcesAndReadersShareOneAxisObjectByName) {
  Engine engine;
  VirtualInput& input = VirtualInput::Of(engine);
  EXPECT_EQ(input.Find("Horizontal"), nullptr);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.Find("Horizontal"), nullptr) << "reading registers nothing";

  VirtualAxis& source = input.Axis("Horizontal");
  EXPECT_EQ(&input.Axis("Horizontal"), &source) << "the second source takes the registered axis";
  EXPECT_EQ(&input.Axis(axis::kThrottle), input.Find(axis::kThrottle));
  // Sources hold on to the reference they were given, so it must stay valid while a hundred more
  // axes are added. The update through it below would otherwise not reach the axis found by name.
  for (int i = 0; i < 100; ++i) input.Axis("pad_" + std::to_string(i));  // more axes move nothing
  source.Update(-37.5f);
  EXPECT_EQ(input.GetAxis("Horizontal"), -37.5f) << "an axis of the scene's own is unbounded";
  EXPECT_EQ(source.name(), "Horizontal");
}

TEST(VirtualInput, RefusesValuesThatAreNotNumbers) {
  log::CaptureSink sink;
  Engine engine;
  VirtualInput& input = VirtualInput::Of(engine);
  // One clamped and one unbounded axis. Infinity must be refused on both, and not turned into 1 by
  // the throttle's clamp.
  for (std::string_view name : {axis::kThrottle, axis::kPinchValue}) {
    input.SetAxis(name, 0.25f);
    input.SetAxis(name, std::numeric_limits<float>::quiet_NaN());
    input.SetAxis(name, std::numeric_limits<float>::infinity());
    EXPECT_EQ(input.GetAxis(name), 0.25f) << name;
  }
  // One message for each refused value, the NaN and the infinity; the valid 0.25 logs none.
  EXPECT_EQ(sink.Count("\"PinchValue\""), 2);
}

}  // namespace
}  // namespace engine
