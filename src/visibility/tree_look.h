#pragma once
// Groups of flat trees in the scenery: a group is shown only while the main camera is inside its
// volume (faces count as inside), and its trees are turned about the vertical to face the camera,
// every 0.1 s while the camera is within 256 m of the middle of the component's 256 m square and
// every 0.5 s elsewhere. Trees nearer than `rotate_start_distance` are not turned.
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/bounds.h"
#include "platform/physics/collider.h"

namespace game {

class TreeLook : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVisibility;
  static constexpr float kNearPeriod = 0.1f;  // seconds between turns near the square
  static constexpr float kFarPeriod = 0.5f;   // elsewhere
  static constexpr float kSquare = 256;       // metres: the component's square, from its position
  static constexpr float kNearDistance = 256;  // from the square's middle

  float rotate_start_distance = 0;                          // scene
  std::vector<engine::Ref<engine::SceneObject>> tree_children;  // scene: the groups; their children are the trees
  std::vector<engine::Ref<engine::Collider>> col;           // scene, parallel: each group's volume
  // Scene, parallel: the volume of a group whose `col` entry is empty, as a box. No physics query,
  // trigger or contact meets such a volume, so it may cover anything (a parking lot, a road).
  std::vector<engine::Bounds> volume_bounds;
  std::vector<float> update_timer;                          // runtime: seconds since each group turned
  std::vector<engine::Bounds> bounds;                       // runtime: the volumes' bounds (empty without either)

  void Start() override;
  void Update() override;
};

}  // namespace game
