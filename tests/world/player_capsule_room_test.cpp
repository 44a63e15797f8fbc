// Each player's marker in a room: made by its player's device through the network layer, seen on
// the other device with its player's name over it and following that player, hidden on its own
// device, and gone from the room when its player leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/multiplayer_controller.h"
#include "platform/render/mesh_renderer.h"
#include "ui/text_mesh_lookat.h"
#include "world/player_parts.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

class PlayerCapsuleRoomTest : public RoomTest {
 protected:
  PlayerCapsuleRoomTest() : RoomTest({.interface = true}) {}
  void SetUp() override {
    a.net->client().SetPlayerName("Anna");
    b.net->client().SetPlayerName("Ben");
    RoomTest::SetUp();
    if (HasFatalFailure()) return;
    for (RoomDevice* d : {&a, &b}) AddPlayer(d->engine.scene(), *d->level, *d->ic);
    Step(5);
  }
  static MultiplayerController& Mc(RoomDevice& d) {
    return *d.engine.scene().FindObjectOfType<MultiplayerController>();
  }
  // The markers on `d`, whoever made them.
  static std::vector<engine::SceneObject*> Capsules(RoomDevice& d) {
    std::vector<engine::SceneObject*> out;
    for (TextMeshLookat* tag : d.engine.scene().FindObjectsOfType<TextMeshLookat>(true))
      if (tag->object().name() == MultiplayerController::kPlayerCapsuleTemplate) out.push_back(&tag->object());
    return out;
  }
  // The copy on `d` of the marker `owner` made; null when there is none.
  static engine::SceneObject* CapsuleOf(RoomDevice& d, const RoomDevice& owner) {
    for (engine::SceneObject* c : Capsules(d))
      if (c->GetComponent<engine::NetworkView>()->Owner() == owner.net->client().LocalActor()) return c;
    return nullptr;
  }
};

TEST_F(PlayerCapsuleRoomTest, EachDeviceShowsTheOtherPlayersMarkerWithTheirName) {
  struct Case {
    RoomDevice* device;
    RoomDevice* owner;
    const char* name;
    bool shown;  // its model and its name tag
  };
  const Case cases[] = {{&b, &a, "Anna", true}, {&a, &b, "Ben", true}, {&a, &a, "Anna", false}, {&b, &b, "Ben", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device == &a ? "on a, " : "on b, ") + c.name + "'s marker");
    EXPECT_EQ(Capsules(*c.device).size(), 2u) << "one per player";
    engine::SceneObject* capsule = CapsuleOf(*c.device, *c.owner);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->GetComponent<TextMeshLookat>()->name, c.name);
    EXPECT_EQ(capsule->GetComponent<engine::MeshRenderer>()->enabled(), c.shown);
    ASSERT_GT(capsule->transform().child_count(), 0);
    EXPECT_EQ(capsule->transform().children().front()->object().active_self(), c.shown) << "the name tag";
    if (c.device == c.owner) {
      EXPECT_EQ(Mc(*c.device).PlayerCapsule.get(), capsule) << "held as its own";
    }
  }
}

TEST_F(PlayerCapsuleRoomTest, TheMarkerFollowsItsPlayerAndGoesWhenThePlayerLeaves) {
  engine::SceneObject* anna = a.level->Player.get();
  ASSERT_NE(anna, nullptr);
  const engine::Vector3 spots[] = {{40, 1, 25}, {-12, 1, 60}};
  for (const engine::Vector3& spot : spots) {
    anna->transform().SetPosition(spot);
    Step(50);
    const engine::Vector3 at = anna->transform().position();
    engine::SceneObject* seen = CapsuleOf(b, a);
    ASSERT_NE(seen, nullptr);
    EXPECT_LT(engine::Vector3::Distance(Mc(a).PlayerCapsule->transform().position(), at), 1e-4f) << "on its own device";
    EXPECT_LT(engine::Vector3::Distance(seen->transform().position(), at), 0.05f) << "on the other device";
  }
  const int view = ViewOf(CapsuleOf(b, a));
  a.net->client().LeaveRoom();
  Step(10);
  EXPECT_FALSE(b.Has(view));
  EXPECT_EQ(CapsuleOf(b, a), nullptr);
  EXPECT_EQ(Capsules(b).size(), 1u) << "Ben's own stays";
}

TEST(PlayerCapsule, SinglePlayerMakesNone) {
  // The offline room is no room of players: nobody to be seen by.
  engine::LocalHub hub;
  test_support::TempDataFolder data;
  RoomDevice solo(hub, data);
  solo.level->playing_multiplayer = false;
  solo.net->client().SetOfflineMode(true);
  solo.net->client().CreateRoom("Offline");
  for (int i = 0; i < 10; ++i) solo.engine.Step(0.02f);
  ASSERT_TRUE(solo.net->client().InRoom());
  EXPECT_EQ(solo.engine.scene().FindObjectOfType<MultiplayerController>()->PlayerCapsule.get(), nullptr);
  EXPECT_TRUE(solo.engine.scene().FindObjectsOfType<TextMeshLookat>(true).empty());
}

}  // namespace
}  // namespace game::test
