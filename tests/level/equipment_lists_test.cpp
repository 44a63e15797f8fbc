// The level controller's Vehicles and Implements: the scene's tagged machines at start-up, and the
// copies the network layer makes of machines another player put in the world.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/level_controller.h"
#include "level/level_fixture.h"
#include "level/network_spawn_listing.h"
#include "platform/core/log.h"
#include "platform/net/scene_fixture.h"
#include "support/temp_data_folder.h"

namespace game::test {
namespace {

std::vector<engine::SceneObject*> Listed(const std::vector<engine::Ref<engine::SceneObject>>& list) {
  std::vector<engine::SceneObject*> out;
  for (const auto& ref : list) out.push_back(ref.get());
  return out;
}

TEST(EquipmentListsTest, StartUpListsTheScenesVehiclesThenItsImplementsInSceneOrder) {
  LevelFixture f;
  engine::Scene& scene = f.engine.scene();
  std::vector<engine::SceneObject*> vehicles, implements;
  for (const char* name : {"Tractor", "Plow", "Truck", "Trailer", "Bale"}) {
    engine::SceneObject* o = scene.CreateObject(name);
    const std::string n = name;
    if (n == "Tractor" || n == "Truck") o->SetTag(kVehicleTag), vehicles.push_back(o);
    if (n == "Plow" || n == "Trailer") o->SetTag(kImplementTag), implements.push_back(o);
  }
  f.Step();
  EXPECT_EQ(Listed(f.level->Vehicles), vehicles);
  EXPECT_EQ(Listed(f.level->Implements), implements);

  // A machine bought or spawned later is added once, however often it is handed in.
  engine::SceneObject* bought = scene.CreateObject("Combine");
  f.level->AddVehicle(*bought);
  f.level->AddVehicle(*vehicles[0]);
  f.level->AddVehicle(*bought);
  vehicles.push_back(bought);
  EXPECT_EQ(Listed(f.level->Vehicles), vehicles);
}

// A machine one player puts in the world: the other device's copy lists itself there, the master's
// own (listed by whatever bought it) does not.
TEST(EquipmentListsTest, ACopyMadeByTheNetworkLayerListsItselfOffTheMaster) {
  engine::log::CaptureSink log;
  engine::testing::Game game;
  game.Room(2);  // A is the master client
  std::vector<std::unique_ptr<test_support::TempDataFolder>> folders;
  std::vector<LevelController*> levels;
  for (std::size_t i = 0; i < 2; ++i) {
    engine::Engine& e = game[i].engine;
    folders.push_back(std::make_unique<test_support::TempDataFolder>());
    e.SetDataFolder(folders.back()->Path());
    engine::SceneObject* lc = e.scene().CreateObject("LevelController");
    lc->SetTag(kLevelControllerTag);
    levels.push_back(lc->AddComponent<LevelController>());
    for (const auto kind : {NetworkSpawnListing::Kind::vehicle, NetworkSpawnListing::Kind::implement})
      e.templates().Register(kind == NetworkSpawnListing::Kind::vehicle ? "Vehicles/Listed" : "Implements/Listed",
                             [kind](engine::Scene& s) {
                               engine::SceneObject* o = s.CreateObject("Listed");
                               o->SetTag(kind == NetworkSpawnListing::Kind::vehicle ? kVehicleTag : kImplementTag);
                               o->AddComponent<engine::NetworkView>();
                               o->AddComponent<NetworkSpawnListing>()->kind = kind;
                               return o;
                             });
  }
  game.Step();
  ASSERT_TRUE(game[0].client().IsMasterClient());
  ASSERT_NE(game[0].net->Instantiate("Vehicles/Listed", {}, {}), nullptr);
  ASSERT_NE(game[1].net->Instantiate("Implements/Listed", {}, {}), nullptr);
  game.Step(5);

  EXPECT_TRUE(levels[0]->Vehicles.empty()) << "the master lists what it makes itself";
  EXPECT_TRUE(levels[0]->Implements.empty());
  ASSERT_EQ(levels[1]->Vehicles.size(), 1u);
  EXPECT_EQ(levels[1]->Vehicles[0]->name(), "Listed");
  // Its own implement is listed on the client too (the purchase would list it, once).
  EXPECT_EQ(levels[1]->Implements.size(), 1u);
  EXPECT_EQ(log.Count("Spawned Vehicle"), 1);
  EXPECT_EQ(log.Count("Spawned Implement"), 1);
}

}  // namespace
}  // namespace game::test
