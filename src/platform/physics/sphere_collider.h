#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A sphere around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  ShapeDesc Shape(const Vector3& scale) const override;
  Vector3 local_center() const override { return center_; }

 private:
  Vector3 center_{};
  float radius_ = 0.5f;
};

}  // namespace engine
