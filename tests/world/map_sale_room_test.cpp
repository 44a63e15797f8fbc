// Selling from the map's equipment panel in a room of two devices: only the master sells, only
// what it owns, and a sale destroys the machine on every device.
#include <gtest/gtest.h>

#include <memory>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "ui/field_map_panel.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/farm_equipment.h"
#include "world/interface_panels.h"
#include "world/templates.h"

namespace game::test {
namespace {

struct Device {
  engine::Engine engine;
  engine::NetworkScene* net = nullptr;
  LevelController* level = nullptr;
  FieldMapPanel* map = nullptr;

  Device(engine::LocalHub& hub, const test_support::TempDataFolder& data) {
    engine.SetDataFolder(data.Path());
    net = engine.AddSubsystem(
        std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>(hub.NewClient())));
    RegisterTemplates(engine);
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      auto* ui = scene.CreateObject("InterfaceController")->AddComponent<InterfaceController>();
      ui->LC = level;
      level->IC = ui;
      AddFarmEquipment(scene, *level);
      AddInterfacePanels(scene, *level, *ui);
    });
    map = engine.scene().FindObjectOfType<FieldMapPanel>();
    level->playing_multiplayer = true;
  }
  engine::UiTree& tree() { return engine::UiTree::Of(engine); }
  // Opens the equipment tab on vehicles (or implements) with the one of view `view` selected.
  void Select(int view, bool implements = false) {
    if (!tree().Find("MenuPanel")->active) {
      ASSERT_TRUE(tree().Click("MenuButton"));
    }
    ASSERT_TRUE(tree().Click("MenuTabEquipment"));
    ASSERT_TRUE(tree().Click(implements ? "MapEquipmentImplements" : "MapEquipmentVehicles"));
    const auto& list = implements ? level->Implements : level->Vehicles;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const engine::SceneObject* o = list[i].get();
      if (o && o->GetComponent<engine::NetworkView>()->view_id() == view)
        map->MapEquipmentSelectedIndex = static_cast<int>(i);
    }
  }
  template <class T>
  T* ByView(int view) const {
    engine::NetworkView* v = net->FindView(view);
    return v ? v->GetComponent<T>() : nullptr;
  }
  bool Has(int view) const { return net->FindView(view) != nullptr; }
};

class MapSaleRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Device* d : {&a, &b}) {
      d->net->client().ConnectUsingSettings("test");
      for (int k = 0; k < 20 && !d->net->client().IsConnected(); ++k) Step();
      d->net->client().JoinOrCreateRoom("ROOM");
      for (int k = 0; k < 20 && !d->net->client().InRoom(); ++k) Step();
    }
    ASSERT_TRUE(a.net->client().IsMasterClient());
    tractor_a = ViewOf(a.net->Instantiate("Vehicles/Tractor_Mid_2WD", {100, 1, 100}, {}));
    tractor_b = ViewOf(b.net->Instantiate("Vehicles/Tractor_Mid_2WD", {120, 1, 100}, {}));
    Step(10);
    for (Device* d : {&a, &b})
      for (engine::SceneObject* o : d->engine.scene().FindAllWithTag(kVehicleTag)) d->level->AddVehicle(*o);
    ASSERT_TRUE(a.Has(tractor_b) && b.Has(tractor_a));
  }
  static int ViewOf(engine::SceneObject* o) {
    return o ? o->GetComponent<engine::NetworkView>()->view_id() : engine::kNoView;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      hub.Advance(0.02);
      a.engine.Step(0.02f);
      b.engine.Step(0.02f);
    }
  }

  test_support::TempDataFolder data;
  engine::LocalHub hub;
  Device a{hub, data}, b{hub, data};
  int tractor_a = engine::kNoView, tractor_b = engine::kNoView;
};

TEST_F(MapSaleRoomTest, OnlyTheMasterSellsAndOnlyWhatItOwns) {
  const double money_a = a.level->PlayerMoney, money_b = b.level->PlayerMoney;
  b.Select(tractor_b);
  ASSERT_TRUE(b.tree().Click("MapEquipmentSellButton"));
  a.Select(tractor_b);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  Step(10);
  EXPECT_TRUE(a.Has(tractor_b) && b.Has(tractor_b)) << "neither the other player nor the master sold it";
  EXPECT_EQ(a.level->PlayerMoney, money_a);
  EXPECT_EQ(b.level->PlayerMoney, money_b);

  a.Select(tractor_a);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  Step(10);
  EXPECT_FALSE(a.Has(tractor_a));
  EXPECT_FALSE(b.Has(tractor_a)) << "destroyed on the other device too";
  EXPECT_DOUBLE_EQ(a.level->PlayerMoney, money_a + 38000 * 0.8);
  EXPECT_EQ(a.level->Vehicles.size(), 1u);
}

// The master's tractor pulls a cart with a wagon behind it; selling the cart and then the wagon
// each leaves nothing joined to what is gone.
TEST_F(MapSaleRoomTest, SellingAnImplementReleasesTheChainItHangsIn) {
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

  a.Select(wagon, true);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  EXPECT_FALSE(cart_a->connected_trailer) << "the cart let the wagon go";
  EXPECT_FALSE(cart_a->CJ);
  Step(10);
  EXPECT_FALSE(a.Has(wagon));
  EXPECT_EQ(tractor->connected_implement.get(), cart_a);

  ASSERT_TRUE(cart_a->ConnectTrailer(*a.ByView<ImplementController>(ViewOf(
                  a.net->Instantiate("Implements/Grain_Wagon", {100, 1, 80}, {}))), false));
  ImplementController* second = cart_a->connected_trailer.get();
  ASSERT_NE(second, nullptr);
  a.level->AddImplement(second->object());
  a.Select(cart, true);
  ASSERT_TRUE(a.tree().Click("MapEquipmentSellButton"));
  EXPECT_FALSE(tractor->connected_implement) << "the tractor let the cart go";
  EXPECT_FALSE(second->is_connected) << "and the cart what hung behind it";
  Step(10);
  EXPECT_FALSE(a.Has(cart));
  EXPECT_TRUE(a.Has(second->PV->view_id()));
}

}  // namespace
}  // namespace game::test
