/*
 * Hinge settings go to the world through Joint::Apply, while the angle is read back from the world
 * on each call.
 */
#include "platform/physics/hinge_joint.h"

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace engine {

void HingeJoint::SetUseLimits(bool on) {
  desc_.use_limits = on;
  Apply();
}
void HingeJoint::SetLimits(float min_deg, float max_deg) {
  desc_.min_angle = min_deg;
  desc_.max_angle = max_deg;
  Apply();
}
void HingeJoint::SetUseSpring(bool on) {
  desc_.use_spring = on;
  Apply();
}
void HingeJoint::SetSpring(const JointSpring& s) {
  desc_.spring = s;
  Apply();
}
float HingeJoint::angle() const {
  // active() checks the handle against the world, so HingeAngle is asked only about a live joint.
  if (!active()) return 0;
  return Physics::Of(engine()).world().HingeAngle(id());
}

}  // namespace engine
