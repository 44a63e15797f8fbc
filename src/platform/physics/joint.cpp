/*
 * Keeps one joint in the physics world matched to this component. Enabling registers it with
 * Physics and makes the joint, disabling removes the joint, and destroying also unregisters the
 * component. Setters write desc_ and call Apply, which updates the joint, remakes it or holds it
 * off; Physics::BodyChanged forces a remake the same way.
 */
#include "platform/physics/joint.h"

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace engine {

void Joint::OnEnable() {
  physics_ = &Physics::Of(engine());
  physics_->Add(this);
  Apply(true);
}

// The component stays in Physics' list, where Apply does nothing until it is enabled again.
void Joint::OnDisable() { Drop(); }

void Joint::OnDestroy() {
  Drop();
  if (physics_) physics_->Remove(this);
}

void Joint::Drop() {
  if (physics_ && id_) physics_->world().DestroyJoint(id_);
  id_ = {};
}

void Joint::Apply(bool remake) {
  if (!physics_ || !is_active_and_enabled()) return;
  PhysicsWorld& w = physics_->world();
  const RigidBody* own = GetComponent<RigidBody>();
  const BodyId body = own ? own->id() : BodyId{};
  const RigidBody* other = connected_.get();
  const BodyId connected = other ? other->id() : BodyId{};
  // Held off while a body is missing: a joint to a lost body must not grab the world instead.
  const bool ready = body && (!wants_connected_ || connected);
  // False also when the world no longer knows the handle, which leads to a new joint below.
  const bool same = w.IsValid(id_) && made_body_ == body && made_connected_ == connected;
  if (ready && same && !remake) {
    w.SetJoint(id_, desc_);
  } else {
    // Dropped before the ready test, so a joint that lost a partner does not stay in the world.
    Drop();
    if (!ready) return;
    desc_.body = body;
    desc_.connected = connected;
    id_ = w.CreateJoint(desc_);
    made_body_ = body;
    made_connected_ = connected;
  }
  // Keeps the anchor the world worked out, so switching the automatic anchor off continues from
  // that value.
  desc_.connected_anchor = w.joint_desc(id_).connected_anchor;
}

RigidBody* Joint::connected_body() const { return connected_.get(); }
void Joint::SetConnectedBody(RigidBody* b) {
  connected_ = b;
  // Tells a joint meant for the world from one whose partner has gone, since connected_ reads null
  // in both cases.
  wants_connected_ = b != nullptr;
  Apply(true);  // a new partner: a new zero pose
}
void Joint::SetAnchor(const Vector3& a) {
  desc_.anchor = a;
  Apply();
}
void Joint::SetAxis(const Vector3& a) {
  desc_.axis = a;
  Apply();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  desc_.auto_configure_connected_anchor = on;
  Apply();
}
Vector3 Joint::connected_anchor() const {
  if (physics_ && id_ && physics_->world().IsValid(id_)) return physics_->world().joint_desc(id_).connected_anchor;
  return desc_.connected_anchor;
}
void Joint::SetConnectedAnchor(const Vector3& a) {
  desc_.connected_anchor = a;
  Apply();
}
void Joint::SetEnableCollision(bool on) {
  desc_.enable_collision = on;
  Apply();
}
bool Joint::active() const { return physics_ && physics_->world().IsValid(id_); }

}  // namespace engine
