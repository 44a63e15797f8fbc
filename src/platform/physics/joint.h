#pragma once
// Base of the joints. A joint sits on an object with a rigid body and holds it to its connected
// body, or to the world when there is none. Its zero pose is the bodies' relative pose when it
// is made or its connected body is set. Anchors are in the body's object frame; the connected
// anchor in the connected body's (or in world space); with the automatic connected anchor on, it
// is taken from the present poses when the joint is made, its anchor or axis moves, or the
// automatic anchor is switched on. Changes apply at once.
//
// A joint is made when its component is enabled and its bodies exist; it is removed when the
// component is disabled or destroyed, and held off while either body is missing.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Physics;
class RigidBody;

class Joint : public Component {
 public:
  RigidBody* connected_body() const;
  void SetConnectedBody(RigidBody* body);
  const Vector3& anchor() const { return desc_.anchor; }
  void SetAnchor(const Vector3& a);
  const Vector3& axis() const { return desc_.axis; }
  void SetAxis(const Vector3& a);
  bool auto_configure_connected_anchor() const { return desc_.auto_configure_connected_anchor; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // The connected anchor in use (the computed one while automatic).
  Vector3 connected_anchor() const;
  void SetConnectedAnchor(const Vector3& a);
  bool enable_collision() const { return desc_.enable_collision; }
  void SetEnableCollision(bool on);
  // Whether the joint holds its bodies now.
  bool active() const;
  JointId id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Joint(JointType type) { desc_.type = type; }
  // Puts the settings into the world: makes the joint when it can, else changes it.
  void Apply(bool remake = false);

  JointDesc desc_;

 private:
  friend class Physics;
  void Drop();

  Physics* physics_ = nullptr;
  JointId id_;
  Ref<RigidBody> connected_;
  bool wants_connected_ = false;  // a connected body was set (it may be gone since)
  BodyId made_body_, made_connected_;
};

}  // namespace engine
