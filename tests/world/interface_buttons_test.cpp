// The interface's action buttons in the game scene: which game states show each one, and what a
// click (as the console's ui-click makes it) does to the machines, the money and the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/ui_tree.h"
#include "ui/interface_controller.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/game_fixture.h"
#include "world/templates.h"
#include "world/vehicle_spawn.h"

namespace game::test {
namespace {

// The buttons whose show rules are tested, each with its label when it has one.
const std::vector<std::string> kContextButtons = {
    "buttonEnterVehicle", "buttonConnectImplement", "buttonDisconnectImplement", "buttonFoldUnfold",
    "buttonRaiseLower",   "buttonActivate",         "buttonAuger",               "buttonFillPlanter",
    "buttonChangeSeed",   "buttonMarkers",          "buttonRefillFuel",          "buttonFillFertilizer",
    "buttonExitVehicle",  "buttonChangeVehicle",    "buttonToggleRange",         "buttonConnectSecondHitch",
    "buttonDisconnectSecondHitch"};

// The walking player as far as the buttons reach it: it records what it was asked.
class RecordingSeat final : public engine::Component, public PlayerDoor {
 public:
  // Kept in call order and never cleared, so one comparison of the whole list checks which
  // requests arrived, their order and that none came twice.
  std::vector<std::string> calls;
  void EnterVehicleFoot() override { calls.push_back("enter"); }
  void ExitVehicleFoot() override { calls.push_back("exit"); }
  void SwitchVehicle() override { calls.push_back("switch"); }
};

// A mid tractor on the farm's home yard, 4 m from a fuel hydrant, and a three-point cultivator
// behind it within reach of its lift.
struct ButtonWorld : GameFixture {
  // Plain pointers into the scene that the fixture's engine runs. They are filled in by the
  // constructor and not owned here.
  InterfaceController* ic = nullptr;
  engine::UiTree* tree = nullptr;
  VehicleController* tractor = nullptr;
  ImplementController* cultivator = nullptr;

  ButtonWorld() {
    ic = engine.scene().FindObjectOfType<InterfaceController>();
    tree = &engine::UiTree::Of(engine);
    RegisterTemplates(engine);
    // With heading 0 the cultivator stands 2.8 m behind the tractor (z 330 against 327.2) on the
    // same x, which is what puts it within the lift's reach.
    VehicleParent* body = SpawnVehicle(engine, "Vehicles/Tractor_Mid_2WD", 305, 330, 0);
    cultivator = SpawnImplement(engine, "Implements/Cultivator_3pt", 305, 327.2f, 0);
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // spawn is thrown. The test then fails before a null pointer is used.
    if (!body || !cultivator) throw std::runtime_error("the tractor or the cultivator was not spawned");
    tractor = body->GetComponent<VehicleController>();
    // Sixty frames let both machines come to rest before a test reads positions or reach.
    Run(2);
  }
  void Run(float seconds) {
    // The product is cut down to whole frames of 1/30 s: 0.1 s gives 3 frames, 0.5 s gives 15, and
    // anything under 1/30 s runs none.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) engine.Step(1.0f / 30);
  }
  // On foot at the tractor's door.
  void StandAtDoor() { level->Player->transform().SetPosition(tractor->door->position()); }
  // The frames after the seat is taken give the button rules time to see the new state. A test
  // that checked at once would read the buttons of the walking player.
  void Drive() {
    TakeSeat(*level, *tractor);
    Run(0.2f);
  }
  // Hitches by a direct call, so tests about other buttons don't depend on the connect button. A
  // failed ASSERT leaves only this helper: the calling test goes on, without the half second of
  // frames.
  void Hitch() {
    Drive();
    ASSERT_TRUE(tractor->hitching->ConnectImplement(*cultivator, false));
    Run(0.5f);
  }
  // A name that is not in the tree reads the same as a hidden widget. A check that something is
  // not shown therefore passes for a misspelt name too.
  bool Shown(const std::string& name) const {
    const engine::Widget* w = tree->Find(name);
    return w && tree->Shown(*w);
  }
  // Looks only at the names in kContextButtons, so a new button must be added there before the
  // state table can notice it.
  std::set<std::string> ShownButtons() const {
    std::set<std::string> shown;
    for (const std::string& b : kContextButtons)
      if (Shown(b)) shown.insert(b);
    return shown;
  }
  // The result is taken before three frames run, so a caller sees both whether the click landed
  // and the state that followed. Tests that compare exact fuel, storage or money call the tree's
  // own Click instead, which runs no frames.
  bool Click(const std::string& name) {
    const bool clicked = tree->Click(name);
    Run(0.1f);
    return clicked;
  }
};

TEST(InterfaceButtons, EachButtonShowsInTheStatesThatOfferIt) {
  // The three buttons expected in every driving case. They are merged into each such row by the
  // helper below, so a row lists only what sets its state apart.
  const std::set<std::string> header = {"buttonExitVehicle", "buttonChangeVehicle", "buttonToggleRange"};
  auto with = [&](std::set<std::string> a) {
    a.insert(header.begin(), header.end());
    return a;
  };
  struct Case {
    const char* state;
    // Each setup gets a new world and may end without running a frame, as the one at the door
    // does.
    std::function<void(ButtonWorld&)> setup;
    std::set<std::string> shown;
  };
  const Case cases[] = {
      {"on foot, away from every door", [](ButtonWorld&) {}, {}},
      {"on foot at the tractor's door", [](ButtonWorld& w) { w.StandAtDoor(); }, {"buttonEnterVehicle"}},
      {"driving, the cultivator within reach: its lift, the hitch and the fuel tank",
       [](ButtonWorld& w) { w.Drive(); },
       with({"buttonRaiseLower", "buttonConnectImplement", "buttonRefillFuel"})},
      {"driving away from the fuel tank with nothing in reach",
       [](ButtonWorld& w) {
         // Moves the tractor from 305, 330 to 330, 300, about 39 m away, which leaves both the
         // cultivator and the hydrant out of reach. It happens before the seat is taken, so the
         // frames in Drive already run at the new place.
         w.tractor->transform().SetPosition({330, w.tractor->transform().position().y, 300});
         w.tractor->ResetVehiclePhysics();
         w.Drive();
       },
       with({"buttonRaiseLower"})},
      {"the cultivator hitched and lowered: unhitch, raise and start",
       [](ButtonWorld& w) { w.Hitch(); },
       with({"buttonDisconnectImplement", "buttonRaiseLower", "buttonActivate", "buttonRefillFuel"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // One world per case, so a hitched implement or a taken seat cannot leak into the next row.
    ButtonWorld w;
    c.setup(w);
    // For the case at the door these are the first frames after the player was moved. Without them
    // the buttons would still be those of the old position.
    w.Run(0.2f);
    // Compares whole sets, so a button that shows where it should not fails the case just as a
    // missing one does.
    EXPECT_EQ(w.ShownButtons(), c.shown);
    // A label is held to its button's state in every case, hidden ones included, and not to a
    // column of its own in the table.
    for (const auto& [button, label] : {std::pair{"buttonEnterVehicle", "labelEnterVehicle"},
                                        std::pair{"buttonRefillFuel", "labelRefillFuel"},
                                        std::pair{"buttonRaiseLower", "labelRaiseImplement"}})
      EXPECT_EQ(w.Shown(label), w.Shown(button)) << label << " goes with its button";
  }
}

TEST(InterfaceButtons, HitchingThroughTheButtons) {
  ButtonWorld w;
  w.Drive();
  // Click reports false for a hidden button, so this also shows that a click cannot reach past the
  // show rules.
  EXPECT_FALSE(w.Click("buttonDisconnectImplement")) << "hidden with nothing hitched";
  ASSERT_TRUE(w.Click("buttonConnectImplement"));
  EXPECT_EQ(w.tractor->hitching->connected_implement.get(), w.cultivator);
  EXPECT_FALSE(w.Shown("buttonConnectImplement")) << "nothing else stands in reach";
  ASSERT_TRUE(w.Click("buttonDisconnectImplement"));
  EXPECT_EQ(w.tractor->hitching->connected_implement.get(), nullptr);
  // The hitch is recorded on both sides, as the tractor's reference and the implement's own flag,
  // and unhitching has to clear both.
  EXPECT_FALSE(w.cultivator->is_connected);
}

// A truck with a lowboy gooseneck on its ball and the deck standing behind the gooseneck's rear
// hitch: the second hitch's buttons.
TEST(InterfaceButtons, TheSecondImplementHitchesBehindTheFirst) {
  ButtonWorld w;
  VehicleController* truck =
      SpawnVehicle(w.engine, "Vehicles/Truck", 302, 342, 0)->GetComponent<VehicleController>();
  // All three stand in line on x 302, the gooseneck 3.5 m behind the truck and the deck 8 m behind
  // the gooseneck. This is what lets the deck be found at the rear hitch once the gooseneck is on
  // the truck.
  ImplementController* gooseneck = SpawnImplement(w.engine, "Implements/Lowboy_Gooseneck_RGN", 302, 338.5f, 0);
  ImplementController* deck = SpawnImplement(w.engine, "Implements/Lowboy_Deck", 302, 330.5f, 0);
  ASSERT_NE(gooseneck, nullptr);
  ASSERT_NE(deck, nullptr);
  w.Run(2);
  // Takes the truck's seat directly, because Drive would put the player in the fixture's tractor.
  TakeSeat(*w.level, *truck);
  ASSERT_TRUE(truck->hitching->ConnectImplement(*gooseneck, false));
  w.Run(1);
  EXPECT_FALSE(w.Shown("buttonDisconnectSecondHitch"));
  ASSERT_TRUE(w.Shown("buttonConnectSecondHitch")) << "the deck stands at the gooseneck's rear hitch";
  EXPECT_TRUE(w.Shown("labelAttachSecondHitch"));
  ASSERT_TRUE(w.Click("buttonConnectSecondHitch"));
  w.Run(0.5f);
  // The second link is held by the gooseneck and not by the truck, whose connected_implement still
  // names the first implement.
  EXPECT_EQ(gooseneck->connected_trailer.get(), deck);
  EXPECT_FALSE(w.Shown("buttonConnectSecondHitch"));
  ASSERT_TRUE(w.Click("buttonDisconnectSecondHitch"));
  EXPECT_EQ(gooseneck->connected_trailer.get(), nullptr);
  EXPECT_EQ(truck->hitching->connected_implement.get(), gooseneck) << "the first stays hitched";
}

TEST(InterfaceButtons, RaiseAndStartFanOutToTheHitchedImplement) {
  ButtonWorld w;
  w.Hitch();
  // Holds the value that raise should have after one tap. If raise starts false, this is true: the
  // first tap must make raise true and the second must make it false again.
  const bool lowered = !w.cultivator->raise;
  ASSERT_TRUE(w.Click("buttonRaiseLower"));
  // Ninety frames give the lift time to move and would also expose a tap that is handled twice,
  // since a second flip would bring raise back to where it began.
  w.Run(3);
  EXPECT_EQ(w.cultivator->raise, lowered) << "one tap moves the lift once";
  EXPECT_FALSE(w.Shown("buttonActivate")) << "raised out of the ground, it cannot start";
  ASSERT_TRUE(w.Click("buttonRaiseLower"));
  w.Run(3);
  EXPECT_EQ(w.cultivator->raise, !lowered);
  // Looked up once and read again after the click: the same widget changes colour, red while idle
  // and green while working.
  const engine::Widget* indicator = w.tree->Find("buttonActivateIndicator");
  EXPECT_EQ(indicator->colour, engine::Color::Red());
  ASSERT_TRUE(w.Click("buttonActivate"));
  EXPECT_TRUE(w.cultivator->is_active);
  EXPECT_EQ(indicator->colour, engine::Color::Green()) << "the indicator shows the work running";
  ASSERT_TRUE(w.Click("buttonActivate"));
  EXPECT_FALSE(w.cultivator->is_active);
}

TEST(InterfaceButtons, RefuelTakesTheMoneyFirstAndFillsOnlyWhenPaid) {
  struct Case {
    const char* what;
    // Fuel in the tank before the click. The price is ten for each unit missing.
    float fuel;
    double money;
    bool filled;
  };
  // The mid tractor's tank holds 300: 40 short costs 400.
  const Case cases[] = {
      {"paid when the price is below the money", 260, 401, true},
      {"refused when the price equals the money", 260, 400, false},
      {"refused when the money is short", 260, 10, false},
      {"a full tank costs nothing and goes through", 300, 0.5, true},
  };
  // The price must be strictly below the money. At fuel 260 it is (300 - 260) * 10 = 400, so 401
  // pays and leaves 1, while exactly 400 is refused and stays untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonWorld w;
    w.Drive();
    // The prices in the table hold only for a tank of 300, so a changed template stops the test
    // here and not in a puzzling sum further down.
    ASSERT_EQ(w.tractor->max_fuel_level, 300);
    // Set after Drive, whose frames could otherwise change the level before the click.
    w.tractor->fuel_level = c.fuel;
    w.level->PlayerMoney = c.money;
    ASSERT_TRUE(w.Shown("buttonRefillFuel"));
    // Clicks without running frames, so fuel and money are read just as the purchase left them.
    w.tree->Click("buttonRefillFuel");
    const double price = (300.0 - c.fuel) * 10;
    EXPECT_EQ(w.tractor->fuel_level, c.filled ? 300 : c.fuel);
    EXPECT_NEAR(w.level->PlayerMoney, c.filled ? c.money - price : c.money, 1e-9);
  }
}

TEST(InterfaceButtons, FertiliserRefillFillsTheSpreaderFromATankNearIt) {
  ButtonWorld w;
  ImplementController* spreader = SpawnImplement(w.engine, "Implements/Spreader_12m", 320, 300, 0);
  ImplementController* tank = SpawnImplement(w.engine, "Implements/Grain_Cart", 326, 300, 90);
  w.Run(1);
  w.Drive();
  // The tractor is still at 305, 330, some 33 m from the spreader, while the cultivator is the one
  // in reach of its lift. The direct call names the spreader and does not depend on that distance.
  ASSERT_TRUE(w.tractor->hitching->ConnectImplement(*spreader, false));
  w.Run(0.5f);
  EXPECT_FALSE(w.Shown("buttonFillFertilizer")) << "the cart carries no seed and fertiliser tank";
  // The flag alone turns the cart, 6 m from the spreader, into a place to refill. The frames after
  // it let the button rule notice the change.
  tank->is_seedfert = true;
  w.Run(0.2f);
  ASSERT_TRUE(w.Shown("buttonFillFertilizer"));
  spreader->storage = 500;
  w.level->PlayerMoney = 100;  // 1000 short costs 333
  w.tree->Click("buttonFillFertilizer");
  EXPECT_EQ(spreader->storage, 500) << "not paid, not filled";
  EXPECT_EQ(w.level->PlayerMoney, 100);
  // The same click now succeeds: 1000 units at 0.333 cost 333, leaving 667.
  w.level->PlayerMoney = 1000;
  w.tree->Click("buttonFillFertilizer");
  EXPECT_EQ(spreader->storage, spreader->max_storage);
  EXPECT_NEAR(w.level->PlayerMoney, 1000 - 1000 * 0.333, 1e-6);
  EXPECT_EQ(w.level->nearest_seed_fert.get(), tank);
}

TEST(InterfaceButtons, VehicleButtonsAskThePlayerAndResetTheSliders) {
  ButtonWorld w;
  w.StandAtDoor();
  w.Run(0.2f);
  // The button's show rule does not need the player reference, so the click still lands and
  // returns true, but there is nobody to ask.
  w.ic->player = nullptr;
  ASSERT_TRUE(w.Click("buttonEnterVehicle")) << "without a player the click changes nothing";
  EXPECT_FALSE(w.level->is_driving);

  auto* seat = w.level->object().AddComponent<RecordingSeat>();
  // The reference is given the seat twice, once as the component and once as the PlayerDoor that
  // the buttons call.
  w.ic->player = engine::Ref<PlayerDoor>(seat, *seat);
  ASSERT_TRUE(w.Click("buttonEnterVehicle"));
  // The recording seat only notes the request and puts nobody in the tractor, so Drive does it.
  // The change and exit buttons show only while driving.
  w.Drive();
  // Both sliders are moved well off their rest values first, so the reset checked below cannot
  // pass by chance.
  ASSERT_TRUE(w.tree->Slide("ThrottleSlider", 0.95f));
  ASSERT_TRUE(w.tree->Slide("SteeringSlider", 0.1f));
  ASSERT_TRUE(w.Click("buttonChangeVehicle"));
  EXPECT_FLOAT_EQ(w.tree->Find("ThrottleSlider")->value, 0.35f);
  EXPECT_FLOAT_EQ(w.tree->Find("SteeringSlider")->value, 0.5f);
  engine::VirtualInput& input = engine::VirtualInput::Of(w.engine);
  // The axes must follow the sliders back: the throttle's zero lies at 0.35 of its slider, the
  // steering's in the middle at 0.5.
  EXPECT_EQ(input.GetAxis(engine::axis::kThrottle), 0);
  EXPECT_EQ(input.GetAxis(engine::axis::kSteering), 0);
  ASSERT_TRUE(w.Click("buttonExitVehicle"));
  EXPECT_EQ(seat->calls, (std::vector<std::string>{"enter", "switch", "exit"}));
}

TEST(InterfaceButtons, RangeToggleSwapsItsIcons) {
  ButtonWorld w;
  w.Drive();
  const bool before = w.level->highrange;
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(w.Click("buttonToggleRange"));
    // An odd number of clicks flips the starting range and an even number restores it. Starting
    // low gives high, then low; starting high gives low, then high. The test so holds for either
    // start.
    const bool high = (i % 2 == 1) != before;
    EXPECT_EQ(w.level->highrange, high);
    for (const char* rabbit : {"ThrottleRabbit", "HeaderRabbit"}) EXPECT_EQ(w.tree->Find(rabbit)->active, high) << rabbit;
    for (const char* turtle : {"ThrottleTurtle", "HeaderTurtle"}) EXPECT_EQ(w.tree->Find(turtle)->active, !high) << turtle;
  }
}

// The gamepad's rows: the left bumper turns the face buttons into the machine's actions, and
// without it the left face button hitches and unhitches.
TEST(InterfaceButtons, GamepadRowsReachTheSameOperations) {
  ButtonWorld w;
  w.Drive();
  engine::Gamepad& pad = engine::Gamepad::Of(w.engine);
  // Holds the button for three frames and releases it for three. The release matters because
  // face_left is pressed three times here, and each has to arrive as a new press.
  auto press = [&](engine::GamepadButton b) {
    pad.SetButton(b, true);
    w.Run(0.1f);
    pad.SetButton(b, false);
    w.Run(0.1f);
  };
  press(engine::GamepadButton::face_left);
  EXPECT_TRUE(w.ic->using_controller);
  EXPECT_FALSE(w.Shown("TouchControls")) << "the touch controls go with the gamepad";
  EXPECT_EQ(w.tractor->hitching->connected_implement.get(), w.cultivator) << "X hitches";
  w.Run(1);
  const bool raised = w.cultivator->raise;
  // Stays down across the next two presses, so both are read as bumper combinations until it is
  // let go.
  pad.SetButton(engine::GamepadButton::left_bumper, true);
  press(engine::GamepadButton::face_right);
  w.Run(3);
  EXPECT_NE(w.cultivator->raise, raised) << "LB + B raises or lowers";
  press(engine::GamepadButton::face_left);
  EXPECT_EQ(w.tractor->hitching->connected_implement.get(), w.cultivator) << "LB + X does not unhitch";
  pad.SetButton(engine::GamepadButton::left_bumper, false);
  press(engine::GamepadButton::face_left);
  EXPECT_EQ(w.tractor->hitching->connected_implement.get(), nullptr) << "X unhitches";
  // 200 units short at ten each cost 2000, so 5000 falls to 3000.
  w.tractor->fuel_level = 100;
  w.level->PlayerMoney = 5000;
  press(engine::GamepadButton::face_bottom);
  EXPECT_EQ(w.tractor->fuel_level, 300) << "A refuels at the tank";
  EXPECT_NEAR(w.level->PlayerMoney, 3000, 1e-9);
}

}  // namespace
}  // namespace game::test
