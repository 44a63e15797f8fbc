// The load screens and the starting fleet in a room: the load shows the chat window joining the
// room's channel, and the master's fleet reaches the other player through the network layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/save_routines.h"
#include "ui/load_screens.h"
#include "ui/starting_fleet.h"
#include "vehicles/equipment_options.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

class StartingFleetRoomTest : public RoomTest {
 protected:
  StartingFleetRoomTest() : RoomTest({.interface = true}) {}

  static std::vector<std::string> Equipment(RoomDevice& d) {
    std::vector<std::string> paths;
    for (const char* tag : {kVehicleTag, kImplementTag})
      for (engine::SceneObject* o : d.engine.scene().FindAllWithTag(tag))
        if (const auto* eo = o->GetComponent<EquipmentOptions>()) paths.push_back(eo->EquipmentTag);
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(StartingFleetRoomTest, TheLoadShowsTheChatOnTheRoomsChannel) {
  for (RoomDevice* d : {&a, &b}) {
    BuildLoadScreens(d->tree(), *d->ic);
    auto* routines = d->level->object().AddComponent<SaveRoutines>();
    routines->LC = d->level;
    routines->screens = d->ic;
    routines->StartLoadRoutine();
  }
  Step();
  for (RoomDevice* d : {&a, &b}) {
    EXPECT_TRUE(d->tree().Shown(*d->ic->widgets.chat_panel));
    EXPECT_EQ(d->ic->chat_channel, "ROOM");
    EXPECT_EQ(d->ic->widgets.chat_channel_text->text, "ROOM");
  }
  Step(30);  // the load's half second behind its loading screen
  for (RoomDevice* d : {&a, &b}) {
    EXPECT_TRUE(d->level->game_loaded);
    EXPECT_FALSE(d->tree().Shown(*d->ic->widgets.loading_image));
  }
}

TEST_F(StartingFleetRoomTest, TheMastersFleetIsCreatedOnEveryDevice) {
  a.ic->SelectStartingTractor(0);
  Step(5);
  std::vector<std::string> expected;
  for (const FleetPiece& piece : StartingFleet(0)) expected.emplace_back(piece.path);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Equipment(a), expected);
  EXPECT_EQ(Equipment(b), expected) << "the other player sees the fleet";
  EXPECT_EQ(a.level->Vehicles.size() + a.level->Implements.size(), expected.size());
}

}  // namespace
}  // namespace game::test
