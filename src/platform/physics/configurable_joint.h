#pragma once
#include "platform/physics/joint.h"

namespace engine {

// Per axis of the joint frame (x along `axis`, y along `secondary_axis`): linear and angular
// motion locked, limited or free. Linear limits are `linear_limit` metres either side of the
// anchor; angular x runs from the low to the high limit, y and z either side of zero; degrees.
class ConfigurableJoint final : public Joint {
 public:
  ConfigurableJoint() : Joint(JointType::Configurable) {}

  const Vector3& secondary_axis() const { return desc_.secondary_axis; }
  void SetSecondaryAxis(const Vector3& a);
  // axis 0, 1, 2 = x, y, z
  JointMotion linear_motion(int axis) const { return desc_.linear_motion[Clamp(axis)]; }
  void SetLinearMotion(int axis, JointMotion m);
  void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
  JointMotion angular_motion(int axis) const { return desc_.angular_motion[Clamp(axis)]; }
  void SetAngularMotion(int axis, JointMotion m);
  void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);
  float linear_limit() const { return desc_.linear_limit; }
  void SetLinearLimit(float metres);
  float low_angular_x_limit() const { return desc_.angular_x_low; }
  float high_angular_x_limit() const { return desc_.angular_x_high; }
  void SetAngularXLimits(float low_deg, float high_deg);
  float angular_y_limit() const { return desc_.angular_y_limit; }
  void SetAngularYLimit(float deg);
  float angular_z_limit() const { return desc_.angular_z_limit; }
  void SetAngularZLimit(float deg);

 private:
  static int Clamp(int axis) { return axis < 0 ? 0 : (axis > 2 ? 2 : axis); }
};

}  // namespace engine
