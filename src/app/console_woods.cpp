// The woods on the console and in --state: the trees near a point, felling one with the chainsaw
// as the player would (standing at its trunk and pressing the chainsaw button), and the felled
// trees, the logs by size and the chainsaw's cut.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "app/console.h"
#include "app/farm_lookup.h"
#include "app/state.h"
#include "order/execution_order.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "vehicles/chainsaw.h"

namespace app {
namespace {

using engine::Vector3;

// The order matters twice: ChainsawCommand indexes this with the result of LogSizeFor, and the
// state writer pairs it by position with SmallLogs, MediumLogs and LargeLogs.
constexpr std::array<const char*, 3> kLogSizeNames = {"small", "medium", "large"};

// One tree as found during the current call. The pointer does not own the transform, so callers
// gather the trees afresh with AllTrees instead of keeping these between frames.
struct TreeRef {
  int number;  // woods 1's trees first, then woods 2's
  int woods;
  int index;
  engine::Transform* tree;
};

// Walks each woods until WoodsTree gives null, with one running number across both. If woods 1 had
// 40 trees, index 3 of woods 2 would be number 43. Felled trees are kept in the list, so felling
// one does not shift the numbers that scripts pass to the chainsaw command.
std::vector<TreeRef> AllTrees(const game::LevelController& level) {
  std::vector<TreeRef> all;
  int number = 0;
  for (int woods : {1, 2})
    for (int i = 0;; ++i) {
      engine::Transform* t = level.WoodsTree(woods, i);
      if (!t) break;
      all.push_back({number++, woods, i, t});
    }
  return all;
}

// A tree counts as felled when its own object is switched off. The size is the x scale alone, the
// same value ChainsawCommand uses for the cut time and log size.
nlohmann::json TreeJson(const TreeRef& t) {
  const Vector3 p = t.tree->position();
  return {{"tree", t.number},        {"woods", t.woods}, {"index", t.index}, {"x", p.x}, {"y", p.y}, {"z", p.z},
          {"size", t.tree->local_scale().x}, {"felled", !t.tree->object().active_self()}};
}

// trees-near X Z [RADIUS]: the fellable trees within RADIUS metres (default 20) of (X, Z), nearest first.
bool TreesNearCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevelFor(context.engine, "trees-near");
  if (!level) return false;
  const float x = args.Float("X"), z = args.Float("Z"), radius = args.Float("RADIUS", 20);
  std::vector<std::pair<float, TreeRef>> near;
  for (const TreeRef& t : AllTrees(*level)) {
    // Distance is measured on the ground plane, so a tree up a slope is not counted as farther
    // away. A tree exactly at the radius is included, and felled trees are listed too, marked by
    // their felled field.
    const float d = std::hypot(t.tree->position().x - x, t.tree->position().z - z);
    if (d <= radius) near.push_back({d, t});
  }
  // Compares distances only, because TreeRef has no ordering for the pair's own comparison to use.
  // Trees at equal distance may come out in either order.
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  nlohmann::json trees = nlohmann::json::array();
  for (const auto& [d, t] : near) {
    nlohmann::json j = TreeJson(t);
    j["distance"] = d;
    trees.push_back(std::move(j));
  }
  context.out << nlohmann::json{{"command", "trees-near"}, {"trees", std::move(trees)}}.dump() << '\n';
  return true;
}

// Presses the chainsaw button each frame (it takes only while the saw touches a tree) until the
// cut begins or the time is up.
class ChainsawPress final : public engine::Component {
 public:
  static constexpr int kExecutionOrder = game::order::kInterface;
  static constexpr float kPressSeconds = 1;
  engine::Ref<game::LevelController> level;
  engine::Ref<game::Chainsaw> saw;
  float left = 0;  // seconds of pressing; none left: idle

  void Update() override {
    if (left <= 0) return;
    game::LevelController* l = level.get();
    game::Chainsaw* s = saw.get();
    // Time is counted in simulated seconds, so the number of tries follows the frame rate: about
    // 60 at 60 frames per second.
    left -= time().delta_time();
    // Goes idle without a warning once the cut has begun, or when the level or the saw no longer
    // exists.
    if (!l || !s || s->cutting_tree) {
      left = 0;
      return;
    }
    if (l->near_tree) l->use_chainsaw = true;
    if (left <= 0) engine::log::Warning("chainsaw: the saw never touched the tree");
  }
};

// The side of the tree the player stands on: away from the nearest other standing tree.
Vector3 ApproachFrom(const std::vector<TreeRef>& all, const TreeRef& tree) {
  const Vector3 at = tree.tree->position();
  float best = std::numeric_limits<float>::max();
  Vector3 nearest = at + Vector3(0, 0, -100);
  for (const TreeRef& other : all) {
    // The tree itself would win at distance zero, and a felled one no longer blocks the way.
    if (other.tree == tree.tree || !other.tree->object().active_self()) continue;
    const Vector3 p = other.tree->position();
    const float d = std::hypot(p.x - at.x, p.z - at.z);
    if (d < best) best = d, nearest = p;
  }
  // Height is dropped so the direction stays level. For a tree at (10, 0, 5) with its neighbour at
  // (7, 0, 1), this is (3, 0, 4), length 5, and the result is (0.6, 0, 0.8).
  Vector3 away{at.x - nearest.x, 0, at.z - nearest.z};
  const float length = away.Magnitude();
  // Two trees on the same spot give no direction and would divide by zero, so a fixed side is
  // used.
  return length > 1e-3f ? away * (1 / length) : Vector3(0, 0, -1);
}

// chainsaw TREE_INDEX: the player walks up to that tree, faces its trunk and presses the chainsaw
// button; the cut runs over the next frames as the player's would.
bool ChainsawCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevel(context.engine);
  game::Chainsaw* saw = level && level->chainsaw ? level->chainsaw->GetComponent<game::Chainsaw>() : nullptr;
  if (!saw || !level->PlayerCamera) {
    engine::log::Error("chainsaw: the game has no chainsaw");
    return false;
  }
  if (level->is_driving) {
    engine::log::Error("chainsaw: the chainsaw is used on foot; leave the machine first");
    return false;
  }
  if (saw->cutting_tree) {
    engine::log::Error("chainsaw: a cut is under way");
    return false;
  }
  const std::vector<TreeRef> all = AllTrees(*level);
  const int number = args.Int("TREE_INDEX");
  // Only the upper bound is checked here; AtLeast(0) in the registration below keeps negatives
  // out. With no trees at all, every number is refused.
  if (number >= static_cast<int>(all.size())) {
    engine::log::Error("chainsaw: there are {} trees (0 to {})", all.size(), static_cast<int>(all.size()) - 1);
    return false;
  }
  const TreeRef& tree = all[static_cast<std::size_t>(number)];
  if (!tree.tree->object().active_self()) {
    engine::log::Error("chainsaw: tree {} is already felled", number);
    return false;
  }
  const float size = tree.tree->local_scale().x;
  const Vector3 side = ApproachFrom(all, tree);
  // The distance from the trunk grows with the tree: size 1 gives 0.9, size 2 gives 1.2. The eye
  // is 1.7 above the tree's position.
  const Vector3 eye = tree.tree->position() + side * (0.6f + 0.3f * size) + Vector3(0, 1.7f, 0);
  engine::Transform& camera = level->PlayerCamera->transform();
  const engine::Quaternion facing = engine::Quaternion::LookRotation(side * -1.0f);
  if (engine::SceneObject* player = level->Player.get()) {
    // Moves the player by the gap between the camera and the wanted eye point, which keeps the
    // player's own height below the camera. With the player at (0, 0, 0), the camera at (0, 1.7,
    // 0) and the eye at (5, 1.7, 3), the player goes to (5, 0, 3).
    player->transform().SetPositionAndRotation(player->transform().position() + (eye - camera.position()), facing);
    // Clears the camera's rotation relative to its parent, so an earlier look up or down is not
    // added to the new facing.
    camera.SetLocalRotation(engine::Quaternion::Identity());
  } else {
    camera.SetPositionAndRotation(eye, facing);
  }
  // One presser per level object is reused. A second command during the pressing time restarts the
  // clock instead of adding another presser.
  auto* press = level->object().GetComponent<ChainsawPress>();
  if (!press) press = level->object().AddComponent<ChainsawPress>();
  press->level = level;
  press->saw = saw;
  press->left = ChainsawPress::kPressSeconds;
  // Reported before the cut starts, so felled is false here; the cut time and log size below are
  // worked out from the tree's size.
  nlohmann::json out = TreeJson(tree);
  out["command"] = "chainsaw";
  out["cut_seconds"] = saw->CuttingTimeFor(size);
  out["log"] = kLogSizeNames[static_cast<std::size_t>(game::Chainsaw::LogSizeFor(size))];
  context.out << out.dump() << '\n';
  return true;
}

const bool kTreesNear = RegisterConsoleCommand(
    {"trees-near", {FloatArg("X"), FloatArg("Z"), FloatArg("RADIUS").Optional(1)}, TreesNearCommand});
const bool kChainsaw = RegisterConsoleCommand({"chainsaw", {IntArg("TREE_INDEX").AtLeast(0)}, ChainsawCommand});

// Adds the top-level keys trees, felled_trees, logs and chainsaw. Without a running game none of
// them appear, so a reader must allow for their absence.
const bool kWoodsState = RegisterStateWriter("woods", [](const RunContext&, engine::Engine& engine,
                                                         nlohmann::json& state) {
  const game::LevelController* level = FindLevel(engine);
  if (!level) return;
  nlohmann::json felled = nlohmann::json::array();
  int standing = 0;
  const std::vector<TreeRef> all = AllTrees(*level);
  for (const TreeRef& t : all) {
    if (t.tree->object().active_self()) ++standing;
    else felled.push_back({{"tree", t.number}, {"woods", t.woods}, {"index", t.index}});
  }
  state["trees"] = {{"count", all.size()}, {"standing", standing}};
  state["felled_trees"] = std::move(felled);
  nlohmann::json logs = nlohmann::json::object();
  // Must stay in the same order and number as kLogSizeNames, since the loop below uses one index
  // for both.
  const std::vector<engine::Ref<engine::Transform>>* lists[] = {&level->SmallLogs, &level->MediumLogs,
                                                                 &level->LargeLogs};
  for (std::size_t i = 0; i < kLogSizeNames.size(); ++i) {
    nlohmann::json list = nlohmann::json::array();
    // References whose log no longer exists are skipped, so a list here can be shorter than the
    // level's own.
    for (const auto& ref : *lists[i])
      if (const engine::Transform* t = ref.get())
        list.push_back({{"x", t->position().x}, {"y", t->position().y}, {"z", t->position().z},
                        {"scale", t->local_scale().x}});
    logs[kLogSizeNames[i]] = std::move(list);
  }
  state["logs"] = std::move(logs);
  // The chainsaw key is left out when the level has no chainsaw object or that object lacks the
  // component. Carried reports whether that object is switched on.
  if (const game::Chainsaw* saw = level->chainsaw ? level->chainsaw->GetComponent<game::Chainsaw>() : nullptr)
    state["chainsaw"] = {{"carried", level->chainsaw->active_self()},
                         {"cutting", saw->cutting_tree},
                         {"current_cut_time", saw->current_cut_time},
                         {"cutting_time", saw->cutting_time},
                         {"logs_made", saw->logs_made},
                         {"sawdust_playing", saw->sawdust_playing},
                         {"engine_clip", std::string(saw->engine_clip)},
                         {"engine_sound_playing", saw->engine_sound_playing}};
});

}  // namespace
}  // namespace app
