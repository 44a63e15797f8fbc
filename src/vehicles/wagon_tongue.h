#pragma once
// On a towed wagon with a steered front axle: steers the axle from the angle between the wagon's
// body and its tongue, full lock at `max_wheel_angle` or more.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace game {

class VehicleParent;

class WagonTongue : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kHydraulics;

  engine::Ref<VehicleParent> vp;  // on the same object, found at start
  engine::Ref<engine::Transform> tongue;
  float max_wheel_angle = 30;  // degrees
  float tongue_angle = 0;      // degrees, this frame

  // Signed degrees from `from` to `to` about `axis`.
  static float AngleSigned(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis);
  // The steering input for a tongue angle: clamp(angle / max_angle, -1, 1). A zero full-lock angle
  // steers fully toward the tongue's side (nothing when straight).
  static float SteerFor(float angle, float max_angle);

  void Start() override;
  void Update() override;
};

}  // namespace game
