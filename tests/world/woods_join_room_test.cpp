// A player who joins a room later is sent the woods by the master: the trees felled before they
// joined, on the master's device or in the save the master loaded, are hidden on theirs too; a
// message that does not fit this device's woods, or that is not the master's, changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "multiplayer/multiplayer_controller.h"
#include "platform/core/log.h"
#include "save/bale_log_files.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

using Flags = std::vector<bool>;

class WoodsJoinTest : public RoomTest {
 protected:
  // Only the master is in the room at first; b joins when a test says.
  void SetUp() override {
    for (RoomDevice* d : {&a, &b}) AddWoods(*d);
    JoinOneRoom({a.net}, [this] { Step(); });
    ASSERT_TRUE(a.net->client().IsMasterClient());
  }
  // Three trees in woods 1 and two in woods 2, the same on every device.
  static void AddWoods(RoomDevice& d) {
    engine::Scene& scene = d.engine.scene();
    const int counts[] = {3, 2};
    for (int w = 0; w < 2; ++w) {
      engine::SceneObject* root = scene.CreateObject(w == 0 ? "WoodsOne" : "WoodsTwo");
      for (int i = 0; i < counts[w]; ++i)
        scene.CreateObject("Tree", &root->transform())->transform().SetPosition({10.0f * i, 0, 40.0f * w});
      (w == 0 ? d.level->WoodsOneLogTreesRoot : d.level->WoodsTwoLogTreesRoot) = root->transform();
    }
  }
  void JoinB() {
    JoinOneRoom({b.net}, [this] { Step(); });
    ASSERT_TRUE(b.net->client().InRoom());
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 50 + 0.5)); }
  static Flags Standing(const RoomDevice& d, int woods) {
    Flags flags;
    for (int i = 0; d.level->WoodsTree(woods, i); ++i) flags.push_back(d.level->WoodsTree(woods, i)->object().active_self());
    return flags;
  }
  static void Fell(RoomDevice& d, int woods, int index, bool felled = true) {
    d.level->WoodsTree(woods, index)->object().SetActive(!felled);
  }
  static void StandAll(RoomDevice& d) {
    for (int w = 1; w <= 2; ++w)
      for (int i = 0; d.level->WoodsTree(w, i); ++i) Fell(d, w, i, false);
  }
};

TEST_F(WoodsJoinTest, TreesFelledBeforeAPlayerJoinsOrLoadedFromTheSaveAreHiddenOnTheirDeviceToo) {
  // The saved game has tree 0 of woods 2 felled; the master loads it, then fells tree 1 of woods 1.
  Fell(a, 2, 0);
  SaveWoods(*a.level);
  StandAll(a);
  LoadWoods(*a.level);
  ASSERT_EQ(Standing(a, 2), (Flags{false, true})) << "the load hides the saved felled tree";
  Fell(a, 1, 1);

  JoinB();
  StepSeconds(MultiplayerController::kJoinSyncDelay - 0.5);
  EXPECT_EQ(Standing(b, 1), (Flags{true, true, true})) << "the master waits before it sends the woods";
  StepSeconds(1);
  EXPECT_EQ(Standing(b, 1), (Flags{true, false, true}));
  EXPECT_EQ(Standing(b, 2), (Flags{false, true}));
  EXPECT_EQ(Standing(a, 1), (Flags{true, false, true})) << "the master's woods stay as they were";
}

TEST_F(WoodsJoinTest, AMessageThatDoesNotFitTheWoodsOrIsNotTheMastersChangesNothing) {
  JoinB();
  StepSeconds(MultiplayerController::kJoinSyncDelay + 0.5);
  ASSERT_EQ(Standing(b, 1), (Flags{true, true, true}));

  struct Case {
    const char* what;
    engine::NetArgs args;
    Flags woods_one, woods_two;  // b's trees afterwards
  };
  const Case cases[] = {
      {"a flag for a tree beyond woods 1's trees", {Flags{false, false, false, false}, Flags{false, true}},
       {true, true, true}, {false, true}},
      {"fewer flags than woods 2 has trees", {Flags{true, false, true}, Flags{false}}, {true, false, true},
       {true, true}},
      {"one woods only", {Flags{false, false, false}}, {true, true, true}, {true, true}},
      {"three woods", {Flags{false, false, false}, Flags{false, false}, Flags{false}}, {true, true, true}, {true, true}},
      {"tree numbers in place of flags", {std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{0}},
       {true, true, true}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandAll(b);
    engine::log::CaptureSink log;
    ASSERT_TRUE(a.McView().Rpc(MultiplayerController::kSyncWoodsCall, engine::Target::Player, c.args,
                               b.net->client().LocalActor()));
    Step(5);
    EXPECT_TRUE(log.Contains("SyncWoods")) << "logged";
    EXPECT_EQ(Standing(b, 1), c.woods_one);
    EXPECT_EQ(Standing(b, 2), c.woods_two);
  }

  engine::log::CaptureSink log;
  ASSERT_TRUE(b.McView().CallPlayer(MultiplayerController::kSyncWoodsCall, a.net->client().LocalActor(),
                                    Flags{false, false, false}, Flags{false, false}));
  Step(5);
  EXPECT_TRUE(log.Contains("only the master sends the woods"));
  EXPECT_EQ(Standing(a, 1), (Flags{true, true, true})) << "another player's word hides nothing";
  EXPECT_EQ(Standing(a, 2), (Flags{true, true}));
}

}  // namespace
}  // namespace game::test
