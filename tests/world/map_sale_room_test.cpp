// Selling from the map's equipment panel in a room of two devices: only the master sells, only
// what it owns, and a sale destroys the machine on every device.
#include <gtest/gtest.h>

#include "ui/field_map_panel.h"
#include "vehicles/vehicle_hitches.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

// Runs with the interface panels, since every sale here goes through clicks, and gives each player
// one tractor that its own device instantiated and so owns.
class MapSaleRoomTest : public RoomTest {
 protected:
  MapSaleRoomTest() : RoomTest({.panels = true, .ground = false}) {}
  void SetUp() override {
    RoomTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be asked
    // for here before the devices are used.
    if (HasFatalFailure()) return;
    tractor_a = ViewOf(a.net->Instantiate("Vehicles/Tractor_Mid_2WD", {100, 1, 100}, {}));
    tractor_b = ViewOf(b.net->Instantiate("Vehicles/Tractor_Mid_2WD", {120, 1, 100}, {}));
    Step(10);
    // The equipment panel picks from the level's lists, so each device lists its copies of both
    // tractors.
    for (RoomDevice* d : {&a, &b})
      for (engine::SceneObject* o : d->engine.scene().FindAllWithTag(kVehicleTag)) d->level->AddVehicle(*o);
    ASSERT_TRUE(a.Has(tractor_b) && b.Has(tractor_a));
  }
  // Opens the equipment tab of `d` on vehicles (or implements) with the one of view `view` selected.
  static void Select(RoomDevice& d, int view, bool implements = false) {
    // A test selects several times on one device, so the menu may already be open.
    if (!d.tree().Find("MenuPanel")->active) {
      ASSERT_TRUE(d.tree().Click("MenuButton"));
    }
    ASSERT_TRUE(d.tree().Click("MenuTabEquipment"));
    ASSERT_TRUE(d.tree().Click(implements ? "MapEquipmentImplements" : "MapEquipmentVehicles"));
    const auto& list = implements ? d.level->Implements : d.level->Vehicles;
    // The panel's selection is an index into this device's own list, so it is looked up by view
    // id, which both devices share. Without a match the selection stays as it was.
    auto* map = d.engine.scene().FindObjectOfType<FieldMapPanel>();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const engine::SceneObject* o = list[i].get();
      if (o && o->GetComponent<engine::NetworkView>()->view_id() == view)
        map->MapEquipmentSelectedIndex = static_cast<int>(i);
    }
  }

  int tractor_a = engine::kNoView, tractor_b = engine::kNoView;
};

TEST_F(MapSaleRoomTest, OnlyTheMasterSellsAndOnlyWhatItOwns) {
  const double money_a = a.level->PlayerMoney, money_b = b.level->PlayerMoney;
  // Player b owns this tractor but is not the master; next the master tries the same tractor
  // without owning it. Both clicks land, yet neither sells.
  Select(b, tractor_b);
  ASSERT_TRUE(b.tree().Click("MapEquipmentSellButton"));
  Select(a, tractor_b);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  Step(10);
  EXPECT_TRUE(a.Has(tractor_b) && b.Has(tractor_b)) << "neither the other player nor the master sold it";
  EXPECT_EQ(a.level->PlayerMoney, money_a);
  EXPECT_EQ(b.level->PlayerMoney, money_b);

  Select(a, tractor_a);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  Step(10);
  EXPECT_FALSE(a.Has(tractor_a));
  EXPECT_FALSE(b.Has(tractor_a)) << "destroyed on the other device too";
  // The master gains 38000 * 0.8 = 30400.
  EXPECT_DOUBLE_EQ(a.level->PlayerMoney, money_a + 38000 * 0.8);
  EXPECT_EQ(a.level->Vehicles.size(), 1u);
}

// The master's tractor pulls a cart with a wagon behind it; selling the cart and then the wagon
// each leaves nothing joined to what is gone.
TEST_F(MapSaleRoomTest, SellingAnImplementReleasesTheChainItHangsIn) {
  // The cart is placed 8 m behind the tractor and the wagon 12 m behind the cart.
  const int cart = ViewOf(a.net->Instantiate("Implements/Grain_Cart", {100, 1, 92}, {}));
  const int wagon = ViewOf(a.net->Instantiate("Implements/Grain_Wagon", {100, 1, 80}, {}));
  Step(10);
  a.level->AddImplement(a.ByView<ImplementController>(cart)->object());
  a.level->AddImplement(a.ByView<ImplementController>(wagon)->object());
  ImplementController* cart_a = a.ByView<ImplementController>(cart);
  ImplementController* wagon_a = a.ByView<ImplementController>(wagon);
  VehicleHitches* tractor = a.ByView<VehicleHitches>(tractor_a);
  ASSERT_TRUE(tractor->ConnectImplement(*cart_a, false));
  ASSERT_TRUE(cart_a->ConnectTrailer(*wagon_a, false));
  Step(10);

  Select(a, wagon, true);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  // Checked before any step: the joint and the reference are released by the sale itself, not
  // later when the wagon is gone.
  EXPECT_FALSE(cart_a->connected_trailer) << "the cart let the wagon go";
  EXPECT_FALSE(cart_a->CJ);
  Step(10);
  EXPECT_FALSE(a.Has(wagon));
  EXPECT_EQ(tractor->connected_implement.get(), cart_a);

  ASSERT_TRUE(cart_a->ConnectTrailer(*a.ByView<ImplementController>(ViewOf(
                  a.net->Instantiate("Implements/Grain_Wagon", {100, 1, 80}, {}))), false));
  // A second wagon puts the cart in the middle of the chain again, so its sale has to release both
  // neighbours.
  ImplementController* second = cart_a->connected_trailer.get();
  ASSERT_NE(second, nullptr);
  a.level->AddImplement(second->object());
  Select(a, cart, true);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  EXPECT_FALSE(tractor->connected_implement) << "the tractor let the cart go";
  EXPECT_FALSE(second->is_connected) << "and the cart what hung behind it";
  Step(10);
  EXPECT_FALSE(a.Has(cart));
  // Only the cart is sold; the wagon behind it stays in the room.
  EXPECT_TRUE(a.Has(second->PV->view_id()));
}

}  // namespace
}  // namespace game::test
