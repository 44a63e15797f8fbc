// The chainsaw on a small scene: a woods root with trees of chosen sizes, the saw held before a
// camera standing at a trunk, and a host that records the logs asked of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/chainsaw.h"
#include "vehicles/chainsaw_host.h"

namespace game::test {
namespace {

using engine::Vector3;

// One record per SpawnLog call, with the rotation left out because no test looks at it.
struct SpawnedLog {
  LogSize size;
  int woods, index;
  Vector3 position;
  float scale;
};

// Being a Component as well as a ChainsawHost lets this host sit on the level object. The saw's
// requests and answers pass through plain public fields, so a test can read what the saw reported
// or set a state by hand.
class RecordingHost final : public engine::Component, public ChainsawHost {
 public:
  // Only the saw changes near, through set_near_tree. A test sets use to ask for a cut, and the
  // saw clears it again when no tree is touched.
  bool near = false, use = false;
  // SawScene fills in the camera and both woods roots but leaves player_ref unset.
  engine::Ref<engine::Transform> player_ref, camera_ref, woods_one, woods_two;
  std::vector<SpawnedLog> logs;

  bool near_tree() const override { return near; }
  void set_near_tree(bool touching) override { near = touching; }
  bool use_chainsaw() const override { return use; }
  void set_use_chainsaw(bool on) override { use = on; }
  engine::Transform* player() const override { return player_ref.get(); }
  engine::Transform* player_camera() const override { return camera_ref.get(); }
  // Only a direct child of a woods root belongs to that woods; anything else gives 0. The parent
  // is tested for null first, because a tree without a parent would otherwise equal a root
  // reference that is null.
  int WoodsOf(const engine::Transform& tree) const override {
    if (tree.parent() && tree.parent() == woods_one.get()) return 1;
    if (tree.parent() && tree.parent() == woods_two.get()) return 2;
    return 0;
  }
  // Nothing is created: the request is noted and null returned, so the tests see what the saw
  // asked for and not a log in the scene.
  engine::SceneObject* SpawnLog(LogSize size, int woods, int tree_index, const Vector3& position,
                                const engine::Quaternion&, float scale) override {
    logs.push_back({size, woods, tree_index, position, scale});
    return nullptr;
  }
};

// Trees 10 m apart along x in woods 2 (the last one elsewhere, not fellable), the camera 0.7 m
// south of the first trunk looking at it, the saw before it.
struct SawScene {
  // The engine is declared first and so destroyed last. The pointers below refer to objects in its
  // scene and own nothing.
  engine::Engine engine;
  RecordingHost* host = nullptr;
  Chainsaw* saw = nullptr;
  engine::SceneObject* camera = nullptr;
  std::vector<engine::SceneObject*> trees;

  // Builds one tree per entry of sizes, which must not be empty because the constructor goes on to
  // stand at tree 0. The closing five frames let the saw notice the trunk, so a test starts with
  // near already set.
  explicit SawScene(const std::vector<float>& sizes) {
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* level = scene.CreateObject("LevelController");
      level->SetTag("LevelController");
      host = level->AddComponent<RecordingHost>();
      engine::SceneObject* other = scene.CreateObject("OtherRoot");
      host->woods_one = other->transform();
      engine::SceneObject* root = scene.CreateObject("WoodsTwo");
      host->woods_two = root->transform();
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        engine::SceneObject* tree = scene.CreateObject("Tree", &root->transform());
        tree->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
        tree->transform().SetLocalScale({sizes[i], sizes[i], sizes[i]});
        // The collider sits on a child, so the saw has to get from the trunk it touches to the
        // tree above it. The trunk takes the tree's scale: at size 0.9 its radius is 0.27 m.
        auto* trunk = scene.CreateObject("Trunk", &tree->transform())->AddComponent<engine::CapsuleCollider>();
        trunk->SetRadius(0.3f);
        trunk->SetHeight(3);
        trunk->SetCenter({0, 1.5f, 0});
        trees.push_back(tree);
      }
      camera = scene.CreateObject("Camera");
      host->camera_ref = camera->transform();
      engine::SceneObject* s = scene.CreateObject("Chainsaw", &camera->transform());
      // With the camera at (0, 1.7, -0.7) the saw lies at (0.1, 1.3, -0.4). Its 1 m volume,
      // centred 0.5 m ahead, then covers z from -0.4 to 0.6 and passes through the trunk at z = 0.
      s->transform().SetLocalPosition({0.1f, -0.4f, 0.3f});
      s->AddComponent<engine::RigidBody>()->SetKinematic(true);
      auto* volume = s->AddComponent<engine::BoxCollider>();
      volume->SetCenter({0, 0, 0.5f});
      volume->SetSize({0.12f, 0.2f, 1.0f});
      volume->SetTrigger(true);
      saw = s->AddComponent<Chainsaw>();
    });
    StandAt(0);
    Run(0.1f);
  }
  // Moves only the camera, with the saw as its child. Frames must run afterwards before near
  // reflects the new place.
  void StandAt(std::size_t tree) {
    const Vector3 at = trees[tree]->transform().position();
    camera->transform().SetPositionAndRotation(at + Vector3(0, 1.7f, -0.7f), engine::Quaternion::Identity());
  }
  void Run(float seconds) {
    // Adding a half rounds to the nearest frame instead of cutting off: 0.1 s gives 5 frames, and
    // 0.05 s gives 2.5 + 0.5 = 3.
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) engine.Step(0.02f);
  }
  // The player presses the button: it takes only while the saw touches a tree.
  void Press() {
    // Does nothing when no tree is touched. Tests that need a request without a tree therefore set
    // host->use directly.
    if (host->near) host->use = true;
  }
};

TEST(Chainsaw, TreeSizesChooseTheCutTimeAndTheLog) {
  struct Case {
    float size;
    float seconds;
    LogSize log;
  };
  Chainsaw saw;
  // Three different times, so the value returned shows which of them was chosen.
  saw.cutting_time_small = 2, saw.cutting_time_medium = 3, saw.cutting_time_large = 4;
  // The time and the log change at different sizes. Sizes 0.6 and 0.8 already take the medium time
  // but still give a small log; 0.9 gives a medium one. The time is still short at exactly 0.5,
  // while 1.0 is already large in both.
  const Case cases[] = {
      {0.45f, 2, LogSize::small}, {0.5f, 2, LogSize::small},  {0.6f, 3, LogSize::small}, {0.8f, 3, LogSize::small},
      {0.9f, 3, LogSize::medium}, {0.99f, 3, LogSize::medium}, {1.0f, 4, LogSize::large}, {1.25f, 4, LogSize::large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(saw.CuttingTimeFor(c.size), c.seconds);
    EXPECT_EQ(Chainsaw::LogSizeFor(c.size), c.log);
  }
}

TEST(Chainsaw, FellsTheTouchedTreeIntoItsLogOnceTheCutTimeIsOver) {
  // Two trees of equal size, so only the touch can decide which one falls.
  SawScene s({0.9f, 0.9f});
  ASSERT_TRUE(s.host->near) << "the saw touches the trunk before it";
  EXPECT_FALSE(s.saw->cutting_tree) << "nothing is cut before the button";
  s.Press();
  s.Run(0.1f);
  ASSERT_TRUE(s.saw->cutting_tree);
  EXPECT_EQ(s.saw->cutting_time, s.saw->cutting_time_medium);

  // The player cannot walk away: each frame puts the camera back before the trunk.
  s.camera->transform().SetPosition({50, 1.7f, 50});
  s.Run(0.1f);
  // The camera's place before the trunk is 0.7 m from its axis, so 1 m leaves some slack, while
  // (50, 50) would be about 70 m off.
  const Vector3 eye = s.camera->transform().position();
  EXPECT_LT(std::hypot(eye.x, eye.z), 1.0f) << "pinned at the trunk, not at (50, 50)";
  EXPECT_TRUE(s.trees[0]->active_self());
  EXPECT_TRUE(s.host->logs.empty());

  // About 0.2 s have passed since the press, so another full cutting time is sure to go beyond the
  // end of the cut.
  s.Run(s.saw->cutting_time_medium);
  EXPECT_FALSE(s.saw->cutting_tree);
  EXPECT_FALSE(s.trees[0]->active_self()) << "the felled tree is hidden";
  EXPECT_TRUE(s.trees[1]->active_self());
  ASSERT_EQ(s.host->logs.size(), 1u);
  const SpawnedLog& log = s.host->logs[0];
  EXPECT_EQ(log.size, LogSize::medium);
  EXPECT_EQ(log.woods, 2);
  EXPECT_EQ(log.index, 0);
  // The scale is held only to its range; the expected height is then worked out from the scale
  // actually recorded, with lift entry 1 for the medium log.
  EXPECT_GE(log.scale, Chainsaw::kLogScaleLow);
  EXPECT_LE(log.scale, Chainsaw::kLogScaleHigh);
  EXPECT_NEAR(log.position.y, Chainsaw::kLogLift[1] * log.scale, 1e-4f) << "raised by its lift times its scale";
  EXPECT_NEAR(log.position.x, 0, 1e-4f);
}

TEST(Chainsaw, TheRequestLapsesOnceTheSawTouchesNoTreeAndAHiddenTreeCountsInTheIndex) {
  SawScene s({0.5f, 1.1f});
  s.camera->transform().SetPosition({5, 1.7f, 5});  // between the trees, touching neither
  s.Run(0.1f);
  EXPECT_FALSE(s.host->near);
  s.host->use = true;  // a press that no tree allows
  s.Run(0.05f);
  EXPECT_FALSE(s.host->use) << "the request lapses";
  EXPECT_FALSE(s.saw->cutting_tree);

  s.trees[0]->SetActive(false);  // felled before
  s.StandAt(1);
  s.Run(0.1f);
  s.Press();
  // Size 1.1 takes the large time; the extra 0.2 s leaves room for the cut to begin after the
  // press.
  s.Run(s.saw->cutting_time_large + 0.2f);
  ASSERT_EQ(s.host->logs.size(), 1u);
  EXPECT_EQ(s.host->logs[0].size, LogSize::large);
  EXPECT_EQ(s.host->logs[0].index, 1) << "its place among the root's children, the hidden one counted";
}

TEST(Chainsaw, SawdustAndTheRunClipLastFrameByFrameFromTheCutsStartToTheFelling) {
  SawScene s({0.9f});
  EXPECT_EQ(s.saw->engine_clip, Chainsaw::kIdleClip);
  EXPECT_TRUE(s.saw->engine_sound_playing) << "carried, the saw idles";
  EXPECT_FALSE(s.saw->sawdust_playing);

  // One entry per frame while the clip stays the same: idle, then run through the cut, then idle.
  struct Stretch {
    std::string_view clip;
    int frames;
  };
  std::vector<Stretch> stretches;
  int felled_frame = -1;
  // 250 frames are 5 s, which must outlast the five idle frames and the whole cut, or the closing
  // idle stretch would be missing.
  for (int frame = 0; frame < 50 * 5; ++frame) {
    if (frame == 5) s.Press();
    s.engine.Step(0.02f);
    if (felled_frame < 0 && !s.trees[0]->active_self()) felled_frame = frame;
    EXPECT_EQ(s.saw->sawdust_playing, s.saw->engine_clip == Chainsaw::kRunClip) << "frame " << frame;
    if (stretches.empty() || stretches.back().clip != s.saw->engine_clip) stretches.push_back({s.saw->engine_clip, 0});
    ++stretches.back().frames;
  }
  ASSERT_EQ(stretches.size(), 3u);
  EXPECT_EQ(stretches[0].clip, Chainsaw::kIdleClip);
  EXPECT_EQ(stretches[1].clip, Chainsaw::kRunClip);
  EXPECT_EQ(stretches[2].clip, Chainsaw::kIdleClip);
  ASSERT_GE(felled_frame, 0);
  // Frames count from 0, hence the minus one: 5 idle and 100 running frames would put the last
  // running frame at 104, which must be the one that hides the tree.
  EXPECT_EQ(stretches[0].frames + stretches[1].frames - 1, felled_frame) << "the felling frame still runs";
  // The tolerance is one and a half frames, since a cut can only end on a whole frame.
  EXPECT_NEAR(stretches[1].frames * 0.02f, s.saw->cutting_time_medium, 0.03f);

  s.saw->object().SetActive(false);
  EXPECT_FALSE(s.saw->engine_sound_playing) << "put away, the saw is silent";
  EXPECT_FALSE(s.saw->sawdust_playing);
}

TEST(Chainsaw, TreesOutsideTheWoodsAreNotCut) {
  SawScene s({0.9f});
  // The trunk stays within the saw's reach. near goes false because WoodsOf now answers 0, not
  // because of distance.
  s.trees[0]->transform().SetParent(nullptr);  // no longer a tree of either woods
  s.Run(0.1f);
  EXPECT_FALSE(s.host->near);
  s.host->use = true;
  s.Run(0.5f);
  EXPECT_FALSE(s.saw->cutting_tree);
  EXPECT_TRUE(s.host->logs.empty());
}

}  // namespace
}  // namespace game::test
