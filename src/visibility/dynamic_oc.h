#pragma once
// Whether a vehicle or implement can be seen from the main camera: every `resolution` frames
// (staggered by a random start) it is shown within 10 m, hidden beyond 400 m, and in between shown
// when one of its sample points lies in the camera's widened view with nothing of `lmask` (the
// terrain) on the line from the point to the camera. The answer is published in
// `currently_showing`; a hidden object's level-of-detail component is taken from the manager and
// told no level, so its detailed meshes go. The vehicle rules disable this component while the
// player drives, after ShowAll.
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/render/lod_group.h"
#include "visibility/lod_object_skinned_mesh_custom.h"

namespace engine {
class Camera;
}

namespace game {

class DynamicOC : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVisibility;
  static constexpr float kAlwaysShownWithin = 10;  // metres: shown without a line test
  static constexpr float kNeverShownBeyond = 400;  // metres
  // How far beyond the picture's edges a sample point still counts as in view (viewport units).
  static constexpr float kViewMargin = 0.1f;

  std::vector<engine::Ref<engine::Transform>> occ_pts;  // template: sample points on the object
  engine::Ref<engine::LodGroup> LODG;                    // found at start; may be null
  engine::Ref<LodObjectSkinnedMeshCustom> LOSMC;         // found at start; may be null
  int frame_count = 1;
  int resolution = 5;  // test every this many frames; below 1 taken as 1
  bool show = true;       // this frame's result (false on frames without a test)
  bool check_occ = true;  // a test ran this frame
  // The last test's result. Visible until the first test says otherwise.
  bool currently_showing = true;
  engine::LayerMask lmask;  // template: layers that block the line of sight
  engine::Vector3 pos;      // viewport position of the last sample point tested

  // Everything shown at its nearest level: the group switched on, or the level-of-detail
  // component handed back to the manager at level 0 with its meshes loaded again.
  void ShowAll();
  // After new wheels or tracks: the level-of-detail component held at level 1 (its only level
  // when it has one) and loaded again.
  void UpdateWheels();

  void Start() override;
  void Update() override;

 private:
  bool SeenFrom(const engine::Vector3& eye, const engine::Camera& camera);
};

}  // namespace game
