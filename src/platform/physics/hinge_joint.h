#pragma once
#include "platform/physics/joint.h"

namespace engine {

// Turns about `axis` only. With the spring on, a torque drives the angle toward the spring's
// target (degrees): spring * error - damper * angular speed.
class HingeJoint final : public Joint {
 public:
  HingeJoint() : Joint(JointType::Hinge) {}

  bool use_limits() const { return desc_.use_limits; }
  void SetUseLimits(bool on);
  float min_limit() const { return desc_.min_angle; }
  float max_limit() const { return desc_.max_angle; }
  void SetLimits(float min_deg, float max_deg);
  bool use_spring() const { return desc_.use_spring; }
  void SetUseSpring(bool on);
  const JointSpring& spring() const { return desc_.spring; }
  void SetSpring(const JointSpring& spring);
  // Degrees from the zero pose about the axis; 0 while the joint is not active.
  float angle() const;
};

}  // namespace engine
