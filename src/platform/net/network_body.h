#pragma once
// Hook for a rigid body kept in step by ObservedTransform: the physics module's body component
// implements it. On the owner the sync reads the velocities; on the others it hands the body the
// pose to move to instead of writing the transform.
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {

class NetworkBody {
 public:
  virtual ~NetworkBody() = default;
  virtual Vector3 NetworkVelocity() const = 0;
  virtual Vector3 NetworkAngularVelocity() const = 0;
  // Moves the body to `position`/`rotation` with the given velocities.
  virtual void ApplyNetworkPose(const Vector3& position, const Quaternion& rotation, const Vector3& velocity,
                                const Vector3& angular_velocity) = 0;
};

}  // namespace engine
