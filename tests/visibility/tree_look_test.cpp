#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/random/random.h"
#include "visibility/tree_look.h"
#include "visibility_fixture.h"

namespace game::test {
namespace {

class TreeGroups : public VisibilityFixture {
 protected:
  // A piece at the origin with one group, its volume 0..100 on x and z (-10..10 on y), and trees
  // at (20, 0, 20) and (60, 0, 80). Group and volume stand apart from the piece, so that moving
  // the piece moves only its 256 m square.
  void SetUp() override {
    VisibilityFixture::SetUp();
    piece = scene().CreateObject("Woods");
    look = piece->AddComponent<TreeLook>();
    look->rotate_start_distance = 5;
    group = scene().CreateObject("Group");
    for (const engine::Vector3 at : {engine::Vector3(20, 0, 20), engine::Vector3(60, 0, 80)}) {
      engine::SceneObject* tree = scene().CreateObject("Tree", &group->transform());
      tree->transform().SetPosition(at);
      trees.push_back(&tree->transform());
    }
    engine::SceneObject* volume = scene().CreateObject("Volume");
    volume->transform().SetPosition({50, 0, 50});
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize({100, 20, 100});
    box->SetTrigger(true);
    look->tree_children.emplace_back(group);
    look->col.emplace_back(box);
  }
  // Whether the tree's forward points level at the camera.
  bool FacesCamera(const engine::Transform& tree) const {
    const engine::Vector3 eye = camera->position();
    engine::Vector3 to = engine::Vector3(eye.x, tree.position().y, eye.z) - tree.position();
    to = to / to.Magnitude();
    return engine::Vector3::Dot(tree.forward(), to) > 0.9999f;
  }

  TreeLook* look = nullptr;
  engine::SceneObject* piece = nullptr;
  engine::SceneObject* group = nullptr;
  std::vector<engine::Transform*> trees;
};

TEST_F(TreeGroups, AGroupShowsOnlyWhileTheCameraIsInItsVolume) {
  // Beside the group with the collider, one whose volume is the same box given alone (its collider
  // entry empty), and one with neither: an empty box, which holds not even the origin.
  engine::SceneObject* boxed = scene().CreateObject("Boxed");
  engine::SceneObject* bare = scene().CreateObject("Bare");
  look->tree_children.emplace_back(boxed);
  look->tree_children.emplace_back(bare);
  look->col.resize(3);
  look->volume_bounds = {engine::Bounds(), engine::Bounds({50, 0, 50}, {100, 20, 100})};
  struct Case {
    engine::Vector3 camera;
    bool active;
  } cases[] = {{{50, 2, 50}, true}, {{100, 2, 50}, true}, {{100.1f, 2, 50}, false}, {{50, 10, 0}, true},
               {{50, 10.1f, 0}, false}, {{-1, 0, -1}, false}, {{0, 0, 0}, true}};
  for (const Case& c : cases) {
    camera->transform().SetPosition(c.camera);
    Frames(1);
    SCOPED_TRACE(testing::Message() << c.camera.x << " " << c.camera.y << " " << c.camera.z);
    EXPECT_EQ(group->active_self(), c.active);
    EXPECT_EQ(boxed->active_self(), c.active);
    EXPECT_FALSE(bare->active_self());
  }
}

TEST_F(TreeGroups, TreesTurnToFaceTheCameraExceptTheNearOnes) {
  camera->transform().SetPosition({30, 3, 60});
  Frames(2, 0.3f);  // past any start timer (a frame counts at most a third of a second)
  EXPECT_TRUE(FacesCamera(*trees[0]));
  EXPECT_TRUE(FacesCamera(*trees[1]));
  EXPECT_NEAR(trees[0]->forward().y, 0, 1e-5f) << "turned about the vertical only";

  // A tree within rotate_start_distance keeps its heading.
  camera->transform().SetPosition({62, 1, 82});
  const engine::Quaternion before = trees[1]->rotation();
  Frames(2, 0.3f);
  EXPECT_EQ(trees[1]->rotation(), before);
  EXPECT_TRUE(FacesCamera(*trees[0]));
}

TEST_F(TreeGroups, StartTimersTakeNoDrawFromTheGamesRandomSource) {
  // Scenery added to a game must not move the game's own sequence on (and so its play).
  const engine::Random::State before = engine.random().state();
  camera->transform().SetPosition({50, 2, 50});
  Frames(1);
  ASSERT_EQ(look->update_timer.size(), 1u);
  EXPECT_GE(look->update_timer[0], 0);
  EXPECT_LE(look->update_timer[0], TreeLook::kFarPeriod + kFrame);
  EXPECT_EQ(engine.random().state(), before);
}

TEST_F(TreeGroups, TurnsEveryTenthOfASecondNearItsSquareAndEveryHalfSecondFarFromIt) {
  struct Case {
    engine::Vector3 piece;  // the piece's position: its square's corner
    float period;
  } cases[] = {{{0, 0, 0}, TreeLook::kNearPeriod}, {{-1000, 0, -1000}, TreeLook::kFarPeriod}};
  const engine::Vector3 inside(50, 2, 50);
  for (const Case& c : cases) {
    piece->transform().SetPosition(c.piece);
    camera->transform().SetPosition(inside);
    Frames(2, 0.3f);
    ASSERT_TRUE(FacesCamera(*trees[0]));
    camera->transform().SetPosition(inside + engine::Vector3(10, 0, -15));
    Frames(1, c.period * 0.5f);
    EXPECT_FALSE(FacesCamera(*trees[0])) << "not due yet";
    Frames(1, c.period * 0.6f);
    EXPECT_TRUE(FacesCamera(*trees[0])) << "due after " << c.period;
  }
}

}  // namespace
}  // namespace game::test
