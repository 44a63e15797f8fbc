// The context buttons beyond hitching over a small stage: a level, its clock and one machine with
// implements that only record the actions they are asked for. Each button's table of the states
// that show it, then what a click (as the console's ui-click makes it) does; the header's texts;
// the touch lists; the livestock gate; the for-sale signs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "farm/dealership_controller.h"
#include "farm/grain_platform.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_yard_controller.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/input/device_tilt.h"
#include "platform/input/gamepad.h"
#include "platform/input/virtual_input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_tree.h"
#include "support/temp_data_folder.h"
#include "still_machine.h"
#include "ui/interface_controller.h"
#include "ui/interface_frame.h"
#include "ui/panel_widgets.h"
#include "ui/weather_panel.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game::test {
namespace {

constexpr float kDt = 0.1f;

// An implement that records the actions it is asked for.
class RecordingImplement final : public ImplementController {
 public:
  std::string name;
  // Shared by all the implements of a stage, so one list holds their actions in the order they
  // were asked. Must be set before an action is called.
  std::vector<std::string>* log = nullptr;
  void Action1() override { log->push_back(name + ".1"); }
  void Action2() override { log->push_back(name + ".2"); }
  void Action3() override { log->push_back(name + ".3"); }
  void Action4() override { log->push_back(name + ".4"); }
  // Empty overrides take the place of the base class's own frame code, so a flag a test sets on an
  // implement stays as it was set.
  void Awake() override {}
  void Start() override {}
  void Update() override {}
  void OnDestroy() override {}
};
// The player's side of the camera, rope and guidance-line buttons, and the other screens.
class RecordingPlayer final : public engine::Component, public PlayerControls, public WorkerHire, public InterfaceScreens {
 public:
  // One list for the three interfaces, so a test compares what was called and in which order; a
  // number at the end is the argument passed.
  std::vector<std::string> calls;
  void ChangeCamera() override { calls.push_back("camera"); }
  void ConnectRope() override { calls.push_back("rope on"); }
  void DisconnectRope() override { calls.push_back("rope off"); }
  void CreateGPSLine() override { calls.push_back("gps"); }
  void HireWorker(VehicleController&) override { calls.push_back("hire"); }
  void DealershipOpenClosePanel(int open) override { calls.push_back("dealership " + std::to_string(open)); }
  void GenerateMenuAnimalRowsLoadUnload(int area) override { calls.push_back("livestock " + std::to_string(area)); }
};

// Every case builds a Stage of its own, so no flag or click carries over. The data folder is
// declared before the engine and so outlives it; the implements hold a pointer to actions, so a
// Stage must stay where it was built.
struct Stage {
  test_support::TempDataFolder data;
  engine::Engine engine;
  engine::UiTree& tree = engine::UiTree::Of(engine);
  LevelController* level = nullptr;
  InterfaceController* ic = nullptr;
  NimbrelMobileWeatherSystem_C* clock = nullptr;
  StillVehicle* vehicle = nullptr;
  StillHitches* hitches = nullptr;
  RecordingImplement *implement = nullptr, *trailer = nullptr, *loader = nullptr;
  RecordingPlayer* player = nullptr;
  engine::SceneObject* body = nullptr;  // the walking player
  std::vector<std::string> actions;

  Stage() {
    engine.SetDataFolder(data.Path());
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1280, 720}));
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      clock = scene.CreateObject("Clock")->AddComponent<NimbrelMobileWeatherSystem_C>();
      clock->timeStopped = true;
      level->weather = clock;
      ic = &AddInterfaceController(scene, *level);
      ic->object().AddComponent<WeatherPanel>();
      engine::SceneObject* vo = scene.CreateObject("Tractor");
      vehicle = vo->AddComponent<StillVehicle>();
      hitches = vo->AddComponent<StillHitches>();
      vehicle->hitching = hitches;
      auto make = [&](const char* name) {
        auto* i = scene.CreateObject(name)->AddComponent<RecordingImplement>();
        i->name = name;
        i->log = &actions;
        return i;
      };
      implement = make("implement");
      trailer = make("trailer");
      loader = make("loader");
      // Sits on the level's object but is not yet known to the interface; Wire does that, so a
      // test can also look at clicks without a player.
      player = lo->AddComponent<RecordingPlayer>();
      body = scene.CreateObject("Player");
      level->Player = body;
    });
    // Bind runs after the whole scene is built, so that the components with the handlers exist; a
    // non-empty result is a handler it did not find.
    EXPECT_TRUE(tree.Bind().empty()) << "every handler the buttons name is there";
    Step();
  }
  void Wire() {
    ic->controls = engine::Ref<PlayerControls>(player, *player);
    ic->workers = engine::Ref<WorkerHire>(player, *player);
    ic->screens = engine::Ref<InterfaceScreens>(player, *player);
  }
  // Driving takes both: the flag says that the player sits, the pointer says in what. One case
  // sets the pointer without the flag and must show nothing.
  void Drive() {
    level->is_driving = true;
    level->current_vehicle = vehicle;
  }
  // Two branches hang on the machine: the implement with the trailer behind it, and the tool on
  // the loader, which counts while loader_attached is set.
  void HitchAll() {
    hitches->connected_implement = implement;
    implement->connected_trailer = trailer;
    hitches->loader_attached = true;
    hitches->loader_implement = loader;
  }
  // Runs whole engine frames, in which the components update too. Many tests call InterfaceFrame
  // instead, so that flags set by hand are read before a controller's own update can change them.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  bool Shown(const std::string& name) {
    // A name the tree does not hold counts as not shown, while Text below needs a name that
    // exists.
    const engine::Widget* w = tree.Find(name);
    return w && tree.Shown(*w);
  }
  std::string Text(const std::string& name) { return tree.Find(name)->text; }
};

// The buttons of the tables below, each with its label when it has one.
const std::vector<std::pair<std::string, std::string>> kButtons = {
    {"buttonTowRope", "labelTowRope"},
    {"buttonGardenHose", "labelGardenHose"},
    {"buttonChainsaw", "labelChainsaw"},
    {"buttonDealershipPanel", "lebelDealershipPanel"},
    {"buttonEnterStand", ""},
    {"buttonHarvestDeer", ""},
    {"StandPanel", ""},
    {"buttonSleepNight", ""},
    {"buttonAttachTrailer", "labelAttachTrailer"},
    {"buttonHireWorker", "labelHireWorker"},
    {"buttonAttachDetachObject", "labelAttachDetachObject"},
    {"buttonAttachDetachObjectRear", "labelAttachDetachObjectRear"},
    {"buttonLoaderGrapple", "labelLoaderGrapple"},
    {"buttonLoadLivestock", "labelLoadLivestock"},
    {"buttonFillCorn", ""},
    {"buttonFillBarley", ""},
    {"buttonGPS", ""},
    {"PullingSledPanel", ""},
    {"buttonBuyHayRound", ""},
    {"buttonBuyStrawSquare", ""},
    {"PurchaseFieldBuildingButton", ""},
};

TEST(ContextButtons, EachShowsInTheStatesThatOfferIt) {
  struct Case {
    const char* state;
    std::function<void(Stage&)> setup;
    std::set<std::string> shown;
  };
  // Puts the walking player on the home spot at the given hour. The cases fix the window at both
  // ends: 20 and 7 are inside it, 19.9 (19:54) and 7.5 are outside.
  auto at_home_spot = [](Stage& s, float hour) {
    s.clock->Hour = hour;
    s.body->transform().SetPosition({296, 0, 331});
  };
  const Case cases[] = {
      {"on foot, nothing near", [](Stage&) {}, {}},
      {"driving with nothing hitched", [](Stage& s) { s.Drive(); }, {"buttonGPS"}},
      {"at a tow point (either way), a hydrant and a tree",
       [](Stage& s) {
         // The rope button goes with either rope flag; this case raises the one for letting go,
         // and the click test below uses the other as well.
         s.level->show_disconnect_rope = true;
         s.level->show_hydrants = true;
         s.level->near_tree = true;
       },
       {"buttonTowRope", "buttonGardenHose", "buttonChainsaw"}},
      {"at the dealership's door",
       [](Stage& s) {
         auto* d = s.level->object().AddComponent<DealershipController>();
         s.level->DLC = d;
         d->showDealershipButton = true;
       },
       {"buttonDealershipPanel"}},
      {"at a deer stand, by a deer, in the stand",
       [](Stage& s) { s.level->next_to_stand = s.level->next_to_deer = s.level->in_deer_stand = true; },
       {"buttonEnterStand", "buttonHarvestDeer", "StandPanel"}},
      {"the deer buttons are for the walking player",
       [](Stage& s) {
         // The same three flags as the case before, now from the seat: none of the deer buttons
         // may come up, while the line button of a driving player does.
         s.Drive();
         s.level->next_to_stand = s.level->next_to_deer = s.level->in_deer_stand = true;
       },
       {"buttonGPS"}},
      {"at the home spot at 20:00", [&](Stage& s) { at_home_spot(s, 20); }, {"buttonSleepNight"}},
      {"at the home spot at 7:00", [&](Stage& s) { at_home_spot(s, 7); }, {"buttonSleepNight"}},
      {"at the home spot at 7:30", [&](Stage& s) { at_home_spot(s, 7.5f); }, {}},
      {"at the home spot at 19:54", [&](Stage& s) { at_home_spot(s, 19.9f); }, {}},
      {"a step off the home spot at night",
       [&](Stage& s) {
         at_home_spot(s, 23);
         s.body->transform().SetPosition({299, 0, 331});
       },
       {}},
      {"asleep already",
       [&](Stage& s) {
         at_home_spot(s, 23);
         s.level->isSleeping = true;
       },
       {}},
      {"a multiplayer player who is not the master",
       [&](Stage& s) {
         at_home_spot(s, 23);
         s.level->playing_multiplayer = true;
       },
       {}},
      {"the machine may be tied onto a trailer and a worker hired",
       [](Stage& s) {
         s.Drive();
         s.vehicle->show_trailer_attach = s.vehicle->show_hire_worker = true;
       },
       {"buttonGPS", "buttonAttachTrailer", "buttonHireWorker"}},
      {"the trailer behind the implement attaches loads",
       [](Stage& s) {
         s.Drive();
         s.HitchAll();
         // The flag is on the trailer alone, so the button must look past the implement to what it
         // pulls.
         s.trailer->show_attach_object = true;
       },
       {"buttonGPS", "buttonAttachDetachObject"}},
      {"the loader's grapple, and the implement's rear attach",
       [](Stage& s) {
         s.Drive();
         s.HitchAll();
         s.loader->show_loader_grapple = true;
         s.implement->show_attach_object_rear = true;
       },
       {"buttonGPS", "buttonLoaderGrapple", "buttonAttachDetachObjectRear"}},
      {"a loader tool's flags count only while a loader is fitted",
       [](Stage& s) {
         s.Drive();
         s.HitchAll();
         // The tool stays set in loader_implement; clearing loader_attached must be enough to keep
         // its flags from counting.
         s.hitches->loader_attached = false;
         s.loader->show_loader_grapple = s.loader->show_attach_object = true;
       },
       {"buttonGPS"}},
      {"on foot the machine's flags show nothing",
       [](Stage& s) {
         s.HitchAll();
         // The machine is still the current one, but is_driving is not set, so neither its flags
         // nor those of its implements may show.
         s.level->current_vehicle = s.vehicle;
         s.vehicle->show_hire_worker = true;
         s.implement->show_attach_object = true;
       },
       {}},
      {"a pulling sled",
       [](Stage& s) {
         s.Drive();
         s.HitchAll();
         s.implement->equipment_type = EquipmentType::pulling_sled;
       },
       {"buttonGPS", "PullingSledPanel"}},
      {"at the hay sign on foot",
       [](Stage& s) {
         auto* yard = s.level->object().AddComponent<LivestockYardController>();
         s.level->LYC = yard;
         yard->show_hay_purchase = true;
       },
       {"buttonBuyHayRound", "buttonBuyStrawSquare"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Stage s;
    c.setup(s);
    // One interface frame turns the flags into visible or hidden widgets; a check before it would
    // see the state from Stage's first step.
    s.ic->InterfaceFrame(kDt);
    std::set<std::string> shown;
    // Goes through the whole list and not just the expected names, so a button that shows out of
    // turn fails the case too. A widget that is not in kButtons, such as buttonChangeCamera, is
    // not checked here.
    for (const auto& [button, label] : kButtons) {
      if (s.Shown(button)) shown.insert(button);
      if (!label.empty()) {
        EXPECT_EQ(s.Shown(label), s.Shown(button)) << label << " goes with its button";
      }
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(ContextButtons, PlayerButtonsGoToThePlayer) {
  Stage s;
  s.level->show_connect_rope = true;
  s.ic->InterfaceFrame(kDt);
  EXPECT_TRUE(s.tree.Click("buttonTowRope")) << "without a player the click is logged and changes nothing";
  EXPECT_TRUE(s.player->calls.empty());
  s.Wire();
  ASSERT_TRUE(s.tree.Click("buttonTowRope"));
  // The same button now has to let go: which rope call it makes follows from the flag that is up
  // at the click.
  s.level->show_connect_rope = false;
  s.level->show_disconnect_rope = true;
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.tree.Click("buttonTowRope"));
  s.level->show_disconnect_rope = false;
  s.ic->InterfaceFrame(kDt);
  EXPECT_FALSE(s.tree.Click("buttonTowRope")) << "gone with its flag";
  // Called directly, past the check for a visible widget that stops Click, so the handlers
  // themselves have to refuse: neither rope flag is up and nobody drives.
  s.ic->ButtonTowRope();
  s.ic->ButtonChangeCamera();
  s.ic->ButtonGPS();
  EXPECT_EQ(s.player->calls, (std::vector<std::string>{"rope on", "rope off"})) << "on foot: no camera, no line";
  s.Drive();
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.tree.Click("buttonChangeCamera"));
  ASSERT_TRUE(s.tree.Click("buttonGPS"));
  EXPECT_EQ(s.player->calls, (std::vector<std::string>{"rope on", "rope off", "camera", "gps"}));
}

TEST(ContextButtons, HoseChainsawAndWorker) {
  Stage s;
  s.Wire();
  engine::SceneObject* hose = s.engine.scene().CreateObject("GardenHose");
  // Whether the hose is in hand is kept in the object's own active flag, so it starts inactive and
  // the two clicks flip it on and off.
  hose->SetActive(false);
  s.level->gardenhose = hose;
  s.level->show_hydrants = true;
  s.level->near_tree = true;
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.tree.Click("buttonGardenHose"));
  EXPECT_TRUE(hose->active_self()) << "taken up";
  ASSERT_TRUE(s.tree.Click("buttonGardenHose"));
  EXPECT_FALSE(hose->active_self()) << "put away";
  ASSERT_TRUE(s.tree.Click("buttonChainsaw"));
  EXPECT_TRUE(s.level->use_chainsaw);

  s.Drive();
  s.vehicle->show_hire_worker = true;
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.tree.Click("buttonHireWorker"));
  EXPECT_EQ(s.player->calls, std::vector<std::string>{"hire"}) << "no worker drives: one is hired";
  // Dismissal clears the flag on the machine and does not go through WorkerHire, which is why the
  // count of calls stays at 1.
  s.vehicle->hired_worker = true;
  ASSERT_TRUE(s.tree.Click("buttonHireWorker"));
  EXPECT_FALSE(s.vehicle->hired_worker) << "the one who drives is dismissed";
  EXPECT_EQ(s.player->calls.size(), 1u);
}

// The sleep button hands the night to the level, which puts the player to sleep.
TEST(ContextButtons, TheSleepButtonPutsThePlayerToSleep) {
  Stage s;
  s.Wire();
  // Hour is what the button's cases set to place it in the night; the counter, from which the
  // header reads its hour, is kept in step with it.
  s.clock->Hour = 23;
  s.clock->hourCounter = 23;
  s.body->transform().SetPosition({296, 0, 331});
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.Shown("buttonSleepNight"));
  ASSERT_TRUE(s.tree.Click("buttonSleepNight"));
  EXPECT_TRUE(s.level->isSleeping);
}

TEST(ContextButtons, EitherAnswerOfTheCrossPromotionIsStored) {
  struct Case {
    const char* button;
    bool still_shown;
  };
  // The two answers differ on the screen, as the store leaves the panel up, but both write 1 under
  // the same key.
  for (const Case& c : {Case{"drgl2_ad_close", false}, Case{"drgl2_ad_store", true}}) {
    SCOPED_TRACE(c.button);
    Stage s;
    EXPECT_FALSE(s.Shown("drgl2_ad_panel")) << "hidden until a seat shows it";
    s.ic->ShowCrossPromotion();
    ASSERT_TRUE(s.Shown("drgl2_ad_panel"));
    ASSERT_TRUE(s.tree.Click(c.button));
    s.Step();
    EXPECT_EQ(s.Shown("drgl2_ad_panel"), c.still_shown);
    engine::Preferences& prefs = engine::Preferences::Of(s.engine);
    EXPECT_EQ(prefs.GetInt(VehicleCab::kCrossPromotionAnswered), 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "the answer is saved at once";
  }
}

TEST(ContextButtons, TheStartMenuShowsUntilAGameLoadsOrStartsLoading) {
  struct Case {
    bool loaded, loading;
    bool menu;
  };
  for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << ", loading " << c.loading);
    Stage s;
    // Both widgets are added by hand, and FindOtherPanels runs after that, since it can hand the
    // interface just what the tree already holds.
    engine::Widget& menu = s.tree.root().Add(panel::Panel("StartMenuPanel", {0.5f, 0.5f, 0, 0, 400, 300}, false));
    engine::Widget& label = s.tree.root().Add(panel::Text("loading_text_label", "Loading...", {0.5f, 0.5f, 0, 0, 200, 40}));
    FindOtherPanels(s.tree, s.ic->widgets);
    s.level->game_loaded = c.loaded;
    s.level->loading_game = c.loading;
    s.Step();
    EXPECT_EQ(menu.active, c.menu);
    // The label is the exact opposite of the menu in the three states, so its flag is on with a
    // game loaded as well as while one loads.
    EXPECT_EQ(label.active, !c.menu);
  }
}

TEST(ContextButtons, AttachAndGrappleReachTheHitchedChain) {
  struct Case {
    const char* button;
    std::vector<std::string> actions;
  };
  // Attach is the third action over the implement, its trailer and the loader's tool; the rear
  // attach and the grapple the fourth over the implement and the loader's tool.
  const Case cases[] = {
      {"buttonAttachDetachObject", {"implement.3", "trailer.3", "loader.3"}},
      {"buttonAttachDetachObjectRear", {"implement.4", "loader.4"}},
      {"buttonLoaderGrapple", {"implement.4", "loader.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Stage s;
    s.Drive();
    s.HitchAll();
    // All three flags go up on the implement, so each button in turn shows and can be clicked; the
    // tree refuses a click on a hidden one.
    s.implement->show_attach_object = s.implement->show_attach_object_rear = s.implement->show_loader_grapple = true;
    s.ic->InterfaceFrame(kDt);
    ASSERT_TRUE(s.tree.Click(c.button));
    EXPECT_EQ(s.actions, c.actions);
  }

  Stage s;
  s.Drive();
  s.HitchAll();
  s.trailer->show_attach_object = true;
  s.ic->InterfaceFrame(kDt);
  const engine::Widget* indicator = s.tree.Find("buttonAttachedIndicator");
  EXPECT_EQ(indicator->colour, engine::Color::Red()) << "nothing held";
  // The new entry is an empty reference: the indicator goes by whether the list has entries, not
  // by what they point to.
  s.trailer->attached_PVs.emplace_back();
  s.ic->InterfaceFrame(kDt);
  EXPECT_EQ(indicator->colour, engine::Color::Green()) << "a load on the trailer";
}

TEST(ContextButtons, TheLivestockGateOfTheDrivenTrailer) {
  Stage s;
  s.Wire();
  s.Drive();
  s.HitchAll();
  auto* hogs = s.level->object().AddComponent<HogBarnController>();
  s.level->HBC = hogs;
  auto* tc = s.engine.scene().CreateObject("LivestockTrailer")->AddComponent<TrailerController>();
  hogs->TC = tc;
  hogs->show_load_trigger[1] = true;
  // A number no gate here gives, so it shows whether a frame without a gate leaves the selection
  // alone.
  s.ic->loading_menu_animals_area_selection = 7;
  s.ic->InterfaceFrame(kDt);
  EXPECT_FALSE(s.Shown("buttonLoadLivestock")) << "the trailer at the gate hangs on no one's machine";
  EXPECT_EQ(s.ic->loading_menu_animals_area_selection, 7) << "kept while no gate shows";
  // The trailer is tied to the hitches, not to the vehicle component. That link makes it the
  // driven machine's, and with it the raised flag at index 1 counts and becomes the selection.
  tc->connected_vehicle = s.hitches;
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.Shown("buttonLoadLivestock"));
  EXPECT_EQ(s.ic->loading_menu_animals_area_selection, 1) << "the second hog barn";
  ASSERT_TRUE(s.tree.Click("buttonLoadLivestock"));
  EXPECT_EQ(s.player->calls, std::vector<std::string>{"livestock 1"});
}

TEST(ContextButtons, TheSledReadout) {
  struct Case {
    float metres;
    int weight;
    const char* distance;
  };
  // Metres become feet and the fraction is cut off, not rounded: 0.3 m is 0.98 ft and reads 0, 100
  // m is 328.08 ft and reads 328.
  const Case cases[] = {{1, 1, "Feet Pulled\n3"}, {0.3f, 2, "Feet Pulled\n0"}, {100, 5, "Feet Pulled\n328"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    Stage s;
    s.Drive();
    s.HitchAll();
    s.implement->equipment_type = EquipmentType::pulling_sled;
    s.implement->sled_pull_distance = c.metres;
    s.implement->pull_weight_level = c.weight;
    s.ic->InterfaceFrame(kDt);
    EXPECT_EQ(s.Text("PullingSledDistance"), c.distance);
    EXPECT_EQ(s.Text("PullingSledWeight"), "Weight Level\n" + std::to_string(c.weight));
  }
}

TEST(ContextButtons, HeaderTexts) {
  struct Case {
    int hour, minute, month, day;
    double money;
    const char *clock, *date, *cash;
  };
  // The clock runs over twelve hours without a mark for the half of the day: 0 and 12 both read
  // 12, 13 reads 1. Month 1 is March, so 10 is December and 12 February. Money is rounded to whole
  // dollars with a half going to the even one: 1234567.5 gives 1,234,568, but 2.5 gives 2.
  const Case cases[] = {
      {12, 5, 1, 1, 25000, "12:05", "Mar 1", "$25,000"},
      {0, 5, 10, 2, 1234567.5, "12:05", "Dec 2", "$1,234,568"},
      {13, 0, 12, 1, 2.5, "1:00", "Feb 1", "$2"},
      {23, 59, 6, 2, 0, "11:59", "Aug 2", "$0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    Stage s;
    s.clock->hourCounter = c.hour;
    s.clock->minuteCounter = c.minute;
    s.clock->monthCounter = c.month;
    s.clock->dayCounter = c.day;
    s.level->PlayerMoney = c.money;
    s.ic->InterfaceFrame(kDt);
    EXPECT_EQ(s.Text("header_clock_text"), c.clock);
    EXPECT_EQ(s.Text("header_day_text"), c.date);
    EXPECT_EQ(s.Text("header_money_text"), c.cash);
  }
  Stage s;
  s.level->playing_multiplayer = true;
  s.ic->InterfaceFrame(kDt);
  EXPECT_EQ(s.Text("header_money_text"), "----") << "the farm's money is the master's";
}

TEST(ContextButtons, HeaderWeatherIcons) {
  struct Case {
    int type, month;
    const char* icon;
  };
  // Type 2 is the one that turns on the month: it is rain in month 3, May by the header's count,
  // and snow in month 10, December. Types 4, 7 and 11 share the cloudy icon, 0, 5 and 8 the sunny
  // one.
  const Case cases[] = {{1, 3, "weather_foggy"},  {2, 3, "weather_raining"},   {2, 10, "weather_snow"},
                        {3, 9, "weather_storm"},  {12, 11, "weather_blizzard"}, {4, 1, "weather_cloudy"},
                        {11, 1, "weather_cloudy"}, {7, 1, "weather_cloudy"},    {5, 1, "weather_sunny"},
                        {0, 1, "weather_sunny"},  {8, 1, "weather_sunny"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Stage s;
    s.clock->weatherForecaster = c.type;
    s.clock->monthCounter = c.month;
    s.ic->InterfaceFrame(kDt);
    EXPECT_EQ(s.tree.Find("header_weather_icon_1")->image, c.icon);
  }
}

TEST(ContextButtons, MachineReadout) {
  struct Case {
    const char* what;
    std::function<void(Stage&)> setup;
    const char *load, *icon, *moisture;
  };
  const Case cases[] = {
      {"the machine's own store, empty, shows its crop",
       [](Stage& s) {
         // The machine has room of its own, so its 0 of 400 wins over the implement's full store.
         // Priority goes by max_storage, not by the load.
         s.vehicle->max_storage = 400;
         s.vehicle->crop_type = CropType::wheat;
         s.implement->max_storage = 100;
         s.implement->storage = 100;
       },
       "0%", "wheat_icon", ""},
      {"the implement's store",
       [](Stage& s) {
         // 50 of 200 is 25%, and 18.4 reads 18%. The machine has no store here, so the implement's
         // is next in line.
         s.implement->max_storage = 200;
         s.implement->storage = 50;
         s.implement->crop_type = static_cast<int>(CropType::corn);
         s.implement->moisture_level = 18.4f;
       },
       "25%", "corn_icon", "18%"},
      {"the trailer behind an implement without a store",
       [](Stage& s) {
         s.trailer->max_storage = 1000;
         s.trailer->storage = 500;
         s.trailer->crop_type = static_cast<int>(CropType::silage);
         // Load and moisture may come from different places: the store is the trailer's, 500 of
         // 1000, and the moisture the machine's.
         s.vehicle->moisture_level = 30;
       },
       "50%", "haysilage_icon", "30%"},
      {"nothing carried", [](Stage&) {}, "", "default_storage_icon", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    s.Drive();
    s.HitchAll();
    s.vehicle->max_fuel_level = 300;
    s.vehicle->fuel_level = 150;
    c.setup(s);
    s.ic->InterfaceFrame(kDt);
    EXPECT_EQ(s.Text("header_fuel_text"), "50%");
    EXPECT_EQ(s.Text("header_storage_text"), c.load);
    EXPECT_EQ(s.tree.Find("header_storage_icon")->image, c.icon);
    EXPECT_EQ(s.Text("header_moisture_text"), c.moisture);
  }

  Stage s;
  s.Drive();
  s.vehicle->max_fuel_level = 100;
  s.vehicle->fuel_level = 25;
  s.ic->InterfaceFrame(kDt);
  s.level->is_driving = false;
  // The tank is changed after the player gets out; a readout still following the machine would say
  // 100%.
  s.vehicle->fuel_level = 100;
  s.ic->InterfaceFrame(kDt);
  EXPECT_EQ(s.Text("header_fuel_text"), "25%") << "on foot the readout keeps its last values";
}

TEST(ContextButtons, TouchListsSlideAndGrow) {
  Stage s;
  s.Drive();
  auto* platform = s.level->object().AddComponent<GrainPlatform>();
  s.level->grain_platform = platform;
  platform->show_load_corn = platform->show_load_barley = true;
  s.ic->InterfaceFrame(kDt);
  engine::Widget* list = s.tree.Find("HeaderTouchActionList");
  engine::Widget* arrow = s.tree.Find("HeaderTouchActionArrow");
  engine::Widget* bg = s.tree.Find("TouchActionListBG");
  EXPECT_EQ(list->transform.anchored_x, 0);
  EXPECT_EQ(arrow->transform.rotation, -90);
  // The background takes 87 for each fill button and 87 more: (2 + 1) * 87 = 261.
  EXPECT_EQ(bg->transform.size_x, 87 * 3) << "two fills shown";
  // The two clicks act on different lists: the first slides the header's list out and turns its
  // arrow, the second folds the bottom list, whose background shrinks to 0.
  ASSERT_TRUE(s.tree.Click("buttonHeaderTouchActions"));
  ASSERT_TRUE(s.tree.Click("buttonBottomTouchActions"));
  // 0.25 s at 500 a second moves the list by 125. Another 0.5 s would take it to -375, past its
  // end, so it stops at -310.
  s.ic->InterfaceFrame(0.25f);
  EXPECT_FLOAT_EQ(list->transform.anchored_x, -125) << "500 a second";
  EXPECT_EQ(arrow->transform.rotation, 90);
  EXPECT_EQ(bg->transform.size_x, 0);
  EXPECT_FALSE(s.Shown("TouchActionListBottom"));
  s.ic->InterfaceFrame(0.5f);
  EXPECT_FLOAT_EQ(list->transform.anchored_x, -310) << "arrives exactly";
}

TEST(ContextButtons, ForSaleSigns) {
  Stage s;
  auto sign = [&](const char* name, engine::Vector3 at) {
    engine::SceneObject* o = s.engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    return &o->transform();
  };
  auto* tile = s.engine.scene().CreateObject("Tile")->AddComponent<FieldController>();
  // With the player at x 100 this sign is 1.99 m away and the hog barn's 1.5 m, so both are in
  // reach at once.
  tile->purchase_transform = sign("FieldSign", {101.99f, 0, 100});
  tile->purchase_price = 12500;
  s.level->FieldControllers[3] = tile;
  auto* hogs = s.level->object().AddComponent<HogBarnController>();
  s.level->HBC = hogs;
  hogs->purchase_transform = sign("HogSign", {100, 0, 101.5f});
  s.body->transform().SetPosition({100, 0, 100});
  s.ic->InterfaceFrame(kDt);
  ASSERT_TRUE(s.Shown("PurchaseFieldBuildingButton"));
  EXPECT_EQ(s.Text("PurchaseFieldBuildingButtonText"), "Purchase Hog Barn\n$15,000") << "the building's text wins";
  // The building takes the text, yet the field's index stays set beside it; both offers are known,
  // and the field's comes forward once the barn is bought.
  EXPECT_EQ(s.ic->PurchaseFieldIndex, 3);
  EXPECT_EQ(s.ic->PurchaseBuildingIndex, 1);
  hogs->is_purchased = true;
  s.ic->InterfaceFrame(kDt);
  EXPECT_EQ(s.Text("PurchaseFieldBuildingButtonText"), "Purchase Field\n$12,500");
  EXPECT_EQ(s.ic->PurchaseBuildingIndex, -1);
  // Moves the player 0.1 m back: 101.99 - 99.9 = 2.09, which is out of reach where 1.99 was in,
  // and the index falls back to -1.
  s.body->transform().SetPosition({99.9f, 0, 100});
  s.ic->InterfaceFrame(kDt);
  EXPECT_FALSE(s.Shown("PurchaseFieldBuildingButton")) << "2.09 m from the sign";
  EXPECT_EQ(s.ic->PurchaseFieldIndex, -1);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(ContextButtons, TiltSteersWhileItsControlIsUp) {
  struct Case {
    const char* what;
    int method;
    bool driving;
    float tilt, steering;
  };
  // Method 1 steers by tilt and 2 by slider. The value is passed on as it is, -0.4 stays -0.4, and
  // cut at full lock, 3 becomes 1; where tilt is not in charge the axis keeps 0.
  const Case cases[] = {
      {"tilt steering while driving", 1, true, -0.4f, -0.4f},
      {"a tilt past full is kept to full", 1, true, 3, 1},
      {"the slider scheme leaves the axis to the slider", 2, true, 0.7f, 0},
      {"on foot the driving controls are down", 1, false, 0.7f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    s.ic->steeringMethod = c.method;
    if (c.driving) s.Drive();
    engine::DeviceTilt::Of(s.engine).SetSteering(c.tilt);
    // Whole frames are needed here, as the reading has to pass from the device to the axis.
    s.Step(2);
    EXPECT_FLOAT_EQ(engine::VirtualInput::Of(s.engine).GetAxis(engine::axis::kSteering), c.steering);
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The gamepad's rows for these buttons, each press in its own frame of a fresh stage.
TEST(ContextButtons, GamepadRowsReachThem) {
  using B = engine::GamepadButton;
  struct Case {
    const char* what;
    std::function<void(Stage&)> setup;
    B button;
    std::vector<std::string> calls;
  };
  // Places a door trigger instead of raising showDealershipButton: the walking player is never
  // moved, so the trigger's x of 0.5 or 3 is what decides.
  auto door = [](Stage& s, bool at_door) {
    auto* d = s.level->object().AddComponent<DealershipController>();
    d->LC = s.level;
    s.level->DLC = d;
    engine::SceneObject* trigger = s.engine.scene().CreateObject("DealershipDoor");
    trigger->transform().SetPosition({at_door ? 0.5f : 3.0f, 0, 0});
    d->dealershipDoorTrigger = &trigger->transform();
  };
  const Case cases[] = {
      {"D-pad left while driving: the next camera", [](Stage& s) { s.Drive(); }, B::dpad_left, {"camera"}},
      {"D-pad left on foot: nothing", [](Stage&) {}, B::dpad_left, {}},
      {"D-pad down while driving: a worker", [](Stage& s) { s.Drive(); }, B::dpad_down, {"hire"}},
      {"B on foot at a tow point", [](Stage& s) { s.level->show_connect_rope = true; }, B::face_right, {"rope on"}},
      {"B on foot with no rope in reach", [](Stage&) {}, B::face_right, {}},
      {"A on foot at the dealership's door", [&](Stage& s) { door(s, true); }, B::face_bottom, {"dealership 1"}},
      {"A on foot away from its door", [&](Stage& s) { door(s, false); }, B::face_bottom, {}},
      {"B driving at a livestock gate",
       [](Stage& s) {
         s.Drive();
         s.HitchAll();
         auto* hogs = s.level->object().AddComponent<HogBarnController>();
         s.level->HBC = hogs;
         auto* tc = s.engine.scene().CreateObject("LivestockTrailer")->AddComponent<TrailerController>();
         tc->connected_vehicle = s.hitches;
         hogs->TC = tc;
         hogs->show_load_trigger[0] = true;
       },
       B::face_right,
       {"livestock 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    s.Wire();
    c.setup(s);
    // Lets the components see the setup before the press, such as the dealership noticing the
    // player at its door.
    s.Step(2);
    // The barn forgets its gate's flag and trailer after each frame: both raised again, and the
    // buttons shown from them, as the frame before the press leaves them for the rows to read.
    if (HogBarnController* hogs = s.level->HBC.get()) {
      hogs->show_load_trigger[0] = true;
      hogs->TC = s.engine.scene().FindObjectOfType<TrailerController>();
      hogs->TC->connected_vehicle = s.hitches;
    }
    // Refreshes the buttons without an engine frame, which would clear the gate again before the
    // press.
    s.ic->ShowContextButtons(kDt);
    engine::Gamepad& pad = engine::Gamepad::Of(s.engine);
    pad.SetButton(c.button, true);
    s.Step();
    pad.SetButton(c.button, false);
    // The frame after the release must add nothing: the lists hold one call for one press.
    s.Step();
    EXPECT_EQ(s.player->calls, c.calls);
  }

  // A on foot by a hydrant takes up the hose.
  Stage s;
  engine::SceneObject* hose = s.engine.scene().CreateObject("GardenHose");
  hose->SetActive(false);
  s.level->gardenhose = hose;
  // This stage is not wired: the hose belongs to the level, so the row works without a player
  // behind the interface. No interface frame is run by hand either; the press and one step are
  // enough.
  s.level->show_hydrants = true;
  engine::Gamepad& pad = engine::Gamepad::Of(s.engine);
  pad.SetButton(B::face_bottom, true);
  s.Step();
  EXPECT_TRUE(hose->active_self());
}

}  // namespace
}  // namespace game::test
