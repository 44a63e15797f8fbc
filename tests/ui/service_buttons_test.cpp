// The services and utility buttons over a small stage: a level with a field tile and the three
// farm buildings for sale, a walking player, a hunting stand and a driven machine whose implement
// counts its sled-weight presses. The purchase of fields and buildings, the stand's buttons, the
// sled's weight and the dealership's money text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "farm/dairy_farm_controller.h"
#include "farm/deer_stand.h"
#include "farm/feed_lot_controller.h"
#include "farm/hog_barn_controller.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/net/network_client.h"
#include "platform/net/network_scene.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "still_machine.h"
#include "ui/interface_controller.h"
#include "ui/services_page.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game::test {
namespace {

// Presses the service buttons, or calls their handlers, on a small stage and checks what changes
// in the level. Stage builds the scene, binds the buttons to their handlers and runs one frame, so
// each test starts from a started level. Tests that need a single decision set the level's and
// interface's state by hand and call the handler without a frame between. Tests of the visible
// buttons step the engine first, because a frame is what shows or hides them.
constexpr float kDt = 0.1f;

// A pulling sled's trailer as far as the buttons reach it: it counts its weight steps.
class SledImplement final : public ImplementController {
 public:
  // Net count of the presses that arrived: up one for an increase, down one for a decrease.
  int weight = 0;
  void IncreaseSledWeight() override { ++weight; }
  void DecreaseSledWeight() override { --weight; }
  void Awake() override {}
  void Start() override {}
  void Update() override {}
  void OnDestroy() override {}
};

// Prices of the stage's field tile and buildings.
constexpr float kFieldPrice = 12000, kDairyPrice = 100000, kHogPrice = 15000, kFeedlotPrice = 60000;

struct Stage {
  test_support::TempDataFolder data;
  engine::Engine engine;
  // Initialised from engine, so it must be declared after it. For the same reason of order, data
  // comes before engine: members are destroyed in reverse, and the folder outlives the engine that
  // uses it.
  engine::UiTree& tree = engine::UiTree::Of(engine);
  LevelController* level = nullptr;
  InterfaceController* ic = nullptr;
  FieldController* tile = nullptr;
  DairyFarmController* dairy = nullptr;
  HogBarnController* hogs = nullptr;
  FeedLotController* feedlot = nullptr;
  DeerStand* stand = nullptr;
  engine::SceneObject* body = nullptr;
  StillVehicle* vehicle = nullptr;
  SledImplement* sled = nullptr;

  Stage() {
    engine.SetDataFolder(data.Path());
    // Added before the scene is built, so the display is already there when the components start.
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1280, 720}));
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      ic = &AddInterfaceController(scene, *level);
      BuildDealershipPanel(tree);
      body = scene.CreateObject("Player");
      level->Player = body;
      // Each for-sale sign on its own spot; the tests put the indices as the frame would.
      tile = scene.CreateObject("Tile")->AddComponent<FieldController>();
      tile->purchase_price = kFieldPrice;
      tile->purchase_transform = Point(scene, "FieldSign", {100, 0, 100});
      // The tests refer to this tile by its index, 5, through PurchaseFieldIndex.
      level->FieldControllers[5] = tile;
      dairy = lo->AddComponent<DairyFarmController>();
      dairy->sale.purchase_price = kDairyPrice;
      dairy->sale.purchase_transform = Point(scene, "DairySign", {200, 0, 100});
      level->DFC = dairy;
      hogs = lo->AddComponent<HogBarnController>();
      hogs->purchase_price = kHogPrice;
      hogs->purchase_transform = Point(scene, "HogSign", {300, 0, 100});
      level->HBC = hogs;
      feedlot = lo->AddComponent<FeedLotController>();
      feedlot->sale.purchase_price = kFeedlotPrice;
      feedlot->sale.purchase_transform = Point(scene, "FeedlotSign", {400, 0, 100});
      level->FLC = feedlot;
      engine::SceneObject* so = scene.CreateObject("DeerStand");
      stand = so->AddComponent<DeerStand>();
      stand->entrance = Point(scene, "Entrance", {50, 0, 50});
      stand->interior = Point(scene, "Interior", {50, 4, 52});
      level->deer_stands.emplace_back(stand);
      engine::SceneObject* vo = scene.CreateObject("Tractor");
      vehicle = vo->AddComponent<StillVehicle>();
      vehicle->hitching = vo->AddComponent<StillHitches>();
      sled = scene.CreateObject("Sled")->AddComponent<SledImplement>();
    });
    // Binding comes after the build because the handlers belong to components created there. Bind
    // returns what it could not match, so an empty result is the good one. EXPECT is needed here,
    // since a fatal ASSERT can't be used in a constructor.
    EXPECT_TRUE(tree.Bind().empty()) << "every handler the buttons name is there";
    engine.Step(kDt);
  }
  // Gives each point its own object, so a purchase can switch off one sign without touching the
  // others.
  static engine::Transform* Point(engine::Scene& scene, const char* name, engine::Vector3 at) {
    engine::SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    return &o->transform();
  }
  // A name the tree doesn't hold counts as not shown, so a false result alone doesn't prove that
  // the widget exists.
  bool Shown(const std::string& name) {
    const engine::Widget* w = tree.Find(name);
    return w && tree.Shown(*w);
  }
};

TEST(ServiceButtons, PurchaseOfAFieldOrABuilding) {
  enum Sign { kNone = -1, kDairy = 0, kHogs = 1, kFeedlot = 2 };
  struct Case {
    const char* what;
    double money;
    bool at_field;
    int building;
    bool field_owned_before, building_owned_before;
    bool field_bought, building_bought;
    double money_after;
  };
  // The money must exceed the price: 12000.5 buys the 12000 field and leaves 0.5, while exactly
  // 12000 is refused. With both signs the field is paid first and the building is judged on the
  // rest: 30000 leaves 18000, enough for the 15000 barns, and ends at 3000; 20000 leaves 8000 and
  // the barns are refused.
  const Case cases[] = {
      {"a field with more money than its price", 12000.5, true, kNone, false, false, true, false, 0.5},
      {"a field whose price equals the money is refused", 12000, true, kNone, false, false, false, false, 12000},
      {"a field beyond the money", 500, true, kNone, false, false, false, false, 500},
      {"a second press on a field already bought", 50000, true, kNone, true, false, false, false, 50000},
      {"the dairy", 150000, false, kDairy, false, false, false, true, 50000},
      {"the hog barns", 20000, false, kHogs, false, false, false, true, 5000},
      {"the feedlot", 60001, false, kFeedlot, false, false, false, true, 1},
      {"the hog barns whose price equals the money", 15000, false, kHogs, false, false, false, false, 15000},
      {"a second press on the hog barns", 20000, false, kHogs, false, true, false, false, 20000},
      {"a building number out of range", 200000, false, 3, false, false, false, false, 200000},
      {"a field and a building together, both paid", 30000, true, kHogs, false, false, true, true, 3000},
      {"a field and a building: the building no longer paid", 20000, true, kHogs, false, false, true, false, 8000},
      {"no sign", 200000, false, kNone, false, false, false, false, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    s.level->PlayerMoney = c.money;
    s.tile->is_purchased = c.field_owned_before;
    // Both arrays follow the building numbers, dairy 0, hog barns 1 and feedlot 2, so c.building
    // can index them.
    bool* owned[] = {&s.dairy->sale.is_purchased, &s.hogs->is_purchased, &s.feedlot->sale.is_purchased};
    engine::Transform* signs[] = {s.dairy->sale.purchase_transform.get(), s.hogs->purchase_transform.get(),
                                  s.feedlot->sale.purchase_transform.get()};
    // The cases with -1 and 3 have no flag to set, and indexing with them would run outside the
    // array.
    if (c.building >= 0 && c.building < 3) *owned[c.building] = c.building_owned_before;
    // Set directly, with no frame before the call, so the purchase sees these indices and not ones
    // worked out from where the player stands.
    s.ic->PurchaseFieldIndex = c.at_field ? 5 : -1;
    s.ic->PurchaseBuildingIndex = c.building;

    // One success is enough for true, as when the field is bought and the building refused.
    EXPECT_EQ(s.ic->PurchaseFieldBuilding(), c.field_bought || c.building_bought);
    EXPECT_DOUBLE_EQ(s.level->PlayerMoney, c.money_after);
    EXPECT_EQ(s.tile->is_purchased, c.field_owned_before || c.field_bought);
    // Only a purchase made by this press takes the sign down. A field marked as owned beforehand
    // still has its sign, because the test sets just the flag.
    EXPECT_EQ(s.tile->purchase_transform->object().active_self(), !c.field_bought) << "the field's sign";
    // A purchase clears the index to -1; a refused press leaves it at 5.
    EXPECT_EQ(s.ic->PurchaseFieldIndex, c.field_bought ? -1 : (c.at_field ? 5 : -1));
    // Goes through all three buildings, so a purchase that also changed a neighbour's flag or sign
    // would fail.
    for (int b = 0; b < 3; ++b) {
      SCOPED_TRACE(b);
      const bool bought = b == c.building && c.building_bought;
      EXPECT_EQ(*owned[b], bought || (b == c.building && c.building_owned_before));
      EXPECT_EQ(signs[b]->object().active_self(), !bought) << "the building's sign";
    }
    EXPECT_EQ(s.ic->PurchaseBuildingIndex, c.building_bought ? -1 : c.building);
  }
}

TEST(ServiceButtons, ThePurchaseButtonBuysTheSignThePlayerStandsAtOnce) {
  Stage s;
  s.level->PlayerMoney = 20000;
  // One unit from the field's sign at (100, 0, 100) and far from the others, so the next frame
  // offers the field alone.
  s.body->transform().SetPosition({101, 0, 100});
  s.engine.Step(kDt);
  ASSERT_TRUE(s.Shown("PurchaseFieldBuildingButton"));
  ASSERT_TRUE(s.tree.Click("PurchaseFieldBuildingButton"));
  EXPECT_TRUE(s.tile->is_purchased);
  // 20000 less the field's 12000, checked before another frame runs: the click itself buys.
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 8000);
  s.engine.Step(kDt);
  EXPECT_FALSE(s.Shown("PurchaseFieldBuildingButton")) << "a bought field's sign offers nothing";
  // A click on a hidden button reports false and runs no purchase, so the money stays at 8000.
  EXPECT_FALSE(s.tree.Click("PurchaseFieldBuildingButton"));
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 8000);
}

TEST(ServiceButtons, ARoomPlayerOtherThanTheMasterBuysNothing) {
  Stage s;
  s.level->playing_multiplayer = true;  // no network layer here: this device is not the master
  // Enough for the field and the barns together, 27000, so the refusal can't come from a lack of
  // money.
  s.level->PlayerMoney = 50000;
  s.ic->PurchaseFieldIndex = 5;
  s.ic->PurchaseBuildingIndex = 1;
  EXPECT_FALSE(s.ic->PurchaseFieldBuilding());
  EXPECT_FALSE(s.tile->is_purchased);
  EXPECT_FALSE(s.hogs->is_purchased);
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 50000);
}

TEST(ServiceButtons, TheStandButtonsClimbInAndDown) {
  Stage s;
  s.body->transform().SetPosition({50.5f, 0, 50});
  s.level->next_to_stand = true;  // as the level's prompt rule raises it at the entrance
  s.engine.Step(kDt);
  ASSERT_TRUE(s.Shown("buttonEnterStand"));
  ASSERT_TRUE(s.tree.Click("buttonEnterStand"));
  EXPECT_EQ(s.level->active_deer_stand.get(), s.stand);
  EXPECT_TRUE(s.stand->in_stand);
  EXPECT_EQ(s.body->transform().position(), engine::Vector3(50, 4, 52));
  // Lowered by hand, as it was raised by hand, now that the player is up in the stand.
  s.level->next_to_stand = false;
  s.engine.Step(kDt);
  ASSERT_TRUE(s.Shown("StandPanel"));
  // The rifle waits for the hunt: its buttons change nothing.
  ASSERT_TRUE(s.tree.Click("buttonShootDeer"));
  ASSERT_TRUE(s.tree.Click("buttonGunZoom"));
  EXPECT_TRUE(s.level->in_deer_stand);
  ASSERT_TRUE(s.tree.Click("buttonExitStand"));
  EXPECT_FALSE(s.level->in_deer_stand);
  EXPECT_FALSE(s.stand->in_stand);
  // Climbing down puts the player on the entrance point itself, not back at x = 50.5 where the
  // climb began.
  EXPECT_EQ(s.body->transform().position(), engine::Vector3(50, 0, 50));
  // The stand's state changes with the click, but the panel is checked after a frame has caught up
  // with it.
  s.engine.Step(kDt);
  EXPECT_FALSE(s.Shown("StandPanel"));
}

TEST(ServiceButtons, TheSledWeightGoesToTheDrivenVehiclesImplement) {
  struct Case {
    const char* what;
    bool driving, hitched;
    int weight;
  };
  const Case cases[] = {
      {"driving with the sled hitched", true, true, 1},
      {"driving with nothing hitched", true, false, 0},
      {"on foot beside a hitched sled", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    s.level->is_driving = c.driving;
    // On foot the level has no current vehicle, so the presses have no path to the sled even
    // though it stays hitched to the tractor.
    s.level->current_vehicle = c.driving ? s.vehicle : nullptr;
    if (c.hitched) s.vehicle->hitching->connected_implement = s.sled;
    s.ic->ButtonIncreaseSledWeight();
    // Two increases and one decrease end at 1. A lost decrease would give 2 and swapped buttons
    // -1, so one number checks both directions.
    s.ic->ButtonIncreaseSledWeight();
    s.ic->ButtonDecreaseSledWeight();
    EXPECT_EQ(s.sled->weight, c.weight);
  }
}

TEST(ServiceButtons, TheDealershipsMoneyText) {
  struct Case {
    const char* what;
    double money;
    bool room, master;
    const char* text;
  };
  // This text rounds a half to even, so 1234566.5 stays at 1,234,566, unlike the number_text
  // formats, which round it away from zero. The minus sign follows the dollar sign. In a room only
  // the master sees an amount; another player gets dashes.
  const Case cases[] = {
      {"nothing", 0, false, false, "$0"},
      {"under a thousand", 999.4, false, false, "$999"},
      {"thousands", 25000, false, false, "$25,000"},
      {"millions, a half to even", 1234566.5, false, false, "$1,234,566"},
      {"millions, over a half", 12345678.51, false, false, "$12,345,679"},
      {"in debt", -1500.2, false, false, "$-1,500"},
      {"the room's master", 43210, true, true, "$43,210"},
      {"another player of the room", 43210, true, false, "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    if (c.master) {
      // Offline a room of one: this device is its master.
      auto* net = s.engine.AddSubsystem(
          std::make_unique<engine::NetworkScene>(s.engine, std::make_unique<engine::NetworkClient>()));
      // Offline mode has to be on before the room is created, so that CreateRoom succeeds without
      // a connection.
      net->client().SetOfflineMode(true);
      ASSERT_TRUE(net->client().CreateRoom("Offline"));
    }
    s.level->playing_multiplayer = c.room;
    s.level->PlayerMoney = c.money;
    // The text is written during a frame, so the money and room flags must be set before this
    // step.
    s.engine.Step(kDt);
    EXPECT_EQ(s.tree.Find("current_money")->text, c.text);
  }
}

}  // namespace
}  // namespace game::test
