// The level's per-frame rules that reach the machines, in the game scene: the door prompt, the
// washing hose at a hydrant, and equipment that fell through the ground sent to the home lot.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "farm/deer_stand.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "ui/interface_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/fallen_equipment.h"
#include "world/game_fixture.h"
#include "world/templates.h"
#include "world/vehicle_spawn.h"
#include "world/world_tuning.h"

namespace game::test {
namespace {

// Two tractors of the same kind 10 m apart and a walking player that is a bare object with a
// position. The rules tested on it need nothing more of the player.
struct RulesWorld : GameFixture {
  engine::SceneObject* player = nullptr;
  VehicleController* first = nullptr;
  VehicleController* second = nullptr;

  RulesWorld() {
    RegisterTemplates(engine);
    player = engine.scene().CreateObject("Player");
    // The level is pointed at this object, so moving its transform is all a test does to walk the
    // player somewhere.
    level->Player = player;
    VehicleParent* a = SpawnVehicle(engine, "Vehicles/Tractor_Mid_2WD", 320, 300, 0);
    VehicleParent* b = SpawnVehicle(engine, "Vehicles/Tractor_Mid_2WD", 330, 300, 0);
    if (!a || !b) throw std::runtime_error("the tractors were not spawned");
    first = a->GetComponent<VehicleController>();
    second = b->GetComponent<VehicleController>();
    Run(2);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) engine.Step(1.0f / 30);
  }
  // One step runs the level's rules once. Tests that place things close to a limit use it so that
  // little can move between placing and checking.
  void Frame() { engine.Step(1.0f / 30); }
};

TEST(LevelRules, TheDoorOfTheFirstEligibleVehicleWithin1mIsOffered) {
  struct Case {
    const char* what;
    float offset;  // metres east of the second tractor's door
    // Being driven elsewhere hides the door only in a multiplayer game and only when no hired
    // worker is driving. With all three flags set the door is offered again.
    bool multiplayer, driven_elsewhere, hired_worker;
    bool offered;
  };
  const Case cases[] = {
      {"just inside the reach", 0.98f, false, false, false, true},
      {"just beyond it", 1.02f, false, false, false, false},
      {"driven on another device, in single player the flag does not count", 0.5f, false, true, false, true},
      {"driven on another device in a room", 0.5f, true, true, false, false},
      {"driven by a hired worker in a room", 0.5f, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RulesWorld w;
    ASSERT_NE(w.second->door, nullptr);
    // Read after the fixture's two seconds, when the tractor has settled. The player is put at the
    // same height and z, so the offset alone is the distance: 0.98 m is inside the reach and 1.02
    // m outside.
    const engine::Vector3 door = w.second->door->position();
    w.player->transform().SetPosition(door + engine::Vector3(c.offset, 0, 0));
    w.level->playing_multiplayer = c.multiplayer;
    w.second->is_mp_driven = c.driven_elsewhere;
    w.second->hired_worker = c.hired_worker;
    w.Frame();
    // The first tractor stands 10 m away, so when the second is ruled out there is no other door
    // to offer and the result must be null.
    EXPECT_EQ(w.level->nearby_vehicle.get(), c.offered ? w.second : nullptr);
  }
}

TEST(LevelRules, TheHoseIsOfferedAtAHydrantAndPutAwayBeyond20m) {
  struct Case {
    float distance;  // east of the first hydrant
    // A hose that is out widens the offer: without it the limit is below 3 m, with it below 20 m.
    bool hose_out;
    bool offered;
    bool still_out;
  };
  // The two limits differ at exactly 20 m: the offer has ended, but the hose is put away only
  // beyond that, so it is still out at 20 and gone at 20.1. At 25 m a hose that was never out
  // stays that way.
  const Case cases[] = {
      {2.9f, false, true, false}, {3.0f, false, false, false}, {19, true, true, true},
      {20, true, false, true},    {20.1f, true, false, false}, {25, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, hose out " << c.hose_out);
    RulesWorld w;
    engine::SceneObject* hose = w.engine.scene().CreateObject("GardenHose");
    hose->SetActive(c.hose_out);
    w.level->gardenhose = hose;
    w.player->transform().SetPosition(tuning::kFuelHydrants[0] + engine::Vector3(c.distance, 0, 0));
    // A single frame has to settle both the offer and the hose.
    w.Frame();
    EXPECT_EQ(w.level->show_hydrants, c.offered);
    EXPECT_EQ(hose->active_self(), c.still_out);
  }
}

// Two hunting stands 50 m apart, the second with a deer out; the walking player stands where each
// case says.
TEST(LevelRules, AStandsEntranceAndAShotDeerOfferTheirButtons) {
  struct Case {
    const char* what;
    engine::Vector3 player;  // from the first stand's entrance
    // Sitting in a stand suppresses the entrance offer but not the one for a shot deer, as the
    // last row shows with both in range.
    bool in_a_stand, deer_shot;
    float deer_distance;     // of the second stand's deer from the player
    bool next_to_stand, next_to_deer;
  };
  const Case cases[] = {
      {"just inside a stand's reach", {0.99f, 0, 0}, false, false, 30, true, false},
      {"at exactly 1 m", {0, 1, 0}, false, false, 30, false, false},
      {"sitting in a stand", {0.2f, 0, 0}, true, false, 30, false, false},
      {"by a shot deer", {5, 0, 0}, false, true, 1.99f, false, true},
      {"a shot deer at exactly 2 m", {5, 0, 0}, false, true, 2, false, false},
      {"by a deer still living", {5, 0, 0}, false, false, 1, false, false},
      {"in a stand, a shot deer below", {0.2f, 0, 0}, true, true, 1.5f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plain fixture is enough, since no vehicle takes part.
    GameFixture w;
    engine::Scene& scene = w.engine.scene();
    engine::SceneObject* player = scene.CreateObject("Player");
    w.level->Player = player;
    const engine::Vector3 entrance{400, 30, 400};
    DeerStand* stands[2] = {};
    for (int i = 0; i < 2; ++i) {
      engine::SceneObject* o = scene.CreateObject("DeerStand_" + std::to_string(i));
      stands[i] = o->AddComponent<DeerStand>();
      engine::SceneObject* door = scene.CreateObject("Entrance", &o->transform());
      // With 50 m between the entrances the player is near the first at most, so next_to_stand
      // depends on that one alone.
      door->transform().SetPosition(entrance + engine::Vector3(50.0f * static_cast<float>(i), 0, 0));
      stands[i]->entrance = door->transform();
      w.level->deer_stands.emplace_back(stands[i]);
    }
    player->transform().SetPosition(entrance + c.player);
    w.level->in_deer_stand = c.in_a_stand;
    engine::SceneObject* deer = scene.CreateObject("Deer");
    // Placed along z from the player at the same height, so deer_distance is the full distance.
    // 1.99 m counts and exactly 2 m does not.
    deer->transform().SetPosition(player->transform().position() + engine::Vector3(0, 0, c.deer_distance));
    // The deer belongs to the second stand and the first is given none, so the rule must look past
    // a stand without a deer.
    stands[1]->spawned_deer = deer;
    stands[1]->dead_deer = c.deer_shot;
    w.engine.Step(1.0f / 30);
    EXPECT_EQ(w.level->next_to_stand, c.next_to_stand);
    EXPECT_EQ(w.level->next_to_deer, c.next_to_deer);
  }
}

TEST(LevelRules, EquipmentUnderTheGroundGoesToTheFirstFreeHomeLotSpace) {
  RulesWorld w;
  ImplementController* cart = SpawnImplement(w.engine, "Implements/Grain_Cart", 360, 300, 0);
  ASSERT_NE(cart, nullptr);
  w.Run(1);
  auto* ic = w.engine.scene().FindObjectOfType<InterfaceController>();
  // Asked before anything has fallen, so it names the space that the first fallen machine should
  // get.
  engine::Transform* space = ic->FindHomeLotSpace();
  ASSERT_NE(space, nullptr);
  const engine::Vector3 home = space->position() + engine::Vector3(0, FallenEquipment::kLift, 0);

  // With no space free it stays where it fell and is tried again every frame.
  engine::Ref<engine::Transform> lot = w.level->homeLotSpaces;
  // An object without children stands in for the lot, which leaves no space to find. The real lot
  // is kept and put back afterwards.
  w.level->homeLotSpaces = w.engine.scene().CreateObject("NoSpaces")->transform();
  w.first->transform().SetPosition({400, -5, 400});
  w.Frame();
  EXPECT_LT(w.first->transform().position().y, 0) << "no space: it stays";
  w.level->homeLotSpaces = lot;
  // Set again because the machine was free to move during the frame before, so this fall starts
  // from a known place.
  w.first->transform().SetPosition({400, -5, 400});
  w.Frame();
  EXPECT_EQ(w.first->transform().position(), home);
  EXPECT_EQ(w.first->transform().rotation(), space->rotation());
  if (auto* body = w.first->GetComponent<engine::RigidBody>()) {
    // The speed of the fall must be gone, or the machine would carry it on into the lot.
    EXPECT_EQ(body->velocity(), engine::Vector3::Zero());
  }

  // The implement falls next; the tractor now takes the first space, so it goes to the next one.
  cart->transform().SetPosition({500, -2, 500});
  w.Frame();
  // With two spaces taken there must still be a third to offer.
  engine::Transform* next = ic->FindHomeLotSpace();
  ASSERT_NE(next, nullptr);
  // Index 1 is the second space, the first being held by the tractor. Only x is compared, to
  // within a millimetre.
  EXPECT_NEAR(cart->transform().position().x, w.level->homeLotSpaces->children()[1]->position().x, 1e-3);
  EXPECT_GT(cart->transform().position().y, 0);
  w.Run(2);
  // Two more seconds of physics show that the tractor rests on the lot and does not sink through
  // it again.
  EXPECT_GT(w.first->transform().position().y, 20) << "it stands on the lot";
}

TEST(LevelRules, OnlyTheLowEdgesAndTheGroundCountAsFallen) {
  RulesWorld w;
  auto* rule = w.level->GetComponent<FallenEquipment>();
  ASSERT_NE(rule, nullptr);
  engine::SceneObject* thing = w.engine.scene().CreateObject("Thing");
  struct Case {
    engine::Vector3 at;
    bool fallen;
  };
  // Each fallen case has just one coordinate below zero, so the x, z and height limits are tried
  // separately. An x or z of 1100 does not count as fallen.
  for (const Case& c : {Case{{1100, 30, 500}, false}, Case{{500, 30, 1100}, false}, Case{{500, 30, 500}, false},
                        Case{{-0.5f, 30, 500}, true}, Case{{500, 30, -1}, true}, Case{{500, -0.1f, 500}, true}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
    thing->transform().SetPosition(c.at);
    // Asks the rule directly and runs no frame, so the object is judged exactly where it was put
    // and is not moved to the lot.
    EXPECT_EQ(rule->ReturnIfFallen(*thing), c.fallen);
  }
}

}  // namespace
}  // namespace game::test
