// The player in the game scene: walking to a tractor, climbing in along the camera flight,
// driving, climbing out beside the door; switching through the vehicles, also with one taken in
// a room; the tow rope's choice of points and its pull; the guidance line from the driver's seat.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/input/gamepad.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/ui_tree.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/input/gamepad.h"
#include "ui/interface_controller.h"
#include "vehicles/free_look_cam.h"
#include "vehicles/gps_line.h"
#include "vehicles/implement_controller.h"
#include "vehicles/loader_controller.h"
#include "vehicles/smooth_follow.h"
#include "vehicles/tow_rope.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/game_fixture.h"
#include "world/player_seat.h"
#include "world/templates.h"
#include "world/vehicle_spawn.h"

namespace game::test {
namespace {

// Leaves height out, since the door and the player's position need not be equally high.
float Horizontal(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The game scene with its player and seat. `input` is bound to the engine of the base class, which
// is already built when the members are initialised.
struct PlayerWorld : GameFixture {
  PlayerSeat* seat = nullptr;
  engine::SceneObject* player = nullptr;
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);

  // Failures throw here and in the helpers that return a value, because the ASSERT macros can only
  // be used in functions returning void.
  PlayerWorld() {
    RegisterTemplates(engine);
    seat = level->GetComponent<PlayerSeat>();
    player = level->Player.get();
    if (!seat || !player) throw std::runtime_error("the game scene has no player");
  }
  // Heading 0 faces north (+z) and 90 faces east (+x). Vehicles are later picked by index, in the
  // order they were spawned.
  VehicleController* Spawn(float x, float z, float heading = 0) {
    VehicleParent* body = SpawnVehicle(engine, "Vehicles/Tractor_Mid_2WD", x, z, heading);
    if (!body) throw std::runtime_error("no tractor");
    return body->GetComponent<VehicleController>();
  }
  // Steps whole frames of 1/30 s, rounded to the nearest: 0.5 s gives 15 frames and 1.0f / 30
  // exactly one. A time that rounds to zero or below runs none.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 30)); ++i) engine.Step(1.0f / 30);
  }
  // The axis goes back to 0 after the last frame, so the game first sees the release in the next
  // Run.
  void Hold(std::string_view axis, float value, float seconds) {
    input.SetAxis(axis, value);
    Run(seconds);
    input.SetAxis(axis, 0);
  }
  const engine::SceneObject* View() const {
    const engine::Camera* main = engine::Camera::main(engine.scene());
    return main ? &main->object() : nullptr;
  }
  // A tractor at (100, 100) facing east, the player seated in its cab.
  VehicleController* SeatedInATractor() {
    VehicleController* tractor = Spawn(100, 100, 90);
    // The tractor gets 1.5 s to settle on the ground before the player takes it, and 0.3 s more to
    // bring up the cab view.
    Run(1.5f);
    if (!seat->MapDriveVehicle(0)) throw std::runtime_error("the tractor was not taken");
    Run(0.3f);
    return tractor;
  }
  // The view shown, by which of `cab`'s cameras (or the follow camera) it is.
  std::string ViewOf(const VehicleCab& cab) const {
    // Cameras[0] is the cab's inner camera and Cameras[1] the outside one; the follow camera
    // belongs to no cab and is known by its object's name.
    const engine::SceneObject* view = View();
    return view == cab.Cameras[0].get()   ? "cab"
           : view == cab.Cameras[1].get() ? "outside"
           : view && view->name() == "ExternalCamera" ? "follow"
                                                      : "other";
  }
};

// One continuous trip: each stage starts from the state the stage before it left, so the order of
// the blocks matters.
TEST(Player, WalksToATractorClimbsInDrivesAndClimbsOutBesideTheDoor) {
  PlayerWorld w;
  VehicleController* tractor = w.Spawn(305, 330);
  w.Run(2);
  ASSERT_TRUE(tractor->door && tractor->cab);
  VehicleCab& cab = *tractor->cab;
  engine::SceneObject* cab_camera = cab.Cameras.at(0).get();
  EXPECT_EQ(w.View(), w.level->PlayerCamera.get()) << "on foot the player's eyes are the view";

  // Walk right (east) to the door's x, then back (south) to its z.
  const engine::Vector3 start = w.player->transform().position();
  const engine::Vector3 door = tractor->door->position();
  // The player walks 4 m a second, so distance / 4 is the time to hold the axis. This leg needs
  // the door to lie east of the start: a negative time would run no frames.
  w.Hold(engine::axis::kWalkX, 1, (door.x - start.x) / 4);
  w.Hold(engine::axis::kWalkY, door.z < start.z ? -1.0f : 1.0f, std::abs(door.z - start.z) / 4);
  EXPECT_LT(Horizontal(w.player->transform().position(), door), 0.3f);
  ASSERT_LT(engine::Vector3::Distance(w.player->transform().position(), door), 1.0f) << "the player stands at the door";

  // The level's door rule names this machine; the door button climbs in.
  w.level->nearby_vehicle = tractor;
  // Taken before climbing in, as the place where the camera flight has to begin.
  const engine::Vector3 eyes = w.level->PlayerCamera->transform().position();
  w.seat->EnterVehicleFoot();
  // No frame has run since the call, so all of this is done by EnterVehicleFoot itself; only
  // `seated` waits for the end of the flight.
  EXPECT_FALSE(w.player->active_self());
  EXPECT_TRUE(w.level->is_driving);
  EXPECT_EQ(w.level->current_vehicle.get(), tractor);
  EXPECT_FALSE(tractor->seated);
  EXPECT_EQ(w.View(), cab_camera);
  EXPECT_LT(engine::Vector3::Distance(cab_camera->transform().position(), eyes), 0.05f) << "the flight starts at the eyes";

  // The path position runs from 0 at the eyes to 1 in the seat. After 0.5 s the camera is under
  // way, and 1 s later the flight is over.
  w.Run(0.5f);
  EXPECT_GT(cab.cam_path->position, 0);
  EXPECT_LT(cab.cam_path->position, 1);
  w.seat->ExitVehicleFoot();  // refused until seated
  EXPECT_EQ(w.level->current_vehicle.get(), tractor);
  w.Run(1);
  ASSERT_TRUE(tractor->seated);
  // Waypoints are kept in the machine's own space, so the last one is turned into a world position
  // before it is compared.
  const engine::Vector3 seat_eyes = tractor->transform().TransformPoint(cab.cam_path->waypoints.back().position);
  EXPECT_LT(engine::Vector3::Distance(cab_camera->transform().position(), seat_eyes), 0.05f) << "in the seat";

  // Drive north, then brake.
  const engine::Vector3 parked = tractor->transform().position();
  w.Hold(engine::axis::kThrottle, 1, 3);
  EXPECT_GT(tractor->transform().position().z - parked.z, 3) << "the seated player drives it";
  w.Hold(engine::axis::kBrake, 1, 1.5f);

  w.seat->ExitVehicleFoot();
  // Read again after leaving, because the tractor has driven away from where `door` was measured.
  const engine::Vector3 door_now = tractor->door->position();
  EXPECT_LT(Horizontal(w.player->transform().position(), door_now), 0.01f) << "put at the door";
  EXPECT_NEAR(w.player->transform().position().y, door_now.y, 0.5f) << "standing on the ground below it";
  // DeltaAngle takes the short way round: headings of 359.8 and 0.1 degrees differ by 0.3, not by
  // 359.7.
  EXPECT_NEAR(engine::math::DeltaAngle(w.player->transform().euler_angles().y, tractor->transform().euler_angles().y), 0, 0.5f)
      << "facing along the door";
  EXPECT_FALSE(w.level->is_driving);
  EXPECT_EQ(w.level->current_vehicle.get(), nullptr);
  EXPECT_FALSE(tractor->is_driving);
  // The level has already let the machine go, while `getting_out` stays set and the cab camera
  // stays the view until the flight back ends.
  EXPECT_TRUE(tractor->getting_out);
  EXPECT_FALSE(w.player->active_self()) << "hidden while the camera flies back";
  EXPECT_EQ(w.View(), cab_camera);

  const engine::Vector3 eyes_out = w.level->PlayerCamera->transform().position();
  float before = engine::Vector3::Distance(cab_camera->transform().position(), eyes_out);
  // Samples the flight every 0.2 s for 0.8 s. Each sample has to be strictly nearer, so a camera
  // that stands still or jumps straight to the end fails.
  for (int i = 0; i < 4; ++i) {
    w.Run(0.2f);
    const float now = engine::Vector3::Distance(cab_camera->transform().position(), eyes_out);
    EXPECT_LT(now, before) << "the camera flies toward the eyes";
    before = now;
  }
  w.Run(1);
  EXPECT_TRUE(w.player->active_self());
  EXPECT_FALSE(tractor->getting_out);
  EXPECT_FALSE(cab_camera->active_self());
  EXPECT_EQ(w.View(), w.level->PlayerCamera.get());
  EXPECT_LT(engine::Vector3::Distance(cab_camera->transform().position(), eyes_out), 0.2f) << "it ended at the eyes";

  // On foot again the player walks from the door.
  const engine::Vector3 out = w.player->transform().position();
  w.Hold(engine::axis::kWalkY, 1, 1);
  // One second at 4 m a second, which also shows that the walking controls work again.
  EXPECT_NEAR(Horizontal(w.player->transform().position(), out), 4, 0.3f);
}

TEST(Player, SwitchesToTheNextVehicleNobodyElseDrives) {
  struct Case {
    const char* name;
    bool multiplayer;
    std::vector<int> taken;  // driven by another player
    std::vector<int> hired;  // worked by a hired worker
    int start;
    std::vector<int> sequence;  // the vehicle after each switch
  };
  // From vehicle 2 of three the next is 0, as the order wraps. With vehicle 1 taken, a switch from
  // 0 goes to 2 and the next one back to 0. With 1 and 2 both taken the search finds nobody else
  // and the player stays in 0.
  const Case cases[] = {
      {"single player wraps from the last", false, {}, {}, 2, {0, 1, 2}},
      {"single player takes a worked machine too", false, {}, {1}, 0, {1, 2, 0}},
      {"a room skips the one taken", true, {1}, {}, 0, {2, 0, 2}},
      {"a room skips the one a hired worker works", true, {}, {1}, 2, {0, 2, 0}},
      {"every other one taken: nothing happens", true, {1, 2}, {}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case, so flags and the driven vehicle do not carry over.
    PlayerWorld w;
    std::vector<VehicleController*> v = {w.Spawn(305, 330), w.Spawn(315, 330), w.Spawn(325, 330)};
    w.Run(1);
    w.level->playing_multiplayer = c.multiplayer;
    for (int i : c.taken) v[i]->is_mp_driven = true;
    // A hired machine carries both flags, the same pair that MapDriveVehicle accepts in a room but
    // SwitchVehicle passes over there.
    for (int i : c.hired) v[i]->is_mp_driven = v[i]->hired_worker = true;
    ASSERT_TRUE(w.seat->MapDriveVehicle(c.start));
    for (int expected : c.sequence) {
      w.seat->SwitchVehicle();
      w.Run(0.1f);
      EXPECT_EQ(w.level->current_vehicle.get(), v[expected]);
      EXPECT_TRUE(w.level->is_driving);
      EXPECT_FALSE(w.player->active_self()) << "the character stays hidden";
      // Looks at all three vehicles, so a switch that forgets to release the one left behind fails
      // too.
      for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i]->is_driving, static_cast<int>(i) == expected) << i;
    }
  }
}

// Walks one machine through its states: driven by another player it is refused, and once it is
// also marked as a hired worker's it can be taken.
TEST(Player, MapDrivingInARoomRefusesAnotherPlayersMachineOnly) {
  PlayerWorld w;
  std::vector<VehicleController*> v = {w.Spawn(305, 330), w.Spawn(315, 330)};
  w.Run(1);
  w.level->playing_multiplayer = true;
  v[0]->is_mp_driven = true;
  EXPECT_FALSE(w.seat->MapDriveVehicle(0));
  // A refused request must leave the player on foot and visible.
  EXPECT_FALSE(w.level->is_driving);
  EXPECT_TRUE(w.player->active_self());
  v[0]->hired_worker = true;
  EXPECT_TRUE(w.seat->MapDriveVehicle(0)) << "a hired worker's machine may be taken over";
  EXPECT_EQ(w.level->current_vehicle.get(), v[0]);
  EXPECT_TRUE(w.seat->MapDriveVehicle(0)) << "the machine driven is left and taken again";
  EXPECT_EQ(w.level->current_vehicle.get(), v[0]);
  // There are only two vehicles, so index 7 names none and is refused.
  EXPECT_FALSE(w.seat->MapDriveVehicle(7));
  w.seat->ExitVehicle();
  EXPECT_FALSE(w.level->is_driving);
  // ExitVehicle puts the character back at once, with no camera flight: no frame has run since the
  // call.
  EXPECT_TRUE(w.player->active_self());
  EXPECT_LT(Horizontal(w.player->transform().position(), v[0]->door->position()), 0.01f);
}

// Tractor A and, 7 m behind it, tractor B, both facing north: A's rear tow point and B's front
// one are 2.6 m apart.
struct RopeWorld : PlayerWorld {
  // A is spawned first and so has index 0 for MapDriveVehicle, and B has index 1. The base class
  // has registered the templates before these initialisers run.
  VehicleController* a = Spawn(305, 330);
  VehicleController* b = Spawn(305, 323);
  RopeWorld() { Run(1.5f); }
  // Null when the machine has no tow point of that name.
  engine::SceneObject* Point(VehicleController* v, const char* name) const {
    for (const auto& p : v->tow_points)
      if (p->name() == name) return p.get();
    return nullptr;
  }
  // Stands the player 0.5 m beside `at`, a little above it.
  void StandAt(const engine::Vector3& at) { player->transform().SetPosition(at + engine::Vector3(0.5f, 0.4f, 0)); }
};

// Each row presses the rope button at one or two places and compares which ends the level then
// holds. The order counts: tp1 is the end chosen first.
TEST(TowRope, ChoosesPointsOfTwoDifferentMachinesNotWorkedByAHiredWorker) {
  enum class Stand { a_rear, b_front, between, far };
  struct Case {
    const char* name;
    std::vector<Stand> presses;
    bool hired_b;
    bool second_point_on_a;  // a second tow point of A 0.6 m from its rear one
    const char* tp1;         // "A" (A's rear), "B" (B's front) or nullptr
    const char* tp2;
  };
  const Case cases[] = {
      {"a press at one machine chooses its point only", {Stand::a_rear}, false, false, "A", nullptr},
      {"then at the other machine ties the rope", {Stand::a_rear, Stand::b_front}, false, false, "A", "B"},
      {"standing between both ties it at one press", {Stand::between}, false, false, "A", "B"},
      {"a second point of the same machine is passed over", {Stand::a_rear}, false, true, "A", nullptr},
      {"a hired worker's machine is neither offered nor tied", {Stand::a_rear, Stand::b_front}, true, false, "A", nullptr},
      {"with no point within reach nothing changes", {Stand::far}, false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RopeWorld w;
    engine::SceneObject* a_rear = w.Point(w.a, "TowPoint_Rear");
    engine::SceneObject* b_front = w.Point(w.b, "TowPoint_Front");
    ASSERT_TRUE(a_rear && b_front);
    // Set before the presses, so B's point is out of the choice from the start.
    if (c.hired_b) w.b->hired_worker = true;
    if (c.second_point_on_a) {
      // This point is 0.6 m to the side, so the player at the rear point, 0.5 m the other way, is
      // about 1.1 m from it sideways. It is left out for belonging to A, which the first end is
      // on.
      engine::SceneObject* extra = w.engine.scene().CreateObject("TowPoint_Extra", &w.a->transform());
      extra->transform().SetPosition(a_rear->transform().position() + engine::Vector3(-0.6f, 0, 0));
      w.a->tow_points.emplace_back(extra);
    }
    for (Stand s : c.presses) {
      const engine::Vector3 ap = a_rear->transform().position(), bp = b_front->transform().position();
      switch (s) {
        case Stand::a_rear: w.StandAt(ap); break;
        case Stand::b_front: w.StandAt(bp); break;
        // Midway between points 2.6 m apart the player is about 1.3 m from each, near enough for
        // one press to take both.
        case Stand::between: w.player->transform().SetPosition((ap + bp) * 0.5f + engine::Vector3(0, 0.2f, 0)); break;
        case Stand::far: w.StandAt(ap + engine::Vector3(10, 0, 0)); break;
      }
      w.seat->ConnectRope();
    }
    // Turns a reference into the letter used in the table; a point that is neither of the two
    // expected ones becomes "other" and fails the comparison.
    const auto name = [&](const engine::Ref<engine::SceneObject>& p) -> const char* {
      if (!p) return nullptr;
      if (p.get() == a_rear) return "A";
      if (p.get() == b_front) return "B";
      return "other";
    };
    EXPECT_STREQ(name(w.level->tp1), c.tp1);
    EXPECT_STREQ(name(w.level->tp2), c.tp2);
    const bool tied = c.tp2 != nullptr;
    // One chosen end shows no rope; it appears only when both ends are set.
    EXPECT_EQ(w.level->rope->active_self(), tied);
    if (tied) {
      const auto* rope = w.level->rope->GetComponent<TowRope>();
      // The rope is laid 0.5 m longer than the gap: for 2.6 m between the points it is about 3.1
      // m.
      EXPECT_NEAR(rope->segments.at(0).length,
                  engine::Vector3::Distance(a_rear->transform().position(), b_front->transform().position()) + 0.5f, 1e-4);
    }
    // The machines' own flags are looked at after a few frames. A single chosen end must leave
    // both of them untowed.
    w.Run(0.1f);
    EXPECT_EQ(w.a->is_towed, tied);
    EXPECT_EQ(w.b->is_towed, tied);
  }
}

// A pulls B: the rope goes from A's rear to B's front, and the player then drives A, index 0.
TEST(TowRope, PullsTheMachineBehindAndLetsGoWhenUntied) {
  RopeWorld w;
  w.StandAt(w.Point(w.a, "TowPoint_Rear")->transform().position());
  w.seat->ConnectRope();
  w.StandAt(w.Point(w.b, "TowPoint_Front")->transform().position());
  w.seat->ConnectRope();
  ASSERT_TRUE(w.level->rope->active_self());
  const engine::Vector3 b_before = w.b->transform().position();
  w.seat->MapDriveVehicle(0);
  w.Hold(engine::axis::kThrottle, 1, 5);
  // Measured along z because both machines face north. B starts later than A, since the 0.5 m of
  // slack has to run out first.
  const float pulled = w.b->transform().position().z - b_before.z;
  EXPECT_GT(pulled, 3) << "the towed machine follows on the rope";
  const float gap = engine::Vector3::Distance(w.Point(w.a, "TowPoint_Rear")->transform().position(),
                                              w.Point(w.b, "TowPoint_Front")->transform().position());
  // The extra 0.5 m allows for some give: a rope of about 3.1 m may show a gap of just under 3.6
  // m.
  EXPECT_LT(gap, w.level->rope->GetComponent<TowRope>()->segments.at(0).length + 0.5f) << "held within the rope's length";

  w.Hold(engine::axis::kBrake, 1, 2);
  w.seat->ExitVehicle();
  // Clears both ends and hides the rope within the call; the towed flags and the rope's hold are
  // checked after the next frames.
  w.seat->DisconnectRope();
  EXPECT_FALSE(w.level->rope->active_self());
  EXPECT_FALSE(w.level->tp1);
  EXPECT_FALSE(w.level->tp2);
  w.Run(0.2f);
  EXPECT_FALSE(w.a->is_towed);
  EXPECT_FALSE(w.b->is_towed);
  EXPECT_FALSE(w.level->rope->GetComponent<TowRope>()->holds());
}

// The rope prompt offers exactly what a press would do: where it offers the rope a press chooses
// a point, and where it does not a press changes nothing.
TEST(TowRope, ThePromptOffersWhatAPressWouldChoose) {
  enum class Stand { a_rear, a_extra, b_front, far };
  struct Case {
    const char* name;
    std::vector<Stand> chosen_at;  // presses before
    Stand stand;
    bool hired_b;
    bool connect, disconnect;
  };
  // The rows go through the three states of the rope: no end chosen, one end chosen, and tied.
  // With one end chosen only another machine's point is offered, and a tied rope can be let go
  // only at one of its two ends.
  const Case cases[] = {
      {"nothing chosen, at a point", {}, Stand::a_rear, false, true, false},
      {"first end chosen, at another point of its machine", {Stand::a_rear}, Stand::a_extra, false, false, false},
      {"first end chosen, at that end", {Stand::a_rear}, Stand::a_rear, false, false, false},
      {"first end chosen, at the other machine", {Stand::a_rear}, Stand::b_front, false, true, false},
      {"first end chosen, at a hired worker's machine", {Stand::a_rear}, Stand::b_front, true, false, false},
      {"tied, at one of its ends", {Stand::a_rear, Stand::b_front}, Stand::b_front, false, false, true},
      {"tied, at another point of a tied machine", {Stand::a_rear, Stand::b_front}, Stand::a_extra, false, false, false},
      {"nothing within reach", {}, Stand::far, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RopeWorld w;
    engine::SceneObject* a_rear = w.Point(w.a, "TowPoint_Rear");
    engine::SceneObject* b_front = w.Point(w.b, "TowPoint_Front");
    // A second point of A, 1.2 m from its rear one: out of reach of a player standing at either.
    engine::SceneObject* a_extra = w.engine.scene().CreateObject("TowPoint_Extra", &w.a->transform());
    a_extra->transform().SetPosition(a_rear->transform().position() + engine::Vector3(-1.2f, 0, 0));
    w.a->tow_points.emplace_back(a_extra);
    const auto at = [&](Stand s) {
      switch (s) {
        case Stand::a_rear: return a_rear->transform().position();
        // StandAt puts the player 0.5 m to the +x side of its target. Moving the target by -1
        // leaves the player 0.5 m beyond the extra point instead, 1.7 m sideways from the rear one
        // and out of its reach.
        case Stand::a_extra: return a_extra->transform().position() + engine::Vector3(-1, 0, 0);
        case Stand::b_front: return b_front->transform().position();
        case Stand::far: break;
      }
      return a_rear->transform().position() + engine::Vector3(10, 0, 0);
    };
    for (Stand s : c.chosen_at) {
      w.StandAt(at(s));
      w.seat->ConnectRope();
    }
    // Set after the earlier presses, so the worker affects only the prompt and the press under
    // test.
    w.b->hired_worker = c.hired_b;
    w.StandAt(at(c.stand));
    // One frame lets the prompt flags catch up with where the player now stands.
    w.Run(1.0f / 30);
    EXPECT_EQ(w.level->show_connect_rope, c.connect);
    EXPECT_EQ(w.level->show_disconnect_rope, c.disconnect);
    // The number of chosen ends, 0 to 2. Comparing it before and after the press tells whether the
    // press chose something, whichever end it was.
    const int before = int(bool(w.level->tp1)) + int(bool(w.level->tp2));
    const engine::SceneObject* first = w.level->tp1.get();
    // Where the prompt offers to untie, no connecting press is made and the count has to stay as
    // it is.
    if (!c.disconnect) w.seat->ConnectRope();
    const int after = int(bool(w.level->tp1)) + int(bool(w.level->tp2));
    EXPECT_EQ(after > before, c.connect) << "a press chooses a point exactly where the prompt offers one";
    // With no end chosen before the press there is nothing to keep, and the check passes by
    // itself.
    EXPECT_EQ(w.level->tp1.get() == first || !first, true) << "the first end stays chosen";
  }
}

// Only a rope with a single end is given up. The tied rope at the end of the test keeps both ends
// although the player drives.
TEST(TowRope, AChosenEndIsForgottenBeyond30mOrWhenDriving) {
  struct Case {
    const char* name;
    float walk_away;  // metres east of the chosen point
    bool drive;
    bool kept;
  };
  // The two distances lie 1 m on either side of the 30 m limit.
  for (const Case& c : {Case{"29 m away", 29, false, true}, Case{"31 m away", 31, false, false},
                        Case{"driving", 0, true, false}}) {
    SCOPED_TRACE(c.name);
    RopeWorld w;
    const engine::Vector3 point = w.Point(w.a, "TowPoint_Rear")->transform().position();
    w.StandAt(point);
    w.seat->ConnectRope();
    ASSERT_TRUE(w.level->tp1);
    // Index 1 is B, while the chosen end is on A: taking a vehicle drops the end even when it is a
    // different machine.
    if (c.drive) ASSERT_TRUE(w.seat->MapDriveVehicle(1));
    else w.player->transform().SetPosition(point + engine::Vector3(c.walk_away, 0, 0));
    // A single frame is enough for the end to be dropped.
    w.Run(1.0f / 30);
    EXPECT_EQ(bool(w.level->tp1), c.kept);
  }
  RopeWorld tied;
  tied.StandAt(tied.Point(tied.a, "TowPoint_Rear")->transform().position());
  tied.seat->ConnectRope();
  tied.StandAt(tied.Point(tied.b, "TowPoint_Front")->transform().position());
  tied.seat->ConnectRope();
  ASSERT_TRUE(tied.seat->MapDriveVehicle(0));
  tied.Run(0.1f);
  EXPECT_TRUE(tied.level->tp1 && tied.level->tp2) << "a tied rope keeps its ends while the player drives";
}

// While driving, the hidden character rides at the door and the follow camera keeps the machine's
// limits, its farther distance lengthened by the hitched implement's camera extension.
TEST(Player, TheCharacterAndTheFollowCameraStayWithTheDrivenMachine) {
  PlayerWorld w;
  VehicleController* tractor = w.SeatedInATractor();
  w.Hold(engine::axis::kThrottle, 1, 2);
  // Compared after 2 s of driving, so a character left where the player climbed in would be metres
  // away.
  EXPECT_LT(engine::Vector3::Distance(w.player->transform().position(), tractor->door->position()), 0.2f);
  EXPECT_LT(engine::Quaternion::Angle(w.player->transform().rotation(), tractor->transform().rotation()), 0.5f);
  const SmoothFollow* follow = w.seat->follow.get();
  ASSERT_NE(follow, nullptr);
  // In `minmax_cam_distance` x is the nearest and y the farthest distance of the follow camera.
  EXPECT_EQ(follow->max_distance, tractor->minmax_cam_distance.y);

  // Spawned 30 m ahead and hitched only by setting the reference, since the camera limits are all
  // that is tested here.
  ImplementController* cultivator = SpawnImplement(w.engine, "Implements/Cultivator_6m", 130, 100, 90);
  ASSERT_NE(cultivator, nullptr);
  cultivator->camera_extension_distance = 4;
  tractor->hitching->connected_implement = *cultivator;
  w.Run(1.0f / 30);
  EXPECT_EQ(follow->max_distance, tractor->minmax_cam_distance.y + 4);
  // The extension of 4 lengthens the far limit only; the near one stays the machine's.
  EXPECT_EQ(follow->min_distance, tractor->minmax_cam_distance.x);
  tractor->hitching->connected_implement = nullptr;
  w.Run(1.0f / 30);
  // Back at exactly the machine's own value, so the extension is neither kept nor added up from
  // frame to frame.
  EXPECT_EQ(follow->max_distance, tractor->minmax_cam_distance.y);
}

// The gamepad's d-pad left swaps the follow and the cab views; with the outside camera shown it
// is the camera button's press again.
TEST(Player, TheDpadLeftSwapsTheFollowAndTheCabViews) {
  PlayerWorld w;
  const VehicleCab& cab = *w.SeatedInATractor()->cab;
  engine::Gamepad& pad = engine::Gamepad::Of(w.engine);
  // One frame down and one frame up, so the next call counts as a new press and not as a button
  // still held.
  const auto press = [&] {
    pad.SetButton(engine::GamepadButton::dpad_left, true);
    w.Run(1.0f / 30);
    pad.SetButton(engine::GamepadButton::dpad_left, false);
    w.Run(1.0f / 30);
  };
  ASSERT_EQ(w.ViewOf(cab), "cab");
  press();
  EXPECT_EQ(w.ViewOf(cab), "follow");
  // The cab's inside meshes go with the cab view: off in the follow view, on again inside.
  EXPECT_FALSE(cab.inside_meshes);
  press();
  EXPECT_EQ(w.ViewOf(cab), "cab");
  EXPECT_TRUE(cab.inside_meshes);
  // From the cab the camera button steps to the outside camera, the one view the d-pad swap does
  // not lead to.
  w.seat->ChangeCamera();
  w.Run(1.0f / 30);
  ASSERT_EQ(w.ViewOf(cab), "outside");
  press();
  EXPECT_EQ(w.ViewOf(cab), "follow") << "the camera button's step from the outside camera";
  // Counts the active cameras of the cab plus the follow camera, so a view that was left but not
  // switched off is caught.
  int views = 0;
  for (const auto& c : cab.Cameras) views += c->active_self() ? 1 : 0;
  views += w.seat->follow->object().active_self() ? 1 : 0;
  EXPECT_EQ(views, 1) << "one view at a time";
  w.seat->ExitVehicle();
  press();
  EXPECT_EQ(w.View(), w.level->PlayerCamera.get()) << "on foot the press changes no view";
}

// CreateGPSLine does nothing on foot, lays the line at the first call from the seat and removes it
// at the next one.
TEST(Player, GuidanceLineFromTheDriversSeatStaysWhereItWasLaid) {
  PlayerWorld w;
  VehicleController* tractor = w.Spawn(100, 100, 90);
  w.Run(1.5f);
  w.seat->CreateGPSLine();
  auto* line = w.level->GetComponent<GPSLine>();
  EXPECT_TRUE(line->positions.empty()) << "on foot there is no line";
  ASSERT_TRUE(w.seat->MapDriveVehicle(0));
  w.seat->CreateGPSLine();
  ASSERT_FALSE(line->positions.empty());
  const engine::Vector3 first = line->positions.front();
  // The line begins where the tractor stands, at about (100, 100).
  EXPECT_LT(Horizontal(first, tractor->transform().position()), 0.01f);
  EXPECT_LT(line->positions.back().x, 255) << "eastward across tile 0, the one it stands on";
  w.seat->ExitVehicle();
  EXPECT_FALSE(line->positions.empty()) << "leaving the vehicle keeps the line";
  // Compared by value with the point saved earlier: the line is left alone, not laid anew from
  // another place.
  EXPECT_EQ(line->positions.front(), first);
  w.seat->MapDriveVehicle(0);
  // The player is seated again and a line exists, so this call clears it.
  w.seat->CreateGPSLine();
  EXPECT_TRUE(line->positions.empty());
}

// The interface's camera and guidance buttons reach the driven machine through the player.
TEST(Player, InterfaceButtonsStepTheCamerasAndLayTheLine) {
  PlayerWorld w;
  const VehicleCab& cab = *w.SeatedInATractor()->cab;
  engine::UiTree& tree = engine::UiTree::Of(w.engine);
  // The button steps from the cab to the outside camera, then to the follow camera, then back to
  // the cab. The fourth click shows that the round starts over.
  const std::vector<std::string> views = {"outside", "follow", "cab", "outside"};
  ASSERT_EQ(w.View(), cab.Cameras[0].get()) << "seated in the cab";
  for (const std::string& expected : views) {
    ASSERT_TRUE(tree.Click("buttonChangeCamera"));
    w.Run(0.1f);
    EXPECT_EQ(w.ViewOf(cab), expected);
  }
  // On foot the same button would lay nothing, so a filled line shows that the click reached the
  // seated player.
  ASSERT_TRUE(tree.Click("buttonGPS"));
  EXPECT_FALSE(w.level->GetComponent<GPSLine>()->positions.empty());
}

// The gamepad's left bumper hands the right stick from the cameras to the loader: the follow
// camera's input flag and the cab camera's are off exactly while the gamepad is in use and the
// bumper is held, and the loader follows its axes then (or in touch mode) only.
TEST(Player, TheLeftBumperHandsTheStickFromTheCamerasToTheLoader) {
  PlayerWorld w;
  VehicleParent* body = SpawnVehicle(w.engine, "Vehicles/SkidSteer_Loader", 100, 100, 0);
  ASSERT_NE(body, nullptr);
  auto* vc = body->GetComponent<VehicleController>();
  auto* loader = body->GetComponentInChildren<LoaderController>();
  ASSERT_NE(loader, nullptr);
  w.Run(1.5f);
  ASSERT_TRUE(w.seat->MapDriveVehicle(0));
  w.Run(0.3f);
  ASSERT_TRUE(vc->seated);
  auto* ic = w.engine.scene().FindObjectOfType<InterfaceController>();
  ASSERT_NE(ic, nullptr);
  ASSERT_NE(ic->ExternalCamera.get(), nullptr) << "the interface holds the level's follow camera";
  // The cab's own look rig, watched next to the follow camera because both have to give up the
  // stick together.
  const FreeLookCam* rig = vc->cab ? vc->cab->flc.get() : nullptr;
  ASSERT_NE(rig, nullptr);
  engine::Gamepad& pad = engine::Gamepad::Of(w.engine);
  engine::UiTree& tree = engine::UiTree::Of(w.engine);

  struct Case {
    const char* name;
    bool bumper;  // held
    bool touch;   // a finger goes down this frame (touch mode wins)
    bool gamepad, cameras_look, loader_moves;
  };
  // The rows run in order in one world and build on each other. Pressing the bumper switches to
  // gamepad mode, letting it go keeps that mode, and only the touch in the last row ends it, with
  // the bumper still down.
  const Case cases[] = {
      {"touch, no bumper", false, false, false, true, true},
      {"bumper pressed: gamepad, held", true, false, true, false, true},
      {"gamepad, bumper let go", false, false, true, true, false},
      {"bumper held again", true, false, true, false, true},
      {"a touch with the bumper still held", true, true, false, true, true},
  };
  float lift = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad.SetButton(engine::GamepadButton::left_bumper, c.bumper);
    // The stick up lifts in gamepad mode; in touch mode the loader's own axis does.
    pad.SetAxis(engine::GamepadAxis::right_y, lift);
    // Both the stick and the touch axis are pushed in every row, so when the loader rests, as in
    // the third row, it is the mode that holds it and not a lack of input.
    w.input.SetAxis(engine::axis::kLoaderY, lift);
    if (c.touch) tree.Pointer(7, 2, 2, engine::UiTree::Phase::down);
    const float before = loader->loader_angle;
    w.Run(0.2f);
    if (c.touch) tree.Pointer(7, 1270, 700, engine::UiTree::Phase::up);
    EXPECT_EQ(ic->using_controller, c.gamepad);
    EXPECT_EQ(ic->ExternalCamera->enabled, c.cameras_look);
    EXPECT_EQ(rig->is_enabled, c.cameras_look);
    // At full axis the arms turn 25 degrees a second, so 0.2 s gives about 5 degrees, well over
    // the threshold of 1.
    EXPECT_EQ(std::abs(loader->loader_angle - before) > 1, c.loader_moves) << before << " -> " << loader->loader_angle;
    // The arms go to about 5 degrees, back to 0, rest, down to -5 and up to 0 again, staying
    // inside their limits of -10 and 55 where a clamped angle would look like a loader that
    // ignores its axis.
    lift = -lift;  // back and forth, away from the arms' limits
  }
}

}  // namespace
}  // namespace game::test
