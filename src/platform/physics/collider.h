#pragma once
// Base of the colliders. A collider on an object with a rigid body, or below one, is part of that
// body (attached_rigidbody); without a body it is static and follows its transform. Its layer is
// its object's. A trigger takes part in no contact: overlaps send OnTriggerEnter, OnTriggerStay
// (every fixed step) and OnTriggerExit to the components of both objects. Disabling or
// destroying a collider ends its overlaps with an exit.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Physics;
class RigidBody;

class Collider : public Component {
 public:
  bool is_trigger() const { return is_trigger_; }
  void SetTrigger(bool on);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);
  // The body this collider is part of, or null. Good for the current call only.
  RigidBody* attached_rigidbody() const;
  // World box around the collider; empty while it is disabled.
  Bounds bounds() const;
  // None while disabled.
  ColliderId id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Geometry in the collider's frame for the object's world scale (absolute values).
  virtual ShapeDesc Shape(const Vector3& scale) const = 0;
  // The collider frame's origin in the object's local space.
  virtual Vector3 local_center() const { return {}; }
  // Whether the collider frame turns with its object (a terrain does not).
  virtual bool follows_rotation() const { return true; }
  // Call after changing what Shape or local_center return.
  void Refresh();

 private:
  friend class Physics;
  // Finds its body and puts shape, pose and layer into the world where they changed.
  void Place();
  // The nearest rigid body at or above the object that has a body in the world; looked up again
  // only when the chain of transforms above it or the physics module's bodies changed.
  RigidBody* OwningBody();
  // Whether the world has the object's layer; reads the object only after some layer changed.
  bool LayerPlaced();

  Physics* physics_ = nullptr;
  ColliderId id_;
  bool is_trigger_ = false;
  PhysicsMaterial material_;
  std::uint64_t chain_hash_ = 0;
  std::uint64_t stamp_ = 0;
  ShapeDesc placed_shape_;
  Pose placed_pose_;
  BodyId placed_body_;
  int placed_layer_ = -1;
  std::uint64_t layers_checked_ = ~0ull;  // the scene's layer_changes() when placed_layer_ was last found current
  RigidBody* owner_ = nullptr;
  std::uint64_t owner_bodies_ = ~0ull;        // the physics module's body count of changes it was found at
  std::vector<const Transform*> owner_chain_;  // the transforms from the object up, then
};

}  // namespace engine
