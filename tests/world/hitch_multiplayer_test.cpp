// Hitching replayed between two devices of an in-process room: the other device follows a hitch
// and an unhitch, a replay from a player who does not act for the vehicle is refused, and two
// players hitching one implement at once leave it on one vehicle on both devices; a second
// implement hitched behind the first and released, and the master's charge of a client's purchase,
// also as the client's refuel button makes it.
#include <gtest/gtest.h>

#include <limits>

#include "multiplayer/multiplayer_controller.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

class HitchRoomTest : public RoomTest {
 protected:
  HitchRoomTest() : RoomTest({.interface = true}) {}
  void SetUp() override {
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    // Each player's tractor, and the master's grain cart between them.
    tractor_a = ViewOf(a.net->Instantiate("Vehicles/Tractor_Mid_2WD", {-8, 1, 0}, {}));
    tractor_b = ViewOf(b.net->Instantiate("Vehicles/Tractor_Mid_2WD", {8, 1, 0}, {}));
    cart = ViewOf(a.net->Instantiate("Implements/Grain_Cart", {0, 1, -8}, {}));
    Step(10);
    for (RoomDevice* d : {&a, &b}) d->ListAll();
    for (RoomDevice* d : {&a, &b}) {
      ASSERT_NE(d->ByView<VehicleHitches>(tractor_a), nullptr);
      ASSERT_NE(d->ByView<VehicleHitches>(tractor_b), nullptr);
      ASSERT_NE(d->ByView<ImplementController>(cart), nullptr);
    }
  }
  // The view id of the vehicle the cart hangs on, on `d` (kNoView for none).
  int CartOn(const RoomDevice& d) const {
    const VehicleHitches* v = d.ByView<ImplementController>(cart)->connected_vehicle.get();
    return v && v->PV ? v->PV->view_id() : engine::kNoView;
  }

  int tractor_a = engine::kNoView, tractor_b = engine::kNoView, cart = engine::kNoView;
};

TEST_F(HitchRoomTest, AHitchAndAnUnhitchAreReplayedOnTheOtherDevice) {
  ASSERT_TRUE(b.ByView<VehicleHitches>(tractor_b)->ConnectImplement(*b.ByView<ImplementController>(cart), false));
  Step(10);
  EXPECT_EQ(CartOn(a), tractor_b);
  EXPECT_EQ(CartOn(b), tractor_b);
  EXPECT_TRUE(b.ByView<ImplementController>(cart)->PV->IsMine()) << "the hitching player took the cart";
  EXPECT_EQ(b.ByView<VehicleHitches>(tractor_b)->DisconnectImplement(false), b.ByView<ImplementController>(cart));
  Step(10);
  EXPECT_EQ(CartOn(a), engine::kNoView);
  EXPECT_EQ(CartOn(b), engine::kNoView);
  EXPECT_FALSE(a.ByView<VehicleHitches>(tractor_b)->connected_implement);
  EXPECT_TRUE(a.ByView<ImplementController>(cart)->PV->IsMine()) << "released to the master";
}

TEST_F(HitchRoomTest, AReplayFromAPlayerWhoDoesNotActForTheVehicleIsRefused) {
  // Player b names a's tractor: a ignores it.
  b.McView().Call(VehicleHitches::kConnectCall, engine::Target::Others, tractor_a, cart);
  Step(10);
  EXPECT_EQ(CartOn(a), engine::kNoView);
  EXPECT_FALSE(a.ByView<VehicleHitches>(tractor_a)->connected_implement);
  // And an unhitch of what a hitched, sent by b, leaves it hitched.
  ASSERT_TRUE(a.ByView<VehicleHitches>(tractor_a)->ConnectImplement(*a.ByView<ImplementController>(cart), false));
  Step(10);
  ASSERT_EQ(CartOn(b), tractor_a);
  b.McView().Call(VehicleHitches::kDisconnectCall, engine::Target::Others, tractor_a, cart);
  Step(10);
  EXPECT_EQ(CartOn(a), tractor_a);
}

TEST_F(HitchRoomTest, TwoPlayersHitchingOneImplementAtOnceLeaveItOnOneVehicle) {
  ImplementController* cart_a = a.ByView<ImplementController>(cart);
  ImplementController* cart_b = b.ByView<ImplementController>(cart);
  ASSERT_TRUE(a.ByView<VehicleHitches>(tractor_a)->ConnectImplement(*cart_a, false));
  ASSERT_TRUE(b.ByView<VehicleHitches>(tractor_b)->ConnectImplement(*cart_b, false));
  Step(30);
  const int on_a = CartOn(a), on_b = CartOn(b);
  EXPECT_NE(on_a, engine::kNoView);
  EXPECT_EQ(on_a, on_b) << "both devices agree";
  const int other = on_a == tractor_a ? tractor_b : tractor_a;
  for (RoomDevice* d : {&a, &b}) {
    EXPECT_FALSE(d->ByView<VehicleHitches>(other)->connected_implement) << "only one vehicle holds it";
    EXPECT_EQ(d->ByView<ImplementController>(cart)->PV->Owner(),
              d->ByView<VehicleHitches>(on_a)->PV->Owner())
        << "it hangs on its owner's vehicle";
  }
}

TEST_F(HitchRoomTest, ASecondImplementHitchAndReleaseAreReplayedFromTheFrontOnesOwnerOnly) {
  const int wagon = ViewOf(a.net->Instantiate("Implements/Grain_Wagon", {0, 1, -20}, {}));
  Step(10);
  for (RoomDevice* d : {&a, &b}) d->level->AddImplement(d->ByView<ImplementController>(wagon)->object());
  ASSERT_TRUE(b.ByView<VehicleHitches>(tractor_b)->ConnectImplement(*b.ByView<ImplementController>(cart), false));
  Step(10);
  // The master does not own the cart now: its replay is refused on b.
  a.McView().Call(ImplementController::kConnectSecondCall, engine::Target::Others, cart, wagon);
  Step(10);
  EXPECT_FALSE(b.ByView<ImplementController>(cart)->connected_trailer);

  ImplementController* cart_b = b.ByView<ImplementController>(cart);
  ASSERT_TRUE(cart_b->ConnectTrailer(*b.ByView<ImplementController>(wagon), false));
  Step(10);
  for (RoomDevice* d : {&a, &b}) {
    const ImplementController* front = d->ByView<ImplementController>(cart);
    EXPECT_EQ(front->connected_trailer.get(), d->ByView<ImplementController>(wagon));
    EXPECT_TRUE(d->ByView<ImplementController>(wagon)->is_second_implement);
  }
  EXPECT_TRUE(b.ByView<ImplementController>(wagon)->PV->IsMine()) << "the hitching player took the wagon";

  ASSERT_TRUE(cart_b->DisconnectTrailer(false));
  Step(10);
  for (RoomDevice* d : {&a, &b}) {
    EXPECT_FALSE(d->ByView<ImplementController>(cart)->connected_trailer);
    EXPECT_FALSE(d->ByView<ImplementController>(wagon)->is_connected);
  }
  EXPECT_TRUE(a.ByView<ImplementController>(wagon)->PV->IsMine()) << "released to the master";
}

TEST_F(HitchRoomTest, TheMasterTakesAClientsPurchaseOnlyForAPositiveAmountItHas) {
  a.level->PlayerMoney = 100;
  auto* mc_b = b.McView().GetComponent<MultiplayerController>();
  struct Case {
    float cost;
    bool taken;
    double money_after;
  } cases[] = {{10, true, 90}, {500, false, 90}, {90, false, 90}, {0.5f, true, 89.5}};
  for (const Case& c : cases) {
    int answers = 0;
    bool taken = !c.taken;
    mc_b->RequestPurchase(c.cost, [&](bool t) {
      ++answers;
      taken = t;
    });
    Step(10);
    EXPECT_EQ(answers, 1) << c.cost;
    EXPECT_EQ(taken, c.taken) << c.cost;
    EXPECT_DOUBLE_EQ(a.level->PlayerMoney, c.money_after) << c.cost;
  }
  // Requests the master must refuse, sent as any client could.
  for (float bad : {-50.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    b.McView().Call(MultiplayerController::kPurchaseCall, engine::Target::Master, bad);
    Step(10);
    EXPECT_DOUBLE_EQ(a.level->PlayerMoney, 89.5) << bad;
  }
}

// The client's refuel button: the tank fills once the master has taken the price from the farm's
// money, and stays as it is when the master refuses.
TEST_F(HitchRoomTest, AClientsRefuelFillsOnceTheMasterPaid) {
  VehicleController* tractor = b.ByView<VehicleController>(tractor_b);
  ASSERT_NE(tractor, nullptr);
  b.level->is_driving = true;
  b.level->current_vehicle = tractor;
  b.level->show_fuel = true;
  const float full = tractor->max_fuel_level;
  struct Case {
    double master_money;
    bool filled;
  } cases[] = {{1000, true}, {50, false}};  // 10 short cost 100
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master_money);
    tractor->fuel_level = full - 10;
    a.level->PlayerMoney = c.master_money;
    b.level->PlayerMoney = 0;
    b.ic->ButtonRefillFuel();
    EXPECT_EQ(tractor->fuel_level, full - 10) << "not before the master's answer";
    Step(10);
    EXPECT_EQ(tractor->fuel_level, c.filled ? full : full - 10);
    EXPECT_NEAR(a.level->PlayerMoney, c.filled ? c.master_money - 100 : c.master_money, 1e-3);
    EXPECT_EQ(b.level->PlayerMoney, 0) << "the client's own money is not the farm's";
  }
}

}  // namespace
}  // namespace game::test
