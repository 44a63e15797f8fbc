/*
 * Sets up the two woods of fellable trees and the player's chainsaw. AddWoods builds one woods'
 * trees with trunk colliders and a trigger box round them; AddFarmWoods calls it for each woods,
 * records the log templates, hangs the saw on the player's camera and adds LevelChainsawHost,
 * which answers for the level. The camera and the multiplayer controller are looked up once here,
 * so without the first there is no saw, and without the second SpawnLog returns null.
 */
#include "world/farm_woods.h"

#include <algorithm>
#include <limits>
#include <string>

#include "level/level_controller.h"
#include "mapdata/map_terrain.h"
#include "mapdata/map_trees.h"
#include "multiplayer/multiplayer_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/chainsaw.h"
#include "world/log_templates.h"

namespace game {
namespace {

using engine::Vector3;

// The trunk's collider, for a tree of size 1: a capsule from the ground up.
constexpr float kTrunkRadius = 0.3f, kTrunkHeight = 3.0f;
// A woods volume reaches this far below the lowest and above the highest tree foot.
constexpr float kWoodsBelow = 5, kWoodsAbove = 30, kWoodsMargin = 5;
// The saw before the player's eyes, and its cutting volume reaching forward.
constexpr Vector3 kSawAt{0.1f, -0.4f, 0.3f};
// Centred 0.5 ahead with a length of 1, the box runs from the saw's origin to 1 m forward, which
// is 0.3 to 1.3 m before the eyes.
constexpr Vector3 kSawVolumeCenter{0, 0, 0.5f}, kSawVolumeSize{0.12f, 0.2f, 1.0f};

// What the chainsaw reads and asks of the level.
class LevelChainsawHost final : public engine::Component, public ChainsawHost {
 public:
  engine::Ref<LevelController> level;
  engine::Ref<MultiplayerController> mc;

  // A missing level reads as false here and in use_chainsaw, and the setters then do nothing.
  bool near_tree() const override { return level && level->near_tree; }
  void set_near_tree(bool touching) override {
    if (level) level->near_tree = touching;
  }
  bool use_chainsaw() const override { return level && level->use_chainsaw; }
  void set_use_chainsaw(bool on) override {
    if (level) level->use_chainsaw = on;
  }
  engine::Transform* player() const override {
    engine::SceneObject* p = level ? level->Player.get() : nullptr;
    return p ? &p->transform() : nullptr;
  }
  engine::Transform* player_camera() const override {
    engine::SceneObject* c = level ? level->PlayerCamera.get() : nullptr;
    return c ? &c->transform() : nullptr;
  }
  // Compares only the direct parent, so it needs the tree object itself: a Trunk, one level
  // deeper, gives 0, the answer for neither woods.
  int WoodsOf(const engine::Transform& tree) const override {
    if (!level || !tree.parent()) return 0;
    if (tree.parent() == level->WoodsOneLogTreesRoot.get()) return 1;
    if (tree.parent() == level->WoodsTwoLogTreesRoot.get()) return 2;
    return 0;
  }
  engine::SceneObject* SpawnLog(LogSize size, int woods, int tree_index, const Vector3& position,
                                const engine::Quaternion& rotation, float scale) override {
    MultiplayerController* m = mc.get();
    return m ? m->SpawnLog(static_cast<int>(size), woods, tree_index, position, rotation, scale) : nullptr;
  }
};

// A layer that already has the name is used with its collision settings untouched. Otherwise the
// fixed number is claimed; if that number bears another name or can't be named, the volume goes on
// the ignore-raycast layer instead.
int WoodsLayer(engine::Engine& engine) {
  engine::LayerTable& layers = engine.layers();
  int layer = layers.NameToLayer(kWoodsLayerName);
  if (layer < 0) {
    if (!layers.LayerToName(kWoodsLayerNumber).empty() || !layers.SetName(kWoodsLayerNumber, kWoodsLayerName))
      return engine::kIgnoreRaycastLayer;
    layer = kWoodsLayerNumber;
    engine::Physics& physics = engine::Physics::Of(engine);
    // The loop includes the layer itself, so two woods volumes ignore each other too.
    for (int other = 0; other < engine::kLayerCount; ++other) physics.IgnoreLayerCollision(layer, other, true);
  }
  return layer;
}

// The root of one woods' fellable trees, and the volume around them.
engine::Transform* AddWoods(engine::Scene& scene, LevelController& level, const FarmMap& map,
                            const std::vector<MapTree>& trees, int woods, const std::string& name) {
  engine::SceneObject* root = scene.CreateObject(name);
  // These reversed extremes let the first foot replace both corners. With no trees they stay
  // reversed, hence the count check before the volume is built.
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 hi = lo * -1.0f;
  int n = 0;
  for (const MapTree& t : trees) {
    if (t.woods != woods) continue;
    const Vector3 foot{static_cast<float>(t.x), static_cast<float>(TerrainHeight(map, t.x, t.z)), static_cast<float>(t.z)};
    engine::SceneObject* tree = scene.CreateObject("Tree_" + std::to_string(n++), &root->transform());
    tree->transform().SetPosition(foot);
    tree->transform().SetLocalScale({t.scale, t.scale, t.scale});
    // As a child of the scaled tree the trunk grows with it: a scale of 1.2 makes the capsule 3.6
    // high.
    engine::SceneObject* trunk = scene.CreateObject("Trunk", &tree->transform());
    auto* capsule = trunk->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kTrunkRadius);
    capsule->SetHeight(kTrunkHeight);
    capsule->SetCenter({0, kTrunkHeight / 2, 0});
    lo = Vector3::Min(lo, foot);
    hi = Vector3::Max(hi, foot);
  }
  if (n > 0) {
    // The volume is an object of its own, not a child of the root, whose children are thus trees
    // alone.
    engine::SceneObject* volume = scene.CreateObject(name + "Volume");
    volume->SetLayer(WoodsLayer(scene.engine()));
    const Vector3 from = lo - Vector3(kWoodsMargin, kWoodsBelow, kWoodsMargin);
    const Vector3 to = hi + Vector3(kWoodsMargin, kWoodsAbove, kWoodsMargin);
    volume->transform().SetPosition((from + to) * 0.5f);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(to - from);
    box->SetTrigger(true);
    level.chainsaw_triggers.emplace_back(box);
  }
  return &root->transform();
}

}  // namespace

void AddFarmWoods(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  const std::vector<MapTree> trees = WoodsTrees(map);
  level.WoodsOneLogTreesRoot = AddWoods(scene, level, map, trees, 1, "WoodsOneLogTrees");
  level.WoodsTwoLogTreesRoot = AddWoods(scene, level, map, trees, 2, "WoodsTwoLogTrees");
  // Filed by log size, so that the size serves as the index.
  for (const LogTemplate& t : LogTemplates()) level.log_templates[static_cast<std::size_t>(t.size)] = std::string(t.path);

  if (engine::SceneObject* camera = level.PlayerCamera.get()) {
    engine::SceneObject* saw = scene.CreateObject("Chainsaw", &camera->transform());
    saw->transform().SetLocalPosition(kSawAt);
    // Kinematic and without gravity, the saw stays where the camera carries it instead of falling.
    auto* body = saw->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* volume = saw->AddComponent<engine::BoxCollider>();
    volume->SetCenter(kSawVolumeCenter);
    volume->SetSize(kSawVolumeSize);
    volume->SetTrigger(true);
    saw->AddComponent<Chainsaw>();
    saw->SetActive(false);  // carried only in the woods
    level.chainsaw = saw;
  }

  auto* host = level.object().AddComponent<LevelChainsawHost>();
  host->level = level;
  host->mc = scene.FindObjectOfType<MultiplayerController>();
}

}  // namespace game
