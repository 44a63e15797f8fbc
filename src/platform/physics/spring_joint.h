#pragma once
#include "platform/physics/joint.h"

namespace engine {

// Pulls the anchors together with `spring` (newtons per metre) and `damper` once they are
// farther apart than `max_distance`, and apart once nearer than `min_distance`; between them
// it does nothing.
class SpringJoint final : public Joint {
 public:
  SpringJoint() : Joint(JointType::Spring) {}

  float spring() const { return desc_.spring_force; }
  void SetSpring(float spring);
  float damper() const { return desc_.spring_damper; }
  void SetDamper(float damper);
  float min_distance() const { return desc_.min_distance; }
  void SetMinDistance(float d);
  float max_distance() const { return desc_.max_distance; }
  void SetMaxDistance(float d);
};

}  // namespace engine
