#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A box of `size` (full edge lengths, scaled by the object's scale) around `center`.
class BoxCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);

 protected:
  ShapeDesc Shape(const Vector3& scale) const override;
  Vector3 local_center() const override { return center_; }

 private:
  Vector3 center_{};
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
