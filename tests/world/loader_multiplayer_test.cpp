// A front loader's angles between two devices of an in-process room: the owner sends them every
// 0.25 s (a master client only while it drives the machine), the other device's copy eases toward
// them at the loader's rates, and angles sent by a player who does not own the loader are ignored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicles/loader_controller.h"
#include "vehicles/vehicle_controller.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

// The skid steer each player spawned, on both devices.
class LoaderRoomTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    skid_a = SpawnOn(a, "Vehicles/SkidSteer_Loader", {-8, 1, 0});
    skid_b = SpawnOn(b, "Vehicles/SkidSteer_Loader", {8, 1, 0});
    Step(10);
    for (RoomDevice* d : {&a, &b}) {
      ASSERT_NE(Loader(*d, skid_a), nullptr);
      ASSERT_NE(Loader(*d, skid_b), nullptr);
    }
  }
  static LoaderController* Loader(const RoomDevice& d, int vehicle_view) {
    engine::NetworkView* v = d.net->FindView(vehicle_view);
    return v ? v->object().GetComponentInChildren<LoaderController>() : nullptr;
  }

  int skid_a = engine::kNoView, skid_b = engine::kNoView;
};

TEST_F(LoaderRoomTest, TheOwnersAnglesReachTheOtherDeviceWhichEasesTowardThem) {
  // The master owns skid_a but does not drive it: nothing is sent.
  LoaderController& owner = *Loader(a, skid_a);
  LoaderController& copy = *Loader(b, skid_a);
  owner.loader_angle = 40;
  owner.bucket_angle = 30;
  Step(30);
  EXPECT_EQ(copy.loader_angle_mp, 0) << "a master that does not drive the machine sends nothing";
  // Driven, it sends; the copy moves at most loader_speed a second toward the angles.
  Loader(a, skid_a)->VC->is_driving = true;
  Step(20);
  EXPECT_EQ(copy.loader_angle_mp, 40);
  EXPECT_EQ(copy.bucket_angle_mp, 30);
  EXPECT_GT(copy.loader_angle, 0);
  EXPECT_LT(copy.loader_angle, 40) << "not there at once";
  Step(100);
  EXPECT_EQ(copy.loader_angle, 40);
  EXPECT_EQ(copy.bucket_angle, 30);
  EXPECT_EQ(owner.loader_angle, 40) << "the owner keeps its own angles";

  // A player who is not the master sends every 0.25 s, idle or not.
  LoaderController& idle = *Loader(b, skid_b);
  ASSERT_FALSE(idle.VC->is_driving);
  idle.loader_angle = 15;
  Step(20);
  EXPECT_EQ(Loader(a, skid_b)->loader_angle_mp, 15);
}

TEST_F(LoaderRoomTest, AnglesFromAPlayerWhoDoesNotOwnTheLoaderAreIgnored) {
  LoaderController& on_a = *Loader(a, skid_a);
  // Player b sends angles for a's loader through its copy's view.
  Loader(b, skid_a)->PV->Call(LoaderController::kSyncCall, engine::Target::Others, 33.0f, 44.0f);
  Step(10);
  EXPECT_EQ(on_a.loader_angle_mp, 0);
  EXPECT_EQ(on_a.bucket_angle_mp, 0);
  // And the owner's own copy elsewhere refuses angles that are not numbers.
  LoaderController& on_a_of_b = *Loader(a, skid_b);
  Loader(b, skid_b)->PV->Call(LoaderController::kSyncCall, engine::Target::Others,
                             std::numeric_limits<float>::quiet_NaN(), 5.0f);
  Step(2);
  EXPECT_FALSE(std::isnan(on_a_of_b.loader_angle_mp));
  EXPECT_EQ(on_a_of_b.bucket_angle_mp, 0);
}

}  // namespace
}  // namespace game::test
