#pragma once
// A rigid body on a scene object: its colliders, and those of its children that have no body of
// their own nearer, form its shape. The physics step moves the object's transform; moving the
// transform by hand teleports the body.
//
// A kinematic body is moved by MovePosition and MoveRotation, or else follows its transform (so
// one below a moving object goes along with it).
//
// Drag is a rate per second: each step the velocity is divided by 1 + drag * dt (so 90 stops a
// body within a few steps). Forces added between fixed steps add up and act at the next step.
// Values set while the body is disabled are kept and used when it comes back.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Physics;

class RigidBody final : public Component {
 public:
  float mass() const;
  void SetMass(float mass);
  float drag() const;
  void SetDrag(float drag);
  float angular_drag() const;
  void SetAngularDrag(float drag);
  bool use_gravity() const;
  void SetUseGravity(bool on);
  // A kinematic body moves only by MovePosition, MoveRotation or its transform, and pushes
  // dynamic bodies without being pushed.
  bool is_kinematic() const;
  void SetKinematic(bool on);
  // Frozen axes in world space.
  Freeze constraints() const;
  void SetConstraints(Freeze freeze);

  // In the object's frame; automatic (from the colliders) until set.
  Vector3 center_of_mass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 world_center_of_mass() const;
  // Diagonal, about the centre of mass, in the object's axes; automatic until set.
  Vector3 inertia_tensor() const;
  void SetInertiaTensor(const Vector3& diagonal);
  void ResetInertiaTensor();

  // World space, m/s and rad/s.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angular_velocity() const;
  void SetAngularVelocity(const Vector3& w);
  Vector3 GetPointVelocity(const Vector3& world_point) const;
  // The body's pose (its object's), as the physics holds it.
  Vector3 position() const;
  Quaternion rotation() const;

  // Reached at the next fixed step; a kinematic body travels there, carrying what it pushes.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& world_point, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& local_force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& local_torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // None while the component is disabled or its object inactive.
  BodyId id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  void Release();
  void Store();  // keeps the world's values for a later OnEnable

  Physics* physics_ = nullptr;
  BodyId id_;
  // Kept while there is no body.
  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  Freeze freeze_ = Freeze::None;
  bool com_set_ = false;
  Vector3 com_{};
  bool inertia_set_ = false;
  Vector3 inertia_{1, 1, 1};
  Vector3 velocity_{};
  Vector3 angular_velocity_{};
  std::uint64_t chain_hash_ = 0;
  std::uint64_t stamp_ = 0;
  int depth_ = 0;
  bool written_ = false;  // its pose went to the transform in the last step
  std::uint64_t written_version_ = 0;  // the transform's version just after that
  std::vector<RigidBody*> nested_;     // the bodies whose nearest body above is this one
  bool moved_ = false;    // MovePosition or MoveRotation since the last step
};

}  // namespace engine
