#pragma once
// What a ray or line query reports about one collider it met.
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
  Vector3 point{};
  Vector3 normal{};
  float distance = 0;
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  // null for a static collider
  // The body's transform for a collider of a body, else the collider's own.
  Ref<Transform> transform;
};

}  // namespace engine
