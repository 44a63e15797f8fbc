// Felled trees in a room: the master makes the log a client felled, once per tree and only near
// it, lists it on every device, and tells every device the tree is down; a tree is hidden for
// everyone only on the master's word.
#include <gtest/gtest.h>

#include "multiplayer/multiplayer_controller.h"
#include "platform/core/log.h"
#include "platform/math/quaternion.h"
#include "world/log_templates.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

using engine::Vector3;

// Woods and trees are built alike on both devices before the first steps, because the calls name a
// tree only by its woods number and its index under the root.
class LogRoomTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    for (RoomDevice* d : {&a, &b}) {
      // Tree 0 stands at (0, 0, 10) and tree 1 at (20, 0, 10); the positions in the cases below
      // are measured against these.
      engine::SceneObject* root = d->engine.scene().CreateObject("WoodsOne");
      for (int i = 0; i < 2; ++i)
        d->engine.scene().CreateObject("Tree", &root->transform())->transform().SetPosition({20.0f * i, 0, 10});
      d->level->WoodsOneLogTreesRoot = root->transform();
      for (const LogTemplate& t : LogTemplates()) d->level->log_templates[static_cast<std::size_t>(t.size)] = std::string(t.path);
    }
    Step(5);
  }
  static MultiplayerController& Mc(RoomDevice& d) { return *d.engine.scene().FindObjectOfType<MultiplayerController>(); }
  static bool Standing(RoomDevice& d, int index) { return d.level->WoodsTree(1, index)->object().active_self(); }
  // Counts only references that are set, so an emptied entry in a list is not taken for a log.
  static int Live(const std::vector<engine::Ref<engine::Transform>>& list) {
    int n = 0;
    for (const auto& r : list) n += r ? 1 : 0;
    return n;
  }
};

TEST_F(LogRoomTest, TheMasterMakesAClientsLogOncePerTreeAndHidesTheTreeEverywhere) {
  // The arguments are log type 1 (medium), woods 1, tree 0, then the place, turn and scale of the
  // log.
  EXPECT_EQ(Mc(b).SpawnLog(1, 1, 0, {0, 4, 10}, engine::Quaternion::Identity(), 1.1f), nullptr)
      << "a client's log is the master's to make";
  Step(10);
  EXPECT_EQ(Live(a.level->MediumLogs), 1);
  EXPECT_EQ(Live(b.level->MediumLogs), 1) << "the networked copy is listed on the client";
  EXPECT_FALSE(Standing(a, 0));
  EXPECT_FALSE(Standing(b, 0));
  EXPECT_TRUE(Standing(a, 1));
  ASSERT_NE(a.level->MediumLogs[0].get(), nullptr);
  EXPECT_FLOAT_EQ(a.level->MediumLogs[0]->local_scale().x, 1.1f);

  struct Case {
    const char* what;
    int log_type, tree;
    Vector3 at;
    float scale;
  };
  // Each row spoils one thing. Tree 1 still stands and (20, 4, 10) is right above it, while (200,
  // 4, 10) is 180 m off.
  const Case refused[] = {
      {"the same tree again", 1, 0, {0, 4, 10}, 1},
      {"a log far from its tree", 0, 1, {200, 4, 10}, 1},
      {"a scale no log has", 0, 1, {20, 4, 10}, 40},
      {"a tree that does not exist", 0, 7, {20, 4, 10}, 1},
      {"a log type that does not exist", 5, 1, {20, 4, 10}, 1},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // A new sink for each case, so the line of an earlier refusal cannot pass for this one.
    engine::log::CaptureSink log;
    Mc(b).SpawnLog(c.log_type, 1, c.tree, c.at, engine::Quaternion::Identity(), c.scale);
    Step(10);
    EXPECT_TRUE(log.Contains("MasterSpawnLog from player")) << "refused with a line naming the sender";
    EXPECT_EQ(Live(a.level->SmallLogs) + Live(a.level->MediumLogs) + Live(a.level->LargeLogs), 1);
    EXPECT_TRUE(Standing(a, 1));
  }
}

TEST_F(LogRoomTest, TheMastersOwnLogIsMadeAtOnceAndOnlyTheMasterHidesTreesForOthers) {
  // Type 2 goes to the large logs. The master gets the object from the call itself, before any
  // step.
  engine::SceneObject* log = Mc(a).SpawnLog(2, 1, 1, {20, 5, 10}, engine::Quaternion::Identity(), 1);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(Live(a.level->LargeLogs), 1);
  Step(10);
  EXPECT_FALSE(Standing(b, 1)) << "the master told the client";
  EXPECT_EQ(Live(b.level->LargeLogs), 1);

  engine::log::CaptureSink capture;
  // Sent past SpawnLog, straight through the client's view, for tree 0, which nobody has felled in
  // this test.
  b.McView().Call(MultiplayerController::kSyncWoodsTreeCall, engine::Target::Others, 1, 0);
  Step(10);
  EXPECT_TRUE(Standing(a, 0)) << "a client's word fells nothing";
  EXPECT_TRUE(capture.Contains("only the master fells trees"));
}

}  // namespace
}  // namespace game::test
