// The vehicle's cameras: the follow camera and the cab rig under their input, including the
// limits and frame times that would otherwise make NaN; the camera button's cycle through a
// vehicle's cameras; the camera flight along its path.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "machine_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/virtual_input.h"
#include "vehicles/camera_path.h"
#include "vehicles/free_look_cam.h"
#include "vehicles/smooth_follow.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"

namespace game::test {
namespace {

// std::isfinite turns down infinities as well as NaN, so one bad component fails the whole vector.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Built anew for each case, so no axis value or camera pose carries over from one case to the
// next.
struct FollowWorld {
  engine::Engine engine;
  engine::SceneObject* target = nullptr;
  SmoothFollow* follow = nullptr;
  // Must stay below the engine: members are built in declaration order, and this reference is
  // taken from the finished engine.
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);

  FollowWorld() {
    engine::Scene& scene = engine.scene();
    AddFlatGround(scene);
    target = scene.CreateObject("Target");
    target->transform().SetPosition({0, 1, 0});
    follow = scene.CreateObject("Follow")->AddComponent<SmoothFollow>();
    // The camera starts 10 m behind the target and 4 m above it. The disabled-input test measures
    // how far the camera moved from this same point, so the two must change together.
    follow->transform().SetPosition({0, 5, -10});
  }
};

// Follow-camera settings and input that each leave a range or a time of zero.
TEST(SmoothFollowGuards, NoLimitOrFrameTimeMakesNaN) {
  // A row gives the two distance limits, the frame time in seconds, and the pinch and look values
  // held on the axes.
  struct Case {
    const char* name;
    float near, far, frame_time, pinch, look_y;
  };
  const Case cases[] = {
      {"equal distance limits", 10, 10, 1.0f / 30, 0, 0},
      {"equal limits, zooming", 10, 10, 1.0f / 30, 5, 1},
      {"zero frame time", 8, 16, 0, 3, 1},
      {"zero frame time, equal limits", 12, 12, 0, 0, 0},
      {"limits the wrong way round", 16, 8, 1.0f / 30, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowWorld w;
    // The first pair bounds the height, the second the distance. Equal distance limits leave a
    // range of zero to divide by, which is where a NaN could arise.
    w.follow->SetTarget(w.target->transform(), {3, 6}, {c.near, c.far});
    w.input.SetAxis(engine::axis::kPinchValue, c.pinch);
    w.input.SetAxis(engine::axis::kLookY, c.look_y);
    // Follow is called directly, without stepping the engine, so the test can hand it a frame time
    // of exactly 0. Ten calls let a bad value feed back into the next frame.
    for (int i = 0; i < 10; ++i) w.follow->Follow(c.frame_time);
    EXPECT_TRUE(std::isfinite(w.follow->height));
    EXPECT_TRUE(std::isfinite(w.follow->distance));
    EXPECT_TRUE(Finite(w.follow->transform().position()));
    EXPECT_TRUE(Finite(w.follow->transform().rotation()));
    // Limits given the wrong way round, 16 and 8, must still hold the distance to 8..16, hence min
    // and max here. A NaN would fail these comparisons too.
    EXPECT_GE(w.follow->distance, std::min(c.near, c.far));
    EXPECT_LE(w.follow->distance, std::max(c.near, c.far));
  }
}

TEST(SmoothFollow, RaisedToTheTopAddsTwoMetresAndTwentyDegrees) {
  FollowWorld w;
  w.follow->SetTarget(w.target->transform(), {3, 6}, {8, 16});
  w.follow->distance = 8;
  w.input.SetAxis(engine::axis::kLookY, 1);
  // Sixty frames of 1/30 s are two seconds of full look, enough to reach the top and be held
  // there. The height is then the lower limit 3 plus the 2 m raise, and the pitch is 20 degrees.
  for (int i = 0; i < 60; ++i) w.follow->Follow(1.0f / 30);
  EXPECT_FLOAT_EQ(w.follow->adjusted_height, 2);
  EXPECT_FLOAT_EQ(w.follow->height, 3 + 2);
  EXPECT_NEAR(w.follow->transform().local_euler_angles().x, 20, 1e-3);
  // The look axis goes back to 0 first, so that the reset is the one input acting in the next
  // frame.
  w.input.SetAxis(engine::axis::kLookY, 0);
  w.input.SetAxis(engine::axis::kCameraReset, 1);
  w.follow->Follow(1.0f / 30);
  EXPECT_EQ(w.follow->adjusted_height, 0);
  EXPECT_EQ(w.follow->distance, 8);
}

TEST(SmoothFollow, HeldCameraClickTurnsHalfwayOnceASecond) {
  FollowWorld w;
  w.follow->SetTarget(w.target->transform(), {3, 6}, {8, 16});
  w.input.SetAxis(engine::axis::kCameraClick, 1);
  std::vector<float> turns;
  // 45 frames of 1/30 s make 1.5 s with the button held: long enough for a second half turn, too
  // short for a third.
  for (int i = 0; i < 45; ++i) {
    w.follow->Follow(1.0f / 30);
    turns.push_back(w.follow->rotation);
  }
  EXPECT_FLOAT_EQ(turns.front(), 180);
  // Index 29 is the 30th frame, 29/30 s after the first turn, so the one-second wait has not run
  // out.
  EXPECT_FLOAT_EQ(turns[29], 180) << "no second half turn within the second";
  // The second half turn brings 180 back round to 0, not to 360.
  EXPECT_FLOAT_EQ(turns.back(), 0);
}

// While its input flag is off the follow camera takes none of its five axes, yet still follows.
TEST(SmoothFollow, DisabledItSkipsEveryInputAxisAndOnlyFollows) {
  struct Case {
    std::string_view axis;
    float value;
  };
  const Case cases[] = {{engine::axis::kLookX, 1},      {engine::axis::kLookY, 1},      {engine::axis::kPinchValue, 5},
                        {engine::axis::kCameraClick, 1}, {engine::axis::kCameraReset, 1}};
  struct Pose {
    float rotation, adjusted_height, distance;
  };
  // Runs one axis in a world of its own and returns the end pose with the distance the camera
  // travelled, so the enabled and disabled runs differ in the flag alone.
  auto run = [](const Case& c, bool enabled) {
    FollowWorld w;
    w.follow->SetTarget(w.target->transform(), {3, 6}, {8, 16});
    // The start values sit away from their rest or limits: 12 is midway in 8..16, and 30 and 1 are
    // not 0. Zoom can therefore show in either direction, and a reset has something to undo.
    w.follow->distance = 12;
    w.follow->rotation = 30;
    w.follow->adjusted_height = 1;
    w.follow->enabled = enabled;
    w.input.SetAxis(c.axis, c.value);
    for (int i = 0; i < 10; ++i) w.follow->Follow(1.0f / 30);
    return std::pair{Pose{w.follow->rotation, w.follow->adjusted_height, w.follow->distance},
                     engine::Vector3::Distance(w.follow->transform().position(), {0, 5, -10})};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    const auto [off, moved_off] = run(c, false);
    EXPECT_FLOAT_EQ(off.rotation, 30);
    EXPECT_FLOAT_EQ(off.adjusted_height, 1);
    EXPECT_FLOAT_EQ(off.distance, 12);
    EXPECT_GT(moved_off, 0.1f) << "it still trails its target";
    // The control run. Without it, the checks above would also pass for an axis that does nothing
    // at all. One changed field is enough, since the axes act on different ones.
    const Pose on = run(c, true).first;
    EXPECT_TRUE(on.rotation != 30 || on.adjusted_height != 1 || on.distance != 12) << "enabled, the axis acts";
  }
}

TEST(FreeLookCamGuards, AutoReturnAtRestWithNoTimeSnapsBack) {
  engine::Engine engine;
  auto* rig = engine.scene().CreateObject("Rig")->AddComponent<FreeLookCam>();
  // Set before Setup on purpose: this pitch of 10 is the tilt that the automatic return is
  // expected to reach below.
  rig->transform().SetLocalEulerAngles({10, 0, 0});
  rig->Setup();
  rig->m_VerticalAutoReturn = true;
  rig->m_TiltAngle = 35;
  rig->HandleRotation(0);  // look axes at rest: y is 0 and so is the time
  EXPECT_TRUE(Finite(rig->transform().local_rotation()));
  EXPECT_NEAR(rig->m_TiltAngle, 10, 1e-4);
  engine::VirtualInput::Of(engine).SetAxis(engine::axis::kLookY, 1);
  // With the return left on, the tilt would be pulled back to 10 instead of building up toward its
  // limit.
  rig->m_VerticalAutoReturn = false;
  // The time is still 0, yet the tilt reaches its limit, so the look input acts per call here and
  // 200 calls are ample.
  for (int i = 0; i < 200; ++i) rig->HandleRotation(0);
  EXPECT_FLOAT_EQ(rig->m_TiltAngle, -rig->m_TiltMin) << "the tilt stays within its limits";
}

// A machine's cab with `cameras` cameras, seated, and the level's follow camera showing.
struct CabWorld {
  // Declared first, so the engine outlives the raw pointers into its scene that follow.
  engine::Engine engine;
  VehicleController* vc = nullptr;
  VehicleCab* cab = nullptr;
  engine::SceneObject* follow = nullptr;

  explicit CabWorld(int cameras) {
    engine::Scene& scene = engine.scene();
    engine::SceneObject* root = scene.CreateObject("Machine");
    vc = root->AddComponent<VehicleController>();
    cab = root->AddComponent<VehicleCab>();
    for (int i = 0; i < cameras; ++i) {
      engine::SceneObject* c = scene.CreateObject("Camera" + std::to_string(i), &root->transform());
      c->AddComponent<FreeLookCam>();
      // Cab cameras start hidden, leaving the follow camera as the one view shown. ChangeCamera
      // works from the view it finds active.
      c->SetActive(false);
      cab->Cameras.emplace_back(c);
    }
    follow = scene.CreateObject("Follow");
    cab->SetViewers({.follow_camera = follow});
    // Without this the camera button does nothing, and the cycling test would stay on the follow
    // camera.
    vc->seated = true;
  }
};

TEST(VehicleCab, CameraButtonCyclesFollowThenEachCameraThenFollow) {
  CabWorld w(3);
  // Pairs of the camera expected after a press and whether the inside meshes show. They show for
  // camera 0 alone.
  const std::vector<std::pair<int, bool>> expected = {{0, true}, {1, false}, {2, false}, {VehicleCab::kFollowCamera, false}};
  ASSERT_EQ(w.cab->ActiveCamera(), VehicleCab::kFollowCamera);
  for (const auto& [camera, inside] : expected) {
    w.cab->ChangeCamera();
    EXPECT_EQ(w.cab->ActiveCamera(), camera);
    EXPECT_EQ(w.cab->inside_meshes, inside);
    // Counts the active views over the follow camera and the cab cameras together, which catches
    // both a view left on and a moment with none.
    int shown = w.follow->active_self() ? 1 : 0;
    for (const auto& c : w.cab->Cameras) shown += c->active_self() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one view at a time";
  }
  // The fourth press returned to the follow camera, but flc still points at camera 2: leaving the
  // cab views does not clear it.
  EXPECT_EQ(w.cab->flc.get(), w.cab->Cameras[2]->GetComponent<FreeLookCam>()) << "the last camera's rig stays in use";
}

TEST(VehicleCab, CameraButtonWaitsForTheSeat) {
  struct Case {
    const char* name;
    bool seated, getting_out;
  };
  // Two ways to be away from the seat: not yet seated, or still marked seated while getting out.
  // Either one must block the button.
  for (const Case& c : {Case{"flying in", false, false}, Case{"flying out", true, true}}) {
    CabWorld w(2);
    w.vc->seated = c.seated;
    w.vc->getting_out = c.getting_out;
    w.cab->ChangeCamera();
    EXPECT_EQ(w.cab->ActiveCamera(), VehicleCab::kFollowCamera) << c.name;
  }
  CabWorld none(1);
  // This machine is seated and has a camera, so the missing active view is what stops the change.
  none.follow->SetActive(false);
  none.cab->ChangeCamera();
  EXPECT_EQ(none.cab->ActiveCamera(), VehicleCab::kNoCamera) << "with no view shown nothing changes";
}

TEST(CameraPath, FliesForwardToTheSeatAndBackToTheStart) {
  engine::Engine engine;
  engine::SceneObject* machine = engine.scene().CreateObject("Machine");
  // Turned by 90 degrees and moved off the origin, so a path that took its waypoints as world
  // positions would miss the points checked below.
  machine->transform().SetPositionAndRotation({10, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
  engine::SceneObject* camera = engine.scene().CreateObject("Camera");
  CameraPath path;
  path.seconds = 1;
  // Waypoints are in the machine's own space. The last lies on its vertical axis, so the turn does
  // not move it and its world position is simply (10, 2, 0).
  path.waypoints = {{.position = {-2, 1, 0}}, {.position = {-1, 2, 0}}, {.position = {0, 2, 0}, .rotation = {0, 0, 0}}};
  path.target = camera->transform();
  path.Play();
  // Fifteen steps of 1/30 s are half of the one-second flight. With three waypoints, position 0.5
  // falls exactly on the middle one.
  for (int i = 0; i < 15; ++i) path.Step(machine->transform(), 1.0f / 30);
  EXPECT_NEAR(path.position, 0.5f, 1e-4);
  EXPECT_TRUE(engine::Vector3::Distance(camera->transform().position(), machine->transform().TransformPoint({-1, 2, 0})) < 1e-3);
  // Thirty more steps would carry the position to 1.5; it must be held at 1 and playing must end.
  for (int i = 0; i < 30; ++i) path.Step(machine->transform(), 1.0f / 30);
  EXPECT_EQ(path.position, 1);
  EXPECT_FALSE(path.playing) << "it stops at the seat";
  EXPECT_TRUE(engine::Vector3::Distance(camera->transform().position(), {10, 2, 0}) < 1e-3);
  path.speed = -1;
  // Play continues from where the path stands. The position is still 1 afterwards, so the flight
  // back starts at the seat.
  path.Play();
  path.Step(machine->transform(), 0);  // no time: no move
  EXPECT_EQ(path.position, 1);
  // Thirty steps would cover the way back; the ten extra show that the position is held at 0.
  for (int i = 0; i < 40; ++i) path.Step(machine->transform(), 1.0f / 30);
  EXPECT_EQ(path.position, 0);
  EXPECT_TRUE(engine::Vector3::Distance(camera->transform().position(), machine->transform().TransformPoint({-2, 1, 0})) < 1e-3);
}

}  // namespace
}  // namespace game::test
