#pragma once
// A set of hinged parts (wings, wheel lifts, marker arms, a three-point lift, an auger) eased each
// frame toward their "in" or "out" rotation, with cylinders kept pointing at their pivots. Owners
// command a direction with `go_in` / `go_out` and read `progress` (entry 0 as a rule) to tell when
// a movement is done (Reached).
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

class HydraulicController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kHydraulics;
  // A part set counts as done when its first part's progress is this close to 1.
  static constexpr float kReachedTolerance = 0.05f;

  std::string Description;  // for the template's author
  std::vector<engine::Ref<engine::Transform>> transforms;  // the moving parts
  std::vector<engine::Vector3> in_angles, out_angles;      // local Euler degrees per part
  std::vector<float> speed;                                // blend rate per second per part
  std::vector<float> progress;                             // 0..1 per part, made at start
  std::vector<engine::Ref<engine::Transform>> cylinder;
  std::vector<engine::Ref<engine::Transform>> pivot_lookat;
  bool go_in = false;  // wins over go_out
  bool go_out = false;

  // Every part snaps to its in (out) rotation with progress 1, and the direction is set so.
  void ForceIn();
  void ForceOut();
  // |1 - progress[0]| < kReachedTolerance; a set without parts counts as reached.
  bool Reached() const;

  // The angle between two rotations as the progress reads it: 0 when nearly equal, degrees.
  static float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b);
  // How near `current` is to `target` on the way from `from`: 1 - angle(target, current) /
  // angle(from, target). A part whose two rotations are equal has nowhere to go and counts as
  // there (1).
  static float Progress(const engine::Quaternion& from, const engine::Quaternion& target,
                        const engine::Quaternion& current);

  void Awake() override;
  void Update() override;

 private:
  void EnsureProgress();
  void Force(bool in);
  // One frame's move of every part toward its in (out) rotation.
  void Move(bool in, float dt);
};

}  // namespace game
