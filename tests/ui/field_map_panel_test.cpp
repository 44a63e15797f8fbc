// The field map and equipment pages: quadrants, markers, the selection and its readout, and the
// sell, tow-home and drive buttons, worked through the widget tree as the player clicks them.
#include <gtest/gtest.h>

#include "map_panel_fixture.h"
#include "ui/number_text.h"

namespace game::test {
namespace {

// The expected prices are 0.8 of the base cost plus its options while the machine is new: duals
// and a loader add 1000 apiece to 10000, so 12000 * 0.8 = 9600. The result is held between half
// the base and the whole base, the two bounds that the worn-out and seed-tank rows reach.
TEST(EquipmentSellPriceTest, OptionsAgeAndBounds) {
  struct Case {
    const char* what;
    int base;
    int wheels;
    bool loader, fuel_truck, seedfert;
    float age;
    float expected;
  };
  // The last two rows pin how the tenth is rounded. With base 5 it becomes 0, giving 5 * 0.8 = 4,
  // where rounding the half up would give 6 * 0.8 = 4.8. With base 15 it becomes 2, giving 17 *
  // 0.8 = 13.6, where cutting off the fraction would give 12.8.
  const Case cases[] = {
      {"new, no options", 10000, 0, false, false, false, 0, 8000},
      {"duals and a loader", 10000, EquipmentOptions::kDuals, true, false, false, 0, 9600},
      {"narrow wheels add nothing", 10000, EquipmentOptions::kNarrow, false, false, false, 0, 8000},
      {"a service box", 10000, 0, false, true, false, 0, 8800},
      {"a seed tank, then the cap at the base cost", 10000, 0, false, false, true, 0, 10000},
      {"half the wear allowance", 10000, 0, false, false, false, 450000, 6000},
      {"worn out: the floor of half the base", 10000, 0, false, false, false, 900000, 5000},
      {"older than the wear allowance", 10000, 0, false, false, false, 5e6f, 5000},
      {"a tenth of 5 is a half: to the even 0", 5, EquipmentOptions::kDuals, false, false, false, 0, 4},
      {"a tenth of 15 is 1.5: to the even 2", 15, EquipmentOptions::kDuals, false, false, false, 0, 13.6f},
  };
  for (const Case& c : cases) {
    MenuScene s;
    VehicleController* vc = s.Vehicle(10, 10, c.base);
    auto* eo = vc->GetComponent<EquipmentOptions>();
    // The price is asked for right after the saved_ fields are written, with no frame in between,
    // so it has to follow from these fields and not from anything a later frame would set up.
    eo->saved_wheels = c.wheels;
    eo->saved_loader = c.loader;
    eo->saved_fuel_truck = c.fuel_truck;
    eo->saved_seedfert = c.seedfert;
    EXPECT_FLOAT_EQ(FieldMapPanel::VehicleSellPrice(*eo, c.age), c.expected) << c.what;
    // Both functions must give the same figure for the same component: options, wear and bounds do
    // not depend on which of the two lists a machine is in.
    EXPECT_FLOAT_EQ(FieldMapPanel::ImplementSellPrice(*eo, c.age), c.expected) << c.what;
  }
}

// The quadrant number is built from two halves: 1 is added for x above 512 and 2 for z above 512,
// so (600, 700) is 1 + 2 = 3. A position exactly on a dividing line leaves the earlier quadrant
// standing.
TEST(FieldMapPanelTest, PlayerQuadrantByPosition) {
  struct Case {
    float x, z;
    int before, quadrant;
    float mx, my;
  };
  // The marker has 6 taken off on both axes, and 512 more on an axis only where that coordinate is
  // above 512: x 600 gives 600 - 512 - 6 = 82, while x 512 gives 506. The offset follows the
  // position and not the kept quadrant: (512, 200) keeps quadrant 2, yet its y is 200 - 6 = 194.
  const Case cases[] = {
      {100, 200, 3, 0, 94, 194},  {600, 200, 0, 1, 82, 194},    {100, 700, 0, 2, 94, 182},
      {600, 700, 0, 3, 82, 182},  {512, 200, 2, 2, 506, 194},   {300, 512, 1, 1, 294, 506},
      {512, 512, 3, 3, 506, 506},
  };
  for (const Case& c : cases) {
    MenuScene s;
    engine::SceneObject* player = s.engine.scene().CreateObject("Player");
    player->transform().SetPosition({c.x, 0, c.z});
    s.level->Player = player;
    // In the rows off the dividing lines the starting value differs from the expected one, so a
    // pass means it was really written. In the rows on a line it equals the expected one and has
    // to survive the call.
    s.map->player_quadrant = c.before;
    const engine::Vector3 at = s.map->PlayerQuadrant();
    EXPECT_EQ(s.map->player_quadrant, c.quadrant) << c.x << ", " << c.z;
    EXPECT_FLOAT_EQ(at.x, c.mx) << c.x << ", " << c.z;
    // The result is a point on the map, so its y comes from the world's z.
    EXPECT_FLOAT_EQ(at.y, c.my) << c.x << ", " << c.z;
  }
  // Driving, the machine's position counts, not the player object's.
  MenuScene s;
  engine::SceneObject* player = s.engine.scene().CreateObject("Player");
  player->transform().SetPosition({100, 0, 100});
  s.level->Player = player;
  // The player object stays at (100, 100), which is quadrant 0, and the machine stands in quadrant
  // 3, so the two possible sources give different answers.
  s.level->current_vehicle = s.Vehicle(900, 900);
  s.level->is_driving = true;
  s.map->PlayerQuadrant();
  EXPECT_EQ(s.map->player_quadrant, 3);
}

// Left and right change the quadrant number by 1, up and down by 2, the same layout that
// PlayerQuadrant uses. After the click the label, the image and the four arrows must agree with
// the new number.
TEST(FieldMapPanelTest, ArrowsMoveBetweenQuadrants) {
  struct Case {
    int from;
    const char* arrow;
    int to;
  };
  // Only the arrows a quadrant shows can be clicked; the others are hidden.
  const Case cases[] = {{0, "MapButtonRight", 1}, {0, "MapButtonUp", 2}, {1, "MapButtonLeft", 0},
                        {1, "MapButtonUp", 3},    {2, "MapButtonRight", 3}, {2, "MapButtonDown", 0},
                        {3, "MapButtonLeft", 2},  {3, "MapButtonDown", 1}};
  for (const Case& c : cases) {
    MenuScene s;
    s.Open("MenuTabFields");
    s.map->map_quadrant = c.from;
    // Writing map_quadrant does not touch the widgets; UpdateMap brings the arrows into line with
    // it. Without this call the arrows would still be those of the quadrant the page opened on,
    // and a click on one hidden there would fail.
    s.map->UpdateMap(false, false);
    ASSERT_TRUE(s.tree().Click(c.arrow)) << c.from << " " << c.arrow;
    EXPECT_EQ(s.map->map_quadrant, c.to) << c.from << " " << c.arrow;
    for (int q = 0; q < 4; ++q) EXPECT_EQ(s.Shown(("MapLabelQ" + std::to_string(q)).c_str()), q == c.to);
    EXPECT_EQ(s.W("map_quadrant_image").image, "map_quadrant_" + std::to_string(c.to));
    // Odd quadrants form the right-hand column, so there is something to the left of them; 2 and 3
    // form the upper row, so there is something below.
    EXPECT_EQ(s.Shown("MapButtonLeft"), c.to % 2 == 1);
    EXPECT_EQ(s.Shown("MapButtonRight"), c.to % 2 == 0);
    EXPECT_EQ(s.Shown("MapButtonDown"), c.to >= 2);
    EXPECT_EQ(s.Shown("MapButtonUp"), c.to < 2);
  }
  // A press that does not apply changes nothing.
  MenuScene s;
  s.Open("MenuTabFields");
  // The handlers are called directly because quadrant 0 hides its left and down arrows and a click
  // would not reach them.
  s.map->ButtonMapLeft();
  s.map->ButtonMapDown();
  EXPECT_EQ(s.map->map_quadrant, 0);
}

TEST(FieldMapPanelTest, MarkersOfTheShownQuadrantOnly) {
  MenuScene s;
  s.Vehicle(600, 100);    // 0: quadrant 1
  s.Vehicle(100, 100);    // 1: quadrant 0
  s.Vehicle(512, 100);    // 2: on the line between 0 and 1
  s.Vehicle(1000, 1000);  // 3: quadrant 3
  s.Implement(700, 300);  // 0: quadrant 1
  s.Implement(300, 900);  // 1: quadrant 2
  // Opening the tab selects vehicle 0 at (600, 100), which is why the map starts on quadrant 1 and
  // not on 0.
  s.Open("MenuTabEquipment");
  EXPECT_EQ(s.map->map_quadrant, 1) << "the equipment tab shows the selection's quadrant";
  s.map->UpdateMap(false, true);
  const engine::Widget& vehicles = *s.map->map_vehicles_root;
  const engine::Widget& implements = *s.map->map_implements_root;
  // The markers are a fixed pool of 100 for each list, there already with only four vehicles and
  // two implements. Unused ones are inactive, so the tests below count active children and not
  // children.
  ASSERT_EQ(vehicles.children.size(), 100u);
  ASSERT_EQ(implements.children.size(), 100u);
  // Marker i belongs to entry i of the level's list, so the indices of the active children name
  // the machines that are shown.
  auto shown = [](const engine::Widget& root) {
    std::vector<int> out;
    for (std::size_t i = 0; i < root.children.size(); ++i)
      if (root.children[i]->active) out.push_back(static_cast<int>(i));
    return out;
  };
  EXPECT_EQ(shown(vehicles), std::vector<int>{0});
  EXPECT_EQ(shown(implements), std::vector<int>{0});
  EXPECT_FLOAT_EQ(vehicles.children[0]->transform.anchored_x, 600 - 512 - 6);
  EXPECT_FLOAT_EQ(vehicles.children[0]->transform.anchored_y, 100 - 6);
  EXPECT_FLOAT_EQ(implements.children[0]->transform.anchored_x, 700 - 512 - 6);
  EXPECT_FLOAT_EQ(implements.children[0]->transform.anchored_y, 300 - 6);

  s.map->map_quadrant = 0;
  s.map->UpdateMap(false, true);
  EXPECT_EQ(shown(vehicles), std::vector<int>{1}) << "the one on x = 512 has no marker in either quadrant";
  EXPECT_TRUE(shown(implements).empty());

  // Beyond the 100th machine there are no markers; none are made.
  for (int i = 0; i < 100; ++i) s.Vehicle(50, 50);
  s.map->UpdateMap(false, true);
  EXPECT_EQ(vehicles.children.size(), 100u);
  EXPECT_EQ(shown(vehicles).size(), 97u) << "1 and the new ones up to index 99";
}

TEST(FieldMapPanelTest, NextAndPreviousWrapAndTheRingFollows) {
  MenuScene s;
  s.Vehicle(100, 100);
  s.Vehicle(200, 150);
  s.Vehicle(900, 900);
  s.Open("MenuTabEquipment");
  s.engine.Step(0.02f);  // the frame places the markers and the ring
  EXPECT_TRUE(s.Shown("selected_equipment_icon"));
  EXPECT_FLOAT_EQ(s.W("selected_equipment_icon").transform.anchored_x, 94);

  ASSERT_TRUE(s.tree().Click("MapEquipmentPrevious"));
  EXPECT_EQ(s.map->MapEquipmentSelectedIndex, 2) << "previous on the first wraps to the last";
  // Vehicle 2 stands at (900, 900), so wrapping back to it also has to turn the map from quadrant
  // 0 to 3.
  EXPECT_EQ(s.map->map_quadrant, 3) << "the map follows the selection";
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  EXPECT_EQ(s.map->MapEquipmentSelectedIndex, 0) << "next on the last wraps to the first";
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  EXPECT_EQ(s.map->MapEquipmentSelectedIndex, 1);
  EXPECT_EQ(s.map->map_quadrant, 0);
  // The click moves the selection, but the ring is placed by the frame, so one has to run before
  // its position is read: (200, 150) less 6 on both axes is (194, 144).
  s.engine.Step(0.02f);
  EXPECT_TRUE(s.Shown("selected_equipment_icon"));
  EXPECT_FLOAT_EQ(s.W("selected_equipment_icon").transform.anchored_x, 194);
  EXPECT_FLOAT_EQ(s.W("selected_equipment_icon").transform.anchored_y, 144);

  // The player turns the map to another quadrant: the selection is not there, the ring hides.
  ASSERT_TRUE(s.tree().Click("MapButtonRight"));
  s.engine.Step(0.02f);
  EXPECT_FALSE(s.Shown("selected_equipment_icon"));
}

// The shares and hours are plain quotients: fuel 50 / 200 = 25%, storage 300 / 400 = 75%, age 5400
// s / 3600 = 1.5h. The implement's zero capacity and low moisture then cover the fields that stay
// blank.
TEST(FieldMapPanelTest, TheReadoutOfAVehicleAndOfAnImplement) {
  MenuScene s;
  VehicleController* vc = s.Vehicle(100, 100, 12345);
  vc->fuel_level = 50;
  vc->max_fuel_level = 200;
  vc->storage = 300;
  vc->max_storage = 400;
  vc->crop_type = CropType::corn;
  vc->moisture_level = 18.5f;
  vc->age = 5400;
  vc->health = 0.8f;
  ImplementController* ic = s.Implement(200, 200);
  ic->storage = 0;
  ic->max_storage = 0;
  ic->moisture_level = 0.05f;
  s.Open("MenuTabEquipment");
  s.engine.Step(0.02f);
  EXPECT_EQ(s.W("MapEquipmentName").text, "Test Tractor");
  EXPECT_EQ(s.W("MapEquipmentFuel").text, "25%");
  EXPECT_EQ(s.W("MapEquipmentStorage").text, "75%");
  EXPECT_EQ(s.W("MapEquipmentMoisture").text, "19%") << "18.5 rounds half away from zero";
  EXPECT_EQ(s.W("MapEquipmentHours").text, "1.5h");
  EXPECT_EQ(s.W("MapEquipmentHealth").text, "80%");
  // The expected price comes from the same function the panel offers, so this checks that the
  // readout uses the vehicle's own options and age and formats the result. The formula itself is
  // covered by EquipmentSellPriceTest.
  const float price = FieldMapPanel::VehicleSellPrice(*vc->GetComponent<EquipmentOptions>(), 5400);
  EXPECT_EQ(s.W("MapEquipmentSellPrice").text, "$" + FormatWholeWithSeparators(price));
  EXPECT_EQ(s.W("MapEquipmentStorageIcon").image, "corn_icon");
  EXPECT_EQ(s.W("MapEquipmentIcon").image, "Vehicles/Test_Tractor");
  EXPECT_TRUE(s.Shown("MapEquipmentDriveButton"));
  EXPECT_TRUE(s.Shown("MapEquipmentFuelLabel"));

  ASSERT_TRUE(s.tree().Click("MapEquipmentImplements"));
  s.engine.Step(0.02f);
  EXPECT_EQ(s.W("MapEquipmentName").text, "Test Disc");
  EXPECT_EQ(s.W("MapEquipmentStorage").text, "") << "no capacity";
  EXPECT_EQ(s.W("MapEquipmentMoisture").text, "") << "0.1 or less";
  EXPECT_EQ(s.W("MapEquipmentFuel").text, "");
  EXPECT_EQ(s.W("MapEquipmentSellPrice").text, "$3,200");
  EXPECT_EQ(s.W("MapEquipmentStorageIcon").image, "default_storage_icon");
  EXPECT_FALSE(s.Shown("MapEquipmentDriveButton"));
  EXPECT_FALSE(s.Shown("MapEquipmentFuelLabel"));

  // A tank of no size shows no share rather than a division by zero.
  ASSERT_TRUE(s.tree().Click("MapEquipmentVehicles"));
  // fuel_level is still 50, so the share would be 50 / 0 here. The label read 25% earlier, so it
  // must also be cleared.
  vc->max_fuel_level = 0;
  s.engine.Step(0.02f);
  EXPECT_EQ(s.W("MapEquipmentFuel").text, "");
}

TEST(FieldMapPanelTest, EmptyListsInTheReadout) {
  // The vehicle view comes first so that its "No Vehicles" is already on the panel when the
  // equally empty implement list is opened.
  MenuScene s;
  s.Open("MenuTabEquipment");
  s.engine.Step(0.02f);
  EXPECT_EQ(s.W("MapEquipmentName").text, "No Vehicles");
  EXPECT_FALSE(s.Shown("MapEquipmentDriveButton"));
  EXPECT_EQ(s.W("MapEquipmentStorageIcon").image, "default_storage_icon");
  ASSERT_TRUE(s.tree().Click("MapEquipmentImplements"));
  s.engine.Step(0.02f);
  EXPECT_EQ(s.W("MapEquipmentName").text, "No Vehicles") << "an empty implement list leaves the panel as it was";
  // The buttons can still be clicked with an empty list, so their handlers must cope with a count
  // of 0: there is no entry to sell or tow and nothing for the selection to wrap around.
  ASSERT_TRUE(s.tree().Click("MapEquipmentSellButton"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentTowButton"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  EXPECT_EQ(s.level->PlayerMoney, 0);
}

TEST(FieldMapPanelTest, SellingThroughTheButton) {
  MenuScene s;
  s.level->PlayerMoney = 1000;
  VehicleController* first = s.Vehicle(100, 100, 10000);
  VehicleController* second = s.Vehicle(200, 100, 20000);
  // The driving state is spread over the level's pointer, the level's flag and the vehicle's own
  // flag. They are set together so that the sale meets a machine that is consistently being
  // driven.
  s.level->current_vehicle = second;
  s.level->is_driving = true;
  second->is_driving = true;
  s.Open("MenuTabEquipment");
  // Next moves the selection from 0 to 1, the driven machine, which sells for 20000 * 0.8 = 16000.
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentSellButton"));
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 1000 + 16000);
  EXPECT_EQ(s.seat->exits, 1) << "the driven machine is left first";
  ASSERT_EQ(s.level->Vehicles.size(), 1u);
  EXPECT_EQ(s.level->Vehicles[0].get(), &first->object());
  EXPECT_FALSE(s.level->is_driving) << "the level does not go on driving a machine that is gone";
  EXPECT_EQ(s.map->MapEquipmentSelectedIndex, 0) << "next after the sale";
  // The Ref is taken while the sold object still exists; the frame after the sale finishes the
  // destruction and the Ref turns false. From there on the raw pointer second must not be
  // dereferenced.
  engine::Ref<VehicleController> sold = second;
  s.engine.Step(0.02f);
  EXPECT_FALSE(sold) << "destroyed";

  // Implements: one without a usable catalogue tag is not sold.
  s.Implement(300, 100, 4000, "X");
  ImplementController* disc = s.Implement(300, 200, 4000);
  ASSERT_TRUE(s.tree().Click("MapEquipmentImplements"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentSellButton"));
  EXPECT_EQ(s.level->Implements.size(), 2u);
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 17000);
  // The refused implement keeps index 0 and stays selected, so Next is needed to reach the disc at
  // index 1.
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentSellButton"));
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 17000 + 3200);
  ASSERT_EQ(s.level->Implements.size(), 1u);
  // disc is dereferenced here, so this check has to come before another Step, by which time a sold
  // object is gone.
  EXPECT_NE(s.level->Implements[0].get(), &disc->object());

  // In multiplayer only the master sells: without a room this device is not it.
  s.level->playing_multiplayer = true;
  ASSERT_TRUE(s.tree().Click("MapEquipmentVehicles"));
  // The button still takes the click; the refusal shows only in the list and in the money, which
  // stays at 17000 + 3200 = 20200.
  ASSERT_TRUE(s.tree().Click("MapEquipmentSellButton"));
  EXPECT_EQ(s.level->Vehicles.size(), 1u);
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 20200);
}

// A tow costs 250 and the money has to be above that, not equal to it: 250 is refused, while
// 250.01 pays and leaves 0.01.
TEST(FieldMapPanelTest, TowingHomeCostsMoreThanTheMoneyMayHold) {
  struct Case {
    double money;
    bool towed;
  };
  for (const Case c : {Case{250, false}, Case{250.01, true}}) {
    MenuScene s;
    s.level->PlayerMoney = c.money;
    VehicleController* vc = s.Vehicle(800, 900);
    s.Open("MenuTabEquipment");
    // The click succeeds in both cases because the button stays visible. Whether the tow took
    // place shows in the position and the money.
    ASSERT_TRUE(s.tree().Click("MapEquipmentTowButton"));
    const engine::Vector3 at = vc->transform().position();
    if (c.towed) {
      EXPECT_NEAR(engine::Vector3::Distance(at, {100, 21, 50}), 0, 1e-3) << "on the first space, 1 m up";
      EXPECT_NEAR(s.level->PlayerMoney, 0.01, 1e-6);
      EXPECT_EQ(s.map->map_quadrant, 0) << "the map follows it home";
    } else {
      EXPECT_EQ(at, engine::Vector3(800, 0, 900));
      EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 250);
    }
  }
}

TEST(FieldMapPanelTest, TowingAnImplementAndAFullLot) {
  MenuScene s;
  s.level->PlayerMoney = 1000;
  ImplementController* ic = s.Implement(700, 700);
  // The space lies at y 20, so this offset should put the implement at 20.5.
  ic->EO->vertical_offset = 0.5f;
  s.Implement(600, 600, 4000, "");
  s.Open("MenuTabEquipment");
  ASSERT_TRUE(s.tree().Click("MapEquipmentImplements"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentTowButton"));
  EXPECT_NEAR(engine::Vector3::Distance(ic->transform().position(), {100, 20.5f, 50}), 0, 1e-3);
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 750);
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentTowButton"));
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 750) << "no catalogue tag: it stays and costs nothing";

  // Every space taken: nothing happens.
  for (engine::Transform* space : s.spaces) {
    engine::SceneObject* box = s.engine.scene().CreateObject("Parked");
    // A box of side 2 centred 1.5 m up reaches from 0.5 to 2.5 m above the space, so it stands
    // over the ground and inside the volume that the search tests.
    box->transform().SetPosition(space->position() + engine::Vector3(0, 1.5f, 0));
    box->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
  }
  ASSERT_TRUE(s.tree().Click("MapEquipmentPrevious"));
  // The first tow left the implement on the lot. It is moved away again so that an unchanged
  // position proves the refusal.
  ic->transform().SetPosition({700, 0, 700});
  ASSERT_TRUE(s.tree().Click("MapEquipmentTowButton"));
  EXPECT_EQ(ic->transform().position(), engine::Vector3(700, 0, 700));
  EXPECT_DOUBLE_EQ(s.level->PlayerMoney, 750);
}

TEST(FieldMapPanelTest, DrivingFromTheMap) {
  MenuScene s;
  s.Vehicle(100, 100);
  s.Vehicle(200, 100);
  s.Open("MenuTabEquipment");
  s.engine.Step(0.02f);
  ASSERT_TRUE(s.tree().Click("MapEquipmentNext"));
  ASSERT_TRUE(s.tree().Click("MapEquipmentDriveButton"));
  // The seat records the index it was asked to drive, so this shows that the selection, and not
  // simply the first vehicle, is passed on.
  EXPECT_EQ(s.seat->driven, std::vector<int>{1});
  s.Implement(300, 100);
  ASSERT_TRUE(s.tree().Click("MapEquipmentImplements"));
  s.engine.Step(0.02f);
  EXPECT_FALSE(s.tree().Click("MapEquipmentDriveButton")) << "hidden in the implement view";
  // Click fails on a hidden button, so the operation is called directly to show that it has its
  // own check for the implement view.
  s.map->MapDriveVehicle();
  EXPECT_EQ(s.seat->driven.size(), 1u) << "and the operation refuses it there too";
}

}  // namespace
}  // namespace game::test
