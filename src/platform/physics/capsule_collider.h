#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A capsule around `center` along axis `direction` (0 x, 1 y, 2 z); `height` is its full length
// including both caps (never less than the diameter).
class CapsuleCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // 0..2; others refused

 protected:
  ShapeDesc Shape(const Vector3& scale) const override;
  Vector3 local_center() const override { return center_; }

 private:
  Vector3 center_{};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
