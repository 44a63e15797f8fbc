/*
 * Each setter stores its values in desc_ and hands the whole description to Joint::Apply. While
 * the joint is disabled or a body is missing, the values wait there until the joint is made.
 */
#include "platform/physics/configurable_joint.h"

namespace engine {

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
  desc_.secondary_axis = a;
  Apply();
}
void ConfigurableJoint::SetLinearMotion(int axis, JointMotion m) {
  // An axis outside 0 to 2 is clamped, not rejected: -1 sets x and 7 sets z.
  desc_.linear_motion[Clamp(axis)] = m;
  Apply();
}
void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z) {
  desc_.linear_motion[0] = x;
  desc_.linear_motion[1] = y;
  desc_.linear_motion[2] = z;
  // One Apply after all three writes, so the world gets the new set at once.
  Apply();
}
void ConfigurableJoint::SetAngularMotion(int axis, JointMotion m) {
  desc_.angular_motion[Clamp(axis)] = m;
  Apply();
}
void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
  desc_.angular_motion[0] = x;
  desc_.angular_motion[1] = y;
  desc_.angular_motion[2] = z;
  Apply();
}
void ConfigurableJoint::SetLinearLimit(float metres) {
  desc_.linear_limit = metres;
  Apply();
}
void ConfigurableJoint::SetAngularXLimits(float low, float high) {
  desc_.angular_x_low = low;
  desc_.angular_x_high = high;
  Apply();
}
void ConfigurableJoint::SetAngularYLimit(float deg) {
  desc_.angular_y_limit = deg;
  Apply();
}
void ConfigurableJoint::SetAngularZLimit(float deg) {
  desc_.angular_z_limit = deg;
  Apply();
}

}  // namespace engine
