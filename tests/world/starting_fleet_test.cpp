// A new game's load screens and starting fleet in the game scene: the panels the load routine
// switches, the fleet each choice creates, the save that follows it and the load of that save,
// the saving notice, and the player's position saved from a hunting stand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "farm/deer_stand.h"
#include "farm/deer_stand_seat.h"
#include "level/template_kind.h"
#include "platform/core/scene_object.h"
#include "platform/core/template_registry.h"
#include "platform/ui/ui_tree.h"
#include "platform/prefs/preferences.h"
#include "save/gift_vehicle.h"
#include "save/save_routines.h"
#include "save/saved_transform.h"
#include "save/tagged_save_file.h"
#include "ui/interface_controller.h"
#include "ui/starting_fleet.h"
#include "vehicles/equipment_options.h"
#include "world/deer_stand_fixture.h"
#include "world/game_fixture.h"
#include "world/templates.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
// One simulated step is a thirtieth of a second; the waits below are counted in these steps.
constexpr float kFrame = 1.0f / 30;

// The game scene with every template, as the runner has it.
struct FleetGame : GameFixture {
  // The base fixture is built first, so its engine exists here, and the templates are registered
  // before a test can load a game or create a machine by path.
  FleetGame() { RegisterTemplates(engine); }
};

// Neither this nor Ui checks for null, so both need a scene that already holds the component.
SaveRoutines& Saves(GameFixture& g) { return *g.level->object().GetComponent<SaveRoutines>(); }
InterfaceController& Ui(GameFixture& g) { return *g.engine.scene().FindObjectOfType<InterfaceController>(); }
// A null widget counts as hidden, so an expectation of false holds for a missing widget too, while
// an expectation of true also proves that it exists.
bool Shown(GameFixture& g, const engine::Widget* w) { return w && engine::UiTree::Of(g.engine).Shown(*w); }
void Play(GameFixture& g, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) g.engine.Step(kFrame);
}
// The game of the data folder, through the load routine, as the headless runner starts it.
void LoadTheFolder(GameFixture& g) {
  StartSavedGame(*g.level, 1, false);
  // The load waits half a second behind its loading screen.
  for (int i = 0; i < static_cast<int>(1 / kFrame) && !g.level->game_loaded; ++i) g.engine.Step(kFrame);
  // The loop gives up after about a second of game time, so a load that hangs fails here instead
  // of running forever. The assertion returns from this helper alone; the calling test carries on.
  ASSERT_TRUE(g.level->game_loaded);
}
// A null object, or one without EquipmentOptions, gives an empty string, so a comparison with a
// path fails with a message instead of crashing.
std::string PathOf(const engine::Ref<engine::SceneObject>& o) {
  const auto* eo = o ? o->GetComponent<EquipmentOptions>() : nullptr;
  return eo ? eo->EquipmentTag : std::string();
}

TEST(StartingFleetTest, EveryChoiceCreatesItsFleetInOrderAndTheNewGameIsSaved) {
  for (int choice : {0, 1, 2, 7}) {
    SCOPED_TRACE(choice);
    // A new game for each choice, because a choice saves and the checks below start from a count
    // of zero saves.
    FleetGame g;
    LoadTheFolder(g);
    const InterfaceWidgets& u = Ui(g).widgets;
    Play(g, 0.2f);
    // The panel waits for the player; the walking header and controls make way for it.
    EXPECT_TRUE(Shown(g, u.choose_tractor_panel));
    EXPECT_FALSE(Shown(g, u.PlayerHeaderPanel));
    EXPECT_FALSE(Shown(g, u.MobileWalkingControls));
    EXPECT_FALSE(Shown(g, u.loading_image));
    EXPECT_FALSE(Shown(g, u.loading_text_label));
    EXPECT_FALSE(Shown(g, u.StartMenuPanel));
    EXPECT_FALSE(Shown(g, u.chat_panel)) << "single player";
    // The load itself must not save; the single save counted at the end then belongs to the
    // choice.
    EXPECT_EQ(Saves(g).saves_done(), 0);

    LevelController& l = *g.level;
    // The lists may hold machines before the choice, so the fleet is looked for after these
    // counts.
    const std::size_t vehicles = l.Vehicles.size(), implements = l.Implements.size();
    Ui(g).SelectStartingTractor(choice);
    const std::vector<FleetPiece> fleet = StartingFleet(choice);
    ASSERT_EQ(fleet.size(), choice == 7 ? 2u : 8u);
    // The fleet mixes both sorts in one order while the level keeps two lists, hence two counters.
    // A vehicle, an implement and a vehicle are expected at vehicles + 0, implements + 0 and
    // vehicles + 1.
    std::size_t next_vehicle = 0, next_implement = 0, painted = 0;
    for (const FleetPiece& piece : fleet) {
      SCOPED_TRACE(std::string(piece.path));
      const bool vehicle = piece.path.starts_with("Vehicles/");
      const std::size_t at = vehicle ? vehicles + next_vehicle++ : implements + next_implement++;
      const auto& list = vehicle ? l.Vehicles : l.Implements;
      // Stops before the list is read past its end when a piece was not created.
      ASSERT_LT(at, list.size());
      const engine::SceneObject* o = list[at].get();
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(PathOf(list[at]), piece.path);
      // No frame runs between the choice and this check, so physics has not moved the machine and
      // the position can be compared exactly.
      EXPECT_EQ(o->transform().position(), piece.position);
      // A quaternion and its negative are the same rotation, so the absolute value of the dot
      // product is compared with 1.
      EXPECT_NEAR(std::abs(engine::Quaternion::Dot(o->transform().rotation(), piece.rotation)), 1, 1e-5);
      const auto* eo = o->GetComponent<EquipmentOptions>();
      ASSERT_NE(eo, nullptr);
      // A colour counts only as an index into the machine's own main colours. With three of them,
      // 2 is kept, while 3 or a negative number leaves the saved colour at 0.
      if (piece.colour >= 0 && static_cast<std::size_t>(piece.colour) < eo->main_colors.size()) {
        EXPECT_EQ(eo->saved_color, piece.colour);
        ++painted;
      } else {
        EXPECT_EQ(eo->saved_color, 0);
      }
    }
    EXPECT_EQ(l.Vehicles.size(), vehicles + next_vehicle) << "nothing else is created";
    EXPECT_EQ(l.Implements.size(), implements + next_implement);
    // Without this, a fleet whose colours were all out of range would pass through the other
    // branch unnoticed.
    if (choice == 1 || choice == 2) { EXPECT_GT(painted, 0u) << "a colour set was given"; }
    EXPECT_FALSE(Shown(g, u.choose_tractor_panel));
    EXPECT_TRUE(Shown(g, u.PlayerHeaderPanel));
    // Checked before the next frame: the notice appears with the call itself, and the save
    // finishes during the frames played below.
    EXPECT_TRUE(Shown(g, u.SavingLabel)) << "the choice saves";
    Play(g, 0.3f);
    EXPECT_FALSE(Shown(g, u.SavingLabel));
    EXPECT_TRUE(Shown(g, u.MobileWalkingControls));
    EXPECT_EQ(Saves(g).saves_done(), 1);
    EXPECT_TRUE(TaggedSaveFile::FileExists(kVehiclesFile));
  }
}

TEST(StartingFleetTest, TheSavedFleetLoadsUnderItsOwnNamesAndNoChoiceIsOffered) {
  FleetGame a;
  LoadTheFolder(a);
  Play(a, 0.1f);
  // Goes through the button, so its link to the choice is tested as well as the choice.
  ASSERT_TRUE(engine::UiTree::Of(a.engine).Click("choose_tractor_2"));
  Play(a, 0.3f);
  ASSERT_EQ(Saves(a).saves_done(), 1);
  // Vehicles first, then implements, each in list order; the loaded game is read the same way, so
  // the comparison covers order as well as names.
  std::vector<std::string> saved;
  for (const auto& v : a.level->Vehicles) saved.push_back(PathOf(v));
  for (const auto& i : a.level->Implements) saved.push_back(PathOf(i));
  EXPECT_FALSE(engine::UiTree::Of(a.engine).Click("choose_tractor_0")) << "the panel is gone";

  FleetGame b;
  for (const auto& entry : fs::directory_iterator(a.data.Path()))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), b.data.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
  // The same device: its gift was given (b read its preferences before the copy).
  engine::Preferences::Of(b.engine).SetInt(kGiftSpawnedKey, 1);
  // The copied files and the gift mark must be in place before this call, since the load works
  // from them.
  LoadTheFolder(b);
  Play(b, 0.1f);
  EXPECT_FALSE(Shown(b, Ui(b).widgets.choose_tractor_panel));
  EXPECT_TRUE(Shown(b, Ui(b).widgets.PlayerHeaderPanel));
  std::vector<std::string> loaded;
  for (const auto& v : b.level->Vehicles) loaded.push_back(PathOf(v));
  for (const auto& i : b.level->Implements) loaded.push_back(PathOf(i));
  EXPECT_EQ(loaded, saved);
  // The joined names cannot tell where one list ends and the other begins: an implement loaded as
  // the last vehicle would give the same sequence. The count settles it.
  EXPECT_EQ(b.level->Vehicles.size(), a.level->Vehicles.size());
}

TEST(StartingFleetTest, EveryTemplateTheFleetNamesIsRegisteredUnderThatName) {
  FleetGame g;
  const engine::TemplateRegistry& templates = g.engine.templates();
  for (std::string_view path : StartingFleetTemplates()) {
    SCOPED_TRACE(std::string(path));
    const engine::TemplateInfo* info = templates.Info(path);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, path.starts_with("Vehicles/") ? template_kind::kVehicle : template_kind::kImplement);
    engine::SceneObject* o = g.engine.scene().Instantiate(path, {0, 50, 0}, {});
    ASSERT_NE(o, nullptr);
    // A save keeps the name the machine carries, so that name has to lead back to this same
    // template.
    EXPECT_EQ(PathOf(engine::Ref<engine::SceneObject>(o)), path) << "the equipment files would store another name";
    EXPECT_EQ(o->GetComponent<EquipmentOptions>()->EquipmentName, info->display_name);
    // Every template is created at the same spot, so each is removed before the next one arrives.
    g.engine.scene().Destroy(o);
  }
}

TEST(StartingFleetTest, TheSavingNoticeShowsUntilTheLastOfTwoSavesIsDone) {
  FleetGame g;
  LoadTheFolder(g);
  const engine::Widget* label = Ui(g).widgets.SavingLabel;
  EXPECT_FALSE(Shown(g, label));
  ASSERT_TRUE(g.level->SaveGame());
  Play(g, 0.05f);
  // The first save must still be pending here, or the two would not overlap.
  ASSERT_TRUE(g.level->SaveGame());
  EXPECT_TRUE(Shown(g, label));
  Play(g, 0.08f);  // the first is done, the second still waits
  EXPECT_EQ(Saves(g).saves_done(), 1);
  // One save is finished and one is waiting. A notice that went away with the first finished save
  // would already be hidden.
  EXPECT_TRUE(Shown(g, label));
  Play(g, 0.1f);
  EXPECT_EQ(Saves(g).saves_done(), 2);
  EXPECT_FALSE(Shown(g, label));
}

TEST(StartingFleetTest, SavingInADeerStandStoresItsEntranceAndThePlayerStaysUp) {
  FleetGame g;
  LoadTheFolder(g);
  LevelController& l = *g.level;
  ASSERT_TRUE(l.Player);
  const engine::Vector3 entrance{300, 26, 340}, interior{300, 30, 343};
  // Added before the near stand, so taking the first stand found, without regard to distance,
  // would fail the test.
  AddStand(g, {400, 26, 400}, {400, 30, 403});  // out of reach
  DeerStand& stand = AddStand(g, entrance, interior);
  engine::Transform& player = l.Player->transform();
  // Half a unit from the entrance is within reach; the last test of this file shows that 1.2 units
  // is not.
  player.SetPosition(entrance + engine::Vector3(0.5f, 0, 0));
  ASSERT_TRUE(EnterStand(l));
  EXPECT_FALSE(EnterStand(l)) << "already in one";
  EXPECT_EQ(l.active_deer_stand.get(), &stand);
  EXPECT_TRUE(stand.in_stand);
  EXPECT_EQ(player.position(), interior);

  ASSERT_TRUE(l.SaveGame());
  Play(g, 0.2f);
  ASSERT_EQ(Saves(g).saves_done(), 1);
  EXPECT_EQ(player.position(), interior) << "the save leaves the player in the stand";
  EXPECT_TRUE(stand.in_stand);
  SavedTransform saved{};
  ASSERT_TRUE(TaggedSaveFile::LoadValue(kPlayerPositionFile, saved));
  // The player stands at the interior, at height 30, but the file must hold the entrance, at
  // height 26.
  EXPECT_EQ(saved.local_position, entrance);

  ASSERT_TRUE(ExitStand(l));
  EXPECT_FALSE(ExitStand(l));
  EXPECT_EQ(player.position(), entrance);
  EXPECT_FALSE(stand.in_stand);
  EXPECT_FALSE(l.in_deer_stand);
  // On the ground the save stores where the player stands.
  player.SetPosition({250, 27, 250});
  ASSERT_TRUE(l.SaveGame());
  Play(g, 0.2f);
  ASSERT_TRUE(TaggedSaveFile::LoadValue(kPlayerPositionFile, saved));
  EXPECT_EQ(saved.local_position, engine::Vector3(250, 27, 250));
}

TEST(StartingFleetTest, NoStandWithinReachLeavesThePlayerOnTheGround) {
  FleetGame g;
  LoadTheFolder(g);
  LevelController& l = *g.level;
  AddStand(g, {300, 26, 340}, {300, 30, 343});
  // 1.2 units from the entrance along z, just too far to climb in.
  l.Player->transform().SetPosition({300, 26, 341.2f});
  EXPECT_FALSE(EnterStand(l));
  EXPECT_EQ(l.active_deer_stand.get(), nullptr);
  // A refused entry must not move the player at all, hence the exact comparison.
  EXPECT_EQ(l.Player->transform().position(), engine::Vector3(300, 26, 341.2f));
}

}  // namespace
}  // namespace game::test
