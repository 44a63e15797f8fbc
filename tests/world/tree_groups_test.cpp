// The scenery's tree groups in the game scene: standing on the ground clear of what else stands
// there, met by no physics query or trigger though their volumes cover the farmyard, and shown and
// turned only while the camera is inside a group's volume.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "mapdata/map_terrain.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "ui/interface_controller.h"
#include "vehicles/vehicle_layers.h"
#include "visibility/tree_look.h"
#include "world/farm_tree_groups.h"
#include "world/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

struct Group {
  engine::SceneObject* object = nullptr;
  engine::Bounds volume;
};

struct TreeGroupWorld : GameFixture {
  std::vector<Group> groups;
  engine::Physics& physics = engine::Physics::Of(engine);

  TreeGroupWorld() {
    for (TreeLook* look : engine.scene().FindObjectsOfType<TreeLook>())
      for (std::size_t i = 0; i < look->tree_children.size() && i < look->bounds.size(); ++i)
        groups.push_back({look->tree_children[i].get(), look->bounds[i]});
  }
  const Group* Named(const std::string& name) const {
    for (const Group& g : groups)
      if (g.object && g.object->name() == name) return &g;
    return nullptr;
  }
  static bool InAGroup(const engine::SceneObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
      if (t->object().GetComponent<TreeLook>()) return true;
    return false;
  }
  std::vector<engine::Transform*> HomeLotSpaces() const { return level->homeLotSpaces->children(); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) engine.Step(1.0f / 30);
  }
};

// Records the trigger contacts of a kinematic probe.
class TriggerProbe final : public engine::Component {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.object().name()); }
};

TEST(TreeGroups, StandOnTheGroundClearOfTheSceneAndTheHomeLot) {
  TreeGroupWorld w;
  ASSERT_EQ(w.groups.size(), TheFarmMap().tree_groups.size());
  // What else stands in the scene: every solid collider and trigger but the ground and the woods
  // volumes (which only bound where the chainsaw is carried).
  std::vector<engine::Bounds> taken;
  for (const engine::Collider* c : w.engine.scene().FindObjectsOfType<engine::Collider>()) {
    const int layer = c->object().layer();
    if (layer == engine::kGroundLayer || w.engine.layers().LayerToName(layer) == "Woods") continue;
    taken.push_back(c->bounds());
  }
  ASSERT_GT(taken.size(), 100u);
  constexpr float kHalf = InterfaceController::kSpaceHalfWidth;
  for (const engine::Transform* space : w.HomeLotSpaces())
    taken.push_back(engine::Bounds(space->position(), {2 * kHalf, 4, 2 * kHalf}));
  constexpr float kClear = 3;  // metres of crown and room between a tree and anything else
  for (const Group& g : w.groups) {
    SCOPED_TRACE(g.object->name());
    ASSERT_FALSE(g.object->transform().children().empty());
    for (const engine::Transform* tree : g.object->transform().children()) {
      const Vector3 at = tree->position();
      EXPECT_NEAR(at.y, TerrainHeight(TheFarmMap(), at.x, at.z), 1e-3) << "on the ground";
      EXPECT_TRUE(g.volume.Contains(at));
      for (const engine::Bounds& b : taken) {
        const bool clear = at.x < b.Min().x - kClear || at.x > b.Max().x + kClear || at.z < b.Min().z - kClear ||
                           at.z > b.Max().z + kClear;
        EXPECT_TRUE(clear) << "a tree at " << at.x << ", " << at.z << " stands in what spans " << b.Min().x << ".."
                           << b.Max().x << ", " << b.Min().z << ".." << b.Max().z;
      }
    }
  }
}

TEST(TreeGroups, NoLotCheckWheelRayOrTriggerMeetsTheirVolumes) {
  TreeGroupWorld w;
  // The volume of the clump beside the garden covers the whole home lot.
  const Group* clump = w.Named("garden west clump");
  ASSERT_NE(clump, nullptr);
  for (const engine::Transform* space : w.HomeLotSpaces()) ASSERT_TRUE(clump->volume.Contains(space->position()));

  // Every space of a new game's home lot is free, as the search finds it.
  const auto* ui = w.engine.scene().FindObjectOfType<InterfaceController>();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->FindHomeLotSpace(), w.HomeLotSpaces().front());
  for (const engine::Transform* space : w.HomeLotSpaces()) {
    SCOPED_TRACE(space->object().name());
    constexpr float kHalf = InterfaceController::kSpaceHalfWidth;
    const Vector3 centre = space->position() + Vector3::Up() * InterfaceController::kSpaceLift;
    // Even a box query of every layer and trigger meets nothing of a tree group.
    for (const engine::Collider* c :
         w.physics.OverlapBox(centre, {kHalf, InterfaceController::kSpaceHalfHeight, kHalf}, engine::Quaternion::Identity(),
                              engine::LayerMask::All(), engine::QueryTriggers::Collide))
      EXPECT_FALSE(TreeGroupWorld::InAGroup(c->object())) << c->object().name();
    EXPECT_FALSE(w.physics.CheckBox(centre, {kHalf, InterfaceController::kSpaceHalfHeight, kHalf},
                                    engine::Quaternion::Identity(), engine::kDefaultRaycastLayers));
  }

  // A wheel's ray, and a ray that reports triggers too, at every group's trees find the ground.
  const std::uint32_t wheel_mask = DefaultWheelCastMask(w.engine.layers());
  for (const Group& g : w.groups) {
    SCOPED_TRACE(g.object->name());
    const Vector3 foot = g.object->transform().children().front()->position();
    std::array<engine::RaycastHit, 5> hits;
    const int n = w.physics.RaycastNonAlloc(foot + Vector3(0, 2, 0), Vector3::Down(), hits, 3,
                                            engine::LayerMask(wheel_mask), engine::QueryTriggers::Ignore);
    ASSERT_GE(n, 1);
    EXPECT_NEAR(hits[0].point.y, foot.y, 0.05f);
    engine::RaycastHit any;
    ASSERT_TRUE(w.physics.Raycast(foot + Vector3(0, 2, 0), Vector3::Down(), any, 3, engine::LayerMask::All(),
                                  engine::QueryTriggers::Collide));
    ASSERT_TRUE(any.collider);
    EXPECT_EQ(any.collider->object().layer(), engine::kGroundLayer) << any.collider->object().name();
  }

  // A moving trigger between the clump's trees meets a marker put there, and nothing of the group.
  const Vector3 at = clump->object->transform().children()[1]->position() + Vector3(0, 2, 0);
  engine::SceneObject* marker = w.engine.scene().CreateObject("Marker");
  marker->transform().SetPosition(at + Vector3(0, 0, 3));
  marker->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
  engine::SceneObject* probe = w.engine.scene().CreateObject("Probe");
  probe->transform().SetPosition(at + Vector3(0, 0, -3));
  auto* body = probe->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* box = probe->AddComponent<engine::BoxCollider>();
  box->SetSize({2, 2, 2});
  box->SetTrigger(true);
  auto* record = probe->AddComponent<TriggerProbe>();
  for (int step = 0; step <= 12; ++step) {
    probe->transform().SetPosition(at + Vector3(0, 0, -3 + 0.5f * static_cast<float>(step)));
    w.engine.Step(0.02f);
  }
  EXPECT_EQ(record->entered, std::vector<std::string>{"Marker"});
}

// Whether the tree's forward points level at `eye`.
bool Faces(const engine::Transform& tree, const Vector3& eye) {
  Vector3 to = Vector3(eye.x, tree.position().y, eye.z) - tree.position();
  to = to / to.Magnitude();
  return Vector3::Dot(tree.forward(), to) > 0.9999f;
}

TEST(TreeGroups, ShownAndTurnedOnlyWhileTheCameraIsInsideTheirVolume) {
  TreeGroupWorld w;
  const Group* home = w.Named("garden east belt");
  const Group* far = w.Named("valley road belt far east");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(far, nullptr);
  EXPECT_TRUE(home->object->active_self()) << "seen from the home spot";
  EXPECT_FALSE(far->object->active_self());

  engine::Camera* camera = engine::Camera::main(w.engine.scene());
  ASSERT_NE(camera, nullptr);
  const Vector3 eye = far->volume.center + Vector3(40, 0, 60);
  camera->transform().SetPosition({eye.x, static_cast<float>(TerrainHeight(TheFarmMap(), eye.x, eye.z)) + 30, eye.z});
  w.Run(0.6f);  // past the slower of the turning periods
  const Vector3 seen_from = camera->transform().position();
  EXPECT_TRUE(far->object->active_self());
  EXPECT_FALSE(home->object->active_self());
  for (const engine::Transform* tree : far->object->transform().children()) {
    EXPECT_TRUE(Faces(*tree, seen_from)) << tree->object().name();
    EXPECT_NEAR(tree->forward().y, 0, 1e-5f) << "turned about the vertical only";
  }

  // Beyond the volume's far end the group goes again and its trees keep their headings.
  const engine::Quaternion heading = far->object->transform().children().front()->rotation();
  camera->transform().SetPosition(far->volume.Max() + Vector3(1, -100, 1));
  w.Run(0.6f);
  EXPECT_FALSE(far->object->active_self());
  EXPECT_EQ(far->object->transform().children().front()->rotation(), heading);
}

}  // namespace
}  // namespace game::test
