// The settings page in the authored game: each control as the player works it, what it applies to
// the level and what the next save writes of it; the page after a load, with refused values; and
// a room's client, whose speeds are the master's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "farm/livestock_level.h"
#include "fields/field_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/log.h"
#include "platform/ui/ui_tree.h"
#include "save/save_routines.h"
#include "save/settings_file.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"
#include "ui/interface_controller.h"
#include "ui/settings_panel.h"
#include "world/game_fixture.h"
#include "world/interface_panels.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// These lookups run anew on each call and dereference the result unchecked, so they need a fixture
// whose scene holds the save routines, the interface and the settings panel.
SaveRoutines& Saves(GameFixture& g) { return *g.level->object().GetComponent<SaveRoutines>(); }
InterfaceController& Ui(GameFixture& g) { return *g.engine.scene().FindObjectOfType<InterfaceController>(); }
SettingsPanel& Panel(GameFixture& g) { return *g.engine.scene().FindObjectOfType<SettingsPanel>(); }
engine::UiTree& Tree(GameFixture& g) { return engine::UiTree::Of(g.engine); }
// Throws instead of returning null, so a misspelt widget name fails the test with that name rather
// than crashing on a null pointer.
const engine::Widget& W(GameFixture& g, const char* name) {
  const engine::Widget* w = Tree(g).Find(name);
  if (!w) throw std::runtime_error(std::string("no widget ") + name);
  return *w;
}

void OpenSettings(GameFixture& g) {
  // Callable with the menu already open: the menu button is pressed only when the panel is not
  // shown. A failed ASSERT in here returns from this helper only; the calling test runs on.
  if (!Tree(g).Shown(W(g, "MenuPanel"))) {
    ASSERT_TRUE(Tree(g).Click("MenuButton"));
  }
  ASSERT_TRUE(Tree(g).Click("MenuTabSettings"));
}

using Saved = std::variant<std::monostate, float, std::int32_t, bool>;  // monostate: not in the file

// The record `tag` of the data folder's settings file.
Saved SavedSetting(const GameFixture& g, const Saved& like, const char* tag) {
  // The path is built from `g`, so with two games alive the file read is that of the game asked
  // about.
  TaggedFileReader r;
  if (!r.OpenPath(g.data.Path() / kSettingsFile)) return std::monostate{};
  if (!r.Lookup(tag).Present()) return std::monostate{};
  // `like` lends only its type: int32_t{1} makes the record be read as an int32, whatever number
  // it holds.
  return std::visit(
      [&](auto v) -> Saved {
        // Decided at compile time, so Read is not instantiated for monostate.
        if constexpr (std::is_same_v<decltype(v), std::monostate>) {
          return std::monostate{};
        } else {
          // A record that is present but cannot be read as the wanted type gives monostate, the
          // same as a missing one.
          return r.Read(tag, v) ? Saved(v) : Saved(std::monostate{});
        }
      },
      like);
}

// Each control in turn, on one game: its live value and what it applied, then the record the save
// writes (the crop and animal speeds are not kept).
TEST(SettingsGameTest, EachControlIsAppliedAndSaved) {
  // The cases run in order on one game and what they set stays set. The crop and animal cases
  // count on the day speed of 40 from the first case, so that one has to stay ahead of them.
  struct Case {
    const char* control;
    std::optional<float> slide;  // else a click
    std::function<void(GameFixture&)> applied;
    const char* tag;  // the record it is saved in; null: none
    // Its alternative also picks the type the record is read as, hence the explicit std::int32_t
    // values. Left empty where `tag` is null.
    Saved saved;
  };
  const Case cases[] = {
      {"slider_daySpeed", 40.0f,
       [](GameFixture& g) {
         EXPECT_FLOAT_EQ(Panel(g).daySpeed, 40);
         EXPECT_FLOAT_EQ(g.level->daySpeed, 40);
         // The panel and the level have the speed as soon as the slider moves; the weather's
         // multiplier is checked after a frame.
         g.engine.Step(1.0f / 30);
         EXPECT_FLOAT_EQ(g.level->weather->timeMultiplier, 40) << "the clock runs on it";
       },
       "timeSpeed", 40.0f},
      {"slider_cropSpeed", 3.0f,
       [](GameFixture& g) {
         // The slider gives a step, not a factor: step 3 is a crop speed of 1.25.
         EXPECT_EQ(Panel(g).cropSpeed, 3);
         EXPECT_FLOAT_EQ(g.level->cropSpeed, 1.25f);
         FieldController& tile = *g.level->FieldControllers[0];
         // Zeroed so that the timer afterwards holds the growth of this one step alone.
         tile.grow_timer = 0;
         g.engine.Step(0.1f);
         // 0.1 s x 40 (day speed) x 1.25 (crop speed) = 5.
         EXPECT_NEAR(tile.grow_timer, 0.1f * 40 * 1.25f, 1e-3) << "the crops grow 1.25 times as fast";
       },
       nullptr, {}},
      {"slider_animal_Speed", 1.0f,
       [](GameFixture& g) {
         EXPECT_EQ(Panel(g).animalSpeed, 1);
         // Step 1 is a factor of 0.75, on top of the day speed: 40 x 0.75 = 30.
         EXPECT_FLOAT_EQ(AnimalTimeScale(g.level), 40 * 0.75f);
       },
       nullptr, {}},
      {"slider_touchSensitivity", 2.5f,
       [](GameFixture& g) {
         EXPECT_FLOAT_EQ(g.level->touchSensitivity, 2.5f);
         g.engine.Step(1.0f / 30);
         EXPECT_FLOAT_EQ(Ui(g).vehicleTouchPad.sensitivityMultiplier, 2.5f);
         EXPECT_FLOAT_EQ(Ui(g).playerTouchPad.sensitivityMultiplier, 2.5f);
       },
       "touchSensitivity", 2.5f},
      {"toggle_tiltSteering", std::nullopt,
       [](GameFixture& g) {
         EXPECT_EQ(Ui(g).steeringMethod, 1);
         g.engine.Step(1.0f / 30);
         EXPECT_FALSE(W(g, "sliderSteering").active) << "the interface frame shows the tilt scheme";
       },
       "steeringMethod", std::int32_t{1}},
      {"toggle_EasyMud", std::nullopt, [](GameFixture& g) { EXPECT_TRUE(g.level->easy_mud); }, "EasyMud", true},
      {"toggle_lowGFX", std::nullopt,
       [](GameFixture& g) {
         // No frame runs between the click and these checks: the click itself has to reach the
         // interface, the display and the field tiles.
         EXPECT_EQ(Ui(g).qualityLevel, 0);
         EXPECT_EQ(g.engine.GetSubsystem<engine::Display>()->quality_level(), 0);
         for (const auto& tile : g.level->FieldControllers) {
           EXPECT_FLOAT_EQ(tile->foliagecreator_update_timer, 0.3f);
           EXPECT_FLOAT_EQ(tile->foliage_view_distance, 100);
         }
         EXPECT_FALSE(g.level->highest_quality);
       },
       "qualityLevel", std::int32_t{0}},
      {"toggle_lowRES", std::nullopt,
       [](GameFixture& g) {
         EXPECT_EQ(Ui(g).resolutionLevel, 0);
         EXPECT_EQ(g.engine.GetSubsystem<engine::Display>()->current_resolution(), (engine::ScreenSize{960, 540}));
       },
       "resolutionLevel", std::int32_t{0}},
  };
  GameFixture g;
  StartNewGame(*g.level, 1);
  OpenSettings(g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    if (c.slide) {
      ASSERT_TRUE(Tree(g).Slide(c.control, *c.slide));
    } else {
      ASSERT_TRUE(Tree(g).Click(c.control));
    }
    c.applied(g);
    ASSERT_TRUE(Saves(g).SaveNow().ok());
    if (c.tag) {
      // Variants compare the held type before the value, so a missing record, or one of another
      // type, fails here too.
      EXPECT_EQ(SavedSetting(g, c.saved, c.tag), c.saved);
    }
  }
  for (const char* tag : {"cropSpeed", "animalSpeed"}) EXPECT_FALSE(
      std::holds_alternative<float>(SavedSetting(g, 0.0f, tag))) << tag << " is not kept";
}

// Every save file of `from`'s data folder into `to`'s.
void CopySaves(const GameFixture& from, const GameFixture& to) {
  // Overwriting is needed because copy_file otherwise reports an error when the target folder
  // already has a file of that name.
  for (const auto& entry : fs::directory_iterator(from.data.Path()))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), to.data.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
}

TEST(SettingsGameTest, ThePageAfterALoadShowsTheLoadedSettings) {
  GameFixture a;
  StartNewGame(*a.level, 1);
  OpenSettings(a);
  ASSERT_TRUE(Tree(a).Slide("slider_daySpeed", 25));
  ASSERT_TRUE(Tree(a).Slide("slider_touchSensitivity", 3));
  ASSERT_TRUE(Tree(a).Click("toggle_tiltSteering"));
  ASSERT_TRUE(Tree(a).Click("toggle_EasyMud"));
  ASSERT_TRUE(Tree(a).Click("toggle_highGFX"));
  ASSERT_TRUE(Tree(a).Click("toggle_mediumRES"));
  // A save made while the player sleeps keeps the speed chosen.
  ASSERT_TRUE(a.level->weather->SetTimeOfDay(22, 0));
  for (int i = 0; i < 2; ++i) a.engine.Step(1.0f / 30);
  a.level->isSleeping = true;
  a.engine.Step(1.0f / 30);
  // The live speed has to be the sleeping one at this point, or the test proves nothing: a save
  // that wrote the live value would then load as kSleepDaySpeed instead of 25.
  ASSERT_FLOAT_EQ(a.level->daySpeed, LevelController::kSleepDaySpeed);
  ASSERT_TRUE(Saves(a).SaveNow().ok());

  GameFixture b;
  CopySaves(a, b);
  ASSERT_TRUE(Saves(b).LoadNow().ok());
  EXPECT_FLOAT_EQ(b.level->daySpeed, 25);
  OpenSettings(b);
  EXPECT_FLOAT_EQ(W(b, "slider_daySpeed").value, 25);
  EXPECT_FLOAT_EQ(W(b, "slider_touchSensitivity").value, 3);
  EXPECT_TRUE(W(b, "toggle_tiltSteering").on);
  EXPECT_FALSE(W(b, "toggle_SliderSteering").on);
  EXPECT_TRUE(W(b, "toggle_EasyMud").on);
  EXPECT_TRUE(W(b, "toggle_highGFX").on);
  EXPECT_FALSE(W(b, "toggle_mediumGFX").on);
  EXPECT_TRUE(W(b, "toggle_mediumRES").on);
  EXPECT_FALSE(W(b, "toggle_highRES").on);
  // The high graphics toggle is level 2 and the medium resolution toggle is level 1.
  EXPECT_EQ(Ui(b).qualityLevel, 2);
  EXPECT_EQ(Ui(b).resolutionLevel, 1);
  // The loaded levels are shown, not applied: the screen keeps the start-up's choice until Apply.
  auto* display = b.engine.GetSubsystem<engine::Display>();
  EXPECT_EQ(display->current_resolution(), (engine::ScreenSize{1920, 1080}));
  ASSERT_TRUE(Tree(b).Click("button_LoadGameSettings"));
  EXPECT_EQ(display->current_resolution(), (engine::ScreenSize{1280, 720}));
  EXPECT_EQ(display->quality_level(), 2);
}

// Values the settings file refuses leave the page and the game as they were; the others load.
TEST(SettingsGameTest, RefusedValuesFromTheFileLeaveThePage) {
  GameFixture g;
  StartNewGame(*g.level, 1);
  {
    TaggedFileWriter w;
    ASSERT_TRUE(w.Open(kSettingsFile));
    // NaN compares false with every bound, so a check that only asks "too low or too high?" would
    // let it through.
    w.Write("timeSpeed", std::numeric_limits<float>::quiet_NaN());
    w.Write("touchSensitivity", -2.0f);
    w.Write("steeringMethod", std::int32_t{7});
    w.Write("EasyMud", true);
    // One past the 2 of the high setting; the -1 below is one under the 0 of the low one.
    w.Write("qualityLevel", std::int32_t{3});
    w.Write("resolutionLevel", std::int32_t{-1});
    ASSERT_TRUE(w.Commit());
  }
  const SettingsPanel& p = Panel(g);
  // Remembered before the load, so the test does not depend on which levels the game starts with.
  const int quality = Ui(g).qualityLevel, resolution = Ui(g).resolutionLevel;
  engine::log::CaptureSink log;
  // A refused value does not make the load fail: the report is still ok, and the refusal shows in
  // the log.
  ASSERT_TRUE(Saves(g).LoadNow().ok());
  EXPECT_TRUE(log.Contains("steeringMethod 7 is out of range"));
  EXPECT_FLOAT_EQ(p.daySpeed, 1);
  EXPECT_FLOAT_EQ(g.level->daySpeed, 1);
  EXPECT_FLOAT_EQ(g.level->touchSensitivity, 1);
  EXPECT_EQ(Ui(g).steeringMethod, 2);
  EXPECT_EQ(Ui(g).qualityLevel, quality);
  EXPECT_EQ(Ui(g).resolutionLevel, resolution);
  EXPECT_TRUE(g.level->easy_mud) << "the good record of the file is taken";
  OpenSettings(g);
  EXPECT_FLOAT_EQ(W(g, "slider_daySpeed").value, 1);
  EXPECT_FLOAT_EQ(W(g, "slider_touchSensitivity").value, 1);
  EXPECT_TRUE(W(g, "toggle_SliderSteering").on);
  EXPECT_TRUE(W(g, "toggle_EasyMud").on);
}

// Gives both games of a room a settings panel: `a` is the master's, `b` the client's.
class SettingsRoomTest : public RoomTest {
 protected:
  SettingsRoomTest() : RoomTest({.interface = true}) {}
  void SetUp() override {
    // The base set-up goes first, as the panels are added to the levels and interfaces of its two
    // games.
    RoomTest::SetUp();
    master = &AddSettingsPanel(*a.level, *a.ic, 1);
    client = &AddSettingsPanel(*b.level, *b.ic, 1);
    Step();
  }
  SettingsPanel* master = nullptr;
  SettingsPanel* client = nullptr;
};

// On the room's client the speeds are the master's: its choices change nothing; touch, steering and
// easy mud are its own.
TEST_F(SettingsRoomTest, AClientsSpeedsAreTheMasters) {
  // Each value differs from the one in force, so a choice that slipped through would show below.
  client->SetDaySpeed(50);
  client->SetCropSpeed(3);
  client->SetAnimalSpeed(1);
  client->SetTouchSensitivity(2);
  client->SetEasyMudToggle(true);
  EXPECT_FLOAT_EQ(client->daySpeed, 1);
  EXPECT_FLOAT_EQ(b.level->daySpeed, 1);
  // Step 2 is the plain speed of 1; an accepted step 3 would have given 1.25.
  EXPECT_EQ(client->cropSpeed, 2);
  EXPECT_FLOAT_EQ(b.level->cropSpeed, 1);
  EXPECT_FLOAT_EQ(b.level->animalSpeed, 1);
  EXPECT_FLOAT_EQ(b.level->touchSensitivity, 2);
  EXPECT_TRUE(b.level->easy_mud);

  // The client's slider, dragged, goes back to the day speed in force.
  client->Build(b.tree(), b.tree().root());
  b.tree().Bind();
  client->settings_panel->active = true;
  // The drag itself succeeds; it is the panel's answer to it that puts the slider back to 1.
  ASSERT_TRUE(b.tree().Slide("slider_daySpeed", 50));
  EXPECT_FLOAT_EQ(client->slider_daySpeed->value, 1);
  EXPECT_FLOAT_EQ(b.level->daySpeed, 1);

  // The same calls on the master take effect, so the refusals above come from the client's role
  // and not from the values.
  master->SetDaySpeed(50);
  master->SetCropSpeed(3);
  EXPECT_FLOAT_EQ(a.level->daySpeed, 50);
  EXPECT_FLOAT_EQ(a.level->cropSpeed, 1.25f);
}

}  // namespace
}  // namespace game::test
