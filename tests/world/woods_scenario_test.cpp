// The woods in the game scene: the chainsaw carried only inside the woods, a tree felled there
// into its log (made through the network layer, on the level's log list of its size, the tree
// hidden), and the log sold at the sawmill drop-off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "vehicles/chainsaw.h"
#include "world/farm_loading_triggers.h"
#include "world/field_tiles.h"
#include "world/game_fixture.h"
#include "world/log_templates.h"
#include "world/templates.h"
#include "world/world_tuning.h"

namespace game::test {
namespace {

using engine::Vector3;

struct WoodsWorld : GameFixture {
  Chainsaw* saw = nullptr;
  engine::Transform* camera = nullptr;

  WoodsWorld() {
    RegisterTemplates(engine);
    saw = level->chainsaw ? level->chainsaw->GetComponent<Chainsaw>() : nullptr;
    camera = level->PlayerCamera ? &level->PlayerCamera->transform() : nullptr;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) engine.Step(1.0f / 30);
  }
  // The first standing tree of woods `woods` whose size gives `size` logs, or null.
  engine::Transform* TreeGiving(int woods, LogSize size, int* index) {
    for (int i = 0;; ++i) {
      engine::Transform* t = level->WoodsTree(woods, i);
      if (!t) return nullptr;
      if (t->object().active_self() && Chainsaw::LogSizeFor(t->local_scale().x) == size) {
        *index = i;
        return t;
      }
    }
  }
  // The walking player moved so that its eyes are at `eye`, facing `facing`.
  void StandAt(const Vector3& eye, const engine::Quaternion& facing) {
    engine::Transform& player = level->Player->transform();
    player.SetPositionAndRotation(player.position() + (eye - camera->position()), facing);
    camera->SetLocalRotation(engine::Quaternion::Identity());
  }
  // The player stands before the trunk, looking at it, and holds the chainsaw button until the cut starts.
  void CutAt(engine::Transform& tree) {
    const float size = tree.local_scale().x;
    // From the north-west: the lattice's neighbours stand 9 m off along the axes.
    const Vector3 side = Vector3(-1, 0, 1).Normalized();
    StandAt(tree.position() + side * (0.6f + 0.3f * size) + Vector3(0, 1.7f, 0),
            engine::Quaternion::LookRotation(side * -1.0f));
    for (int frame = 0; frame < 30 && !saw->cutting_tree; ++frame) {
      if (level->near_tree) level->use_chainsaw = true;
      Run(1.0f / 30);
    }
  }
  std::vector<engine::Ref<engine::Transform>>& LogList(LogSize size) {
    switch (size) {
      case LogSize::small: return level->SmallLogs;
      case LogSize::medium: return level->MediumLogs;
      case LogSize::large: break;
    }
    return level->LargeLogs;
  }
};

TEST(Woods, TheChainsawIsCarriedOnlyInsideTheWoods) {
  WoodsWorld w;
  ASSERT_NE(w.saw, nullptr);
  EXPECT_FALSE(w.level->chainsaw->active_self()) << "at the home spot";
  int index = 0;
  engine::Transform* tree = w.TreeGiving(1, LogSize::medium, &index);
  ASSERT_NE(tree, nullptr);
  w.StandAt(tree->position() + Vector3(2, 1.7f, 2), engine::Quaternion::Identity());
  w.Run(0.2f);
  EXPECT_TRUE(w.level->chainsaw->active_self()) << "in woods 1";
  w.StandAt(tuning::kHomeSpot + Vector3(0, 1.7f, 0), engine::Quaternion::Identity());
  w.Run(0.2f);
  EXPECT_FALSE(w.level->chainsaw->active_self());
  EXPECT_FALSE(w.level->near_tree) << "a saw put away touches no tree";
}

TEST(Woods, AFelledTreeBecomesAListedLogOfItsSizeThatTheSawmillPaysFor) {
  struct Case {
    int woods;
    LogSize size;
    float price;
  };
  for (const Case& c : {Case{1, LogSize::small, 500}, Case{2, LogSize::medium, 750}, Case{2, LogSize::large, 1000}}) {
    SCOPED_TRACE(static_cast<int>(c.size));
    WoodsWorld w;
    int index = -1;
    engine::Transform* tree = w.TreeGiving(c.woods, c.size, &index);
    ASSERT_NE(tree, nullptr);
    w.CutAt(*tree);
    ASSERT_TRUE(w.saw->cutting_tree) << "the saw touched the trunk and the cut began";
    EXPECT_EQ(w.saw->cutting_time, w.saw->CuttingTimeFor(tree->local_scale().x));
    w.Run(w.saw->cutting_time + 0.2f);
    EXPECT_FALSE(w.saw->cutting_tree);
    EXPECT_FALSE(tree->object().active_self()) << "the tree is down";
    EXPECT_EQ(w.level->WoodsTree(c.woods, index), tree) << "and keeps its place among the woods' trees";
    auto& list = w.LogList(c.size);
    ASSERT_EQ(list.size(), 1u);
    engine::Transform* log = list[0].get();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->object().name(), LogTemplateOf(c.size).path);
    EXPECT_GE(log->local_scale().x, Chainsaw::kLogScaleLow);
    EXPECT_LE(log->local_scale().x, Chainsaw::kLogScaleHigh);
    w.Run(2);
    EXPECT_LT(std::abs(log->position().x - tree->position().x), 6) << "it fell where the tree stood";

    const double money = w.level->PlayerMoney;
    log->SetPosition(MapGround(TheFarmMap(), kSawmillDropOff.x, kSawmillDropOff.z) + Vector3(0, 1, 0));
    w.Run(0.5f);
    EXPECT_DOUBLE_EQ(w.level->PlayerMoney, money + c.price);
    EXPECT_TRUE(list.empty() || !list[0]) << "sold: off the list";
  }
}

}  // namespace
}  // namespace game::test
