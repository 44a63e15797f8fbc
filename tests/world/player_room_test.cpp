// The player in a room: the machine a player climbs into becomes that player's on every device,
// with what hangs on it, and goes back to the master when the player leaves it.
#include <gtest/gtest.h>

#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/level_vehicle_host.h"
#include "world/player_parts.h"
#include "world/player_seat.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

class PlayerRoomTest : public RoomTest {
 protected:
  PlayerRoomTest() : RoomTest({.interface = true}) {}
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    // Device a comes first, so seats[0] is the master's seat and seats[1] the client's.
    for (RoomDevice* d : {&a, &b}) {
      AddLevelVehicleHost(*d->level, *d->ic);
      seats.push_back(&AddPlayer(d->engine.scene(), *d->level, *d->ic));
    }
    tractor = ViewOf(a.net->Instantiate("Vehicles/Tractor_Mid_2WD", {0, 1, 0}, {}));
    cart = ViewOf(a.net->Instantiate("Implements/Grain_Cart", {0, 1, -4.3f}, {}));
    Step(30);
    // Listed only after the steps that bring the copies to b, because MapDriveVehicle picks from
    // the level's list by index.
    for (RoomDevice* d : {&a, &b}) d->ListAll();
    ASSERT_NE(b.ByView<VehicleController>(tractor), nullptr);
    ASSERT_TRUE(a.ByView<VehicleHitches>(tractor)->ConnectImplement(*a.ByView<ImplementController>(cart), false));
    Step(10);
    // The client's copies must be hitched too before the test starts, as the cart is expected to
    // change owner together with the tractor.
    ASSERT_EQ(b.ByView<VehicleHitches>(tractor)->connected_implement.get(), b.ByView<ImplementController>(cart));
  }
  // The view must exist on `d`; the result of the search is used unchecked.
  bool Owns(RoomDevice& d, int view) const { return d.net->FindView(view)->IsMine(); }

  std::vector<PlayerSeat*> seats;
  int tractor = engine::kNoView, cart = engine::kNoView;
};

TEST_F(PlayerRoomTest, TheDriverOwnsTheMachineAndItsImplementUntilLeaving) {
  // The client climbs in, since the master owns both views from the start and its own driving
  // would show no change.
  ASSERT_TRUE(seats[1]->MapDriveVehicle(0));
  Step(10);
  for (int view : {tractor, cart}) {
    EXPECT_TRUE(Owns(b, view)) << view;
    EXPECT_FALSE(Owns(a, view)) << view;
  }
  seats[1]->ExitVehicle();
  Step(10);
  for (int view : {tractor, cart}) {
    EXPECT_TRUE(Owns(a, view)) << "back to the master: " << view;
    EXPECT_FALSE(Owns(b, view)) << view;
  }
  // Checked on b, the device whose player has just left.
  EXPECT_FALSE(b.ByView<ImplementController>(cart)->is_active) << "left without a worker, the implement stops";
}

}  // namespace
}  // namespace game::test
