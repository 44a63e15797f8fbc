#pragma once
// The tow rope: a start object and segments each ending at an object with a length. Shown (its
// object active) while it ties two vehicles; Regenerate lays its drawn points from the ends,
// sagging where the rope is slack. A spring joint on the start's body holds the end's body
// within the rope's length, so that the towed machine follows on the rope.
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace engine {
class SpringJoint;
}

namespace game {

class TowRope : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kCameras;
  static constexpr int kPointsPerSegment = 8;
  // The rope's pull once taut (newtons per metre) and its damping.
  static constexpr float kSpring = 200000;
  static constexpr float kDamper = 5000;

  struct Segment {
    engine::Ref<engine::Transform> end;
    float length = 0;  // metres
  };

  engine::Ref<engine::Transform> start;
  std::vector<Segment> segments;
  std::vector<engine::Vector3> points;  // as drawn, world space

  // Lays the points and ties the start's body to the first segment's end's body.
  void Regenerate();
  // Lets go of the bodies (the rope hidden or its ends gone).
  void Release();
  bool holds() const { return joint_ != nullptr; }

  void LateUpdate() override;
  void OnDisable() override { Release(); }

 private:
  void LayPoints();

  engine::Ref<engine::SpringJoint> joint_;
};

}  // namespace game
