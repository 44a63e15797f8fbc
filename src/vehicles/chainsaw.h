#pragma once
// The chainsaw the player carries in the woods. While its trigger volume touches a tree trunk it
// raises the level's `near_tree`; once the player asks to cut (`use_chainsaw`), the cut begins:
// each frame the player is pinned in front of the trunk, the saw travels `move_amount` along its
// own x axis through the trunk and the tree turns to face the player; when the cut time is over
// the tree is hidden and its log, small, medium or large by the tree's size, drops where it stood
// with a push along the saw's forward direction. A cut, once begun, runs to its end; the request
// lapses as soon as the saw touches no tree.
//
// The trunk is a collider on a child of the tree; the tree object's local scale x is its size and
// its parent is a woods root (ChainsawHost::WoodsOf).
#include <cstddef>
#include <string_view>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "vehicles/chainsaw_host.h"

namespace engine {
class Collider;
class Transform;
}

namespace game {

class Chainsaw : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kChainsaw;

  // Tree sizes: a cut of a tree up to kSmallCut takes cutting_time_small, one from kLargeTree
  // cutting_time_large, the others cutting_time_medium; a tree up to kSmallLog gives a small log,
  // one from kLargeTree a large one, the others a medium one.
  static constexpr float kSmallCut = 0.5f, kSmallLog = 0.8f, kLargeTree = 1.0f;
  // The log is raised this many times its own scale above the tree's foot, by size.
  static constexpr float kLogLift[3] = {3, 4, 5};
  // A log's scale is the template's times a random factor in this range.
  static constexpr float kLogScaleLow = 0.8f, kLogScaleHigh = 1.2f;
  // During a cut the player stands this many times the tree's size back from its trunk.
  static constexpr float kPinDistance = 0.75f;

  // Scene values.
  float push_force = 200;  // newtons along the saw's forward that tip the new log over
  float cutting_time_small = 2, cutting_time_medium = 3, cutting_time_large = 4;  // seconds
  float move_amount = 0.3f;  // metres along the saw's local x through the trunk

  // State.
  bool cutting_tree = false;
  bool near_tree = false;  // the saw has touched a tree
  engine::Ref<engine::Collider> tree;  // the trunk being cut
  float cutting_time = 0;              // seconds, of the current cut
  float current_cut_time = 0;
  engine::Vector3 start_pos, end_pos;  // the saw's local rest position and where a cut ends
  engine::Vector3 player_pos;          // where the player stood as the cut began
  int logs_made = 0;

  // The sawdust (`PS`) and the engine sound (`AS` with its clips), kept for whatever draws or plays
  // them: each frame the sawdust plays and the engine sounds its run clip while a cut is under way
  // (the frame that fells the tree included), otherwise the sawdust stops and the clip is idle.
  // Put away, the saw is silent and makes no sawdust.
  static constexpr std::string_view kRunClip = "run", kIdleClip = "idle";
  bool sawdust_playing = false;
  std::string_view engine_clip = kIdleClip;
  bool engine_sound_playing = false;

  // Which time a cut of a tree of `size` takes, and which log it gives.
  float CuttingTimeFor(float size) const;
  static LogSize LogSizeFor(float size);

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(engine::Collider& other) override;
  void LateUpdate() override;

 private:
  ChainsawHost* Host();
  // The tree object of a trunk collider, when it stands in one of the woods; else null.
  engine::Transform* TreeOf(engine::Collider& trunk);
  void CutTree(float frame_time);
  void FellTree(engine::Transform& tree, float size);

  ChainsawHost* host_ = nullptr;
};

}  // namespace game
