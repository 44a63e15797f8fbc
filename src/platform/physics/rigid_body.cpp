/*
 * Keeps a scene component and its body in the physics world in step. Settings live twice: setters
 * write the kept member and, while id_ is set, the world too, so they also work on a component
 * that has no body. OnEnable builds the body from the kept values; Release copies back what the
 * simulation changed and destroys it. Forces, moves and sleep calls have no kept counterpart and
 * do nothing without a body.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace engine {

void RigidBody::OnEnable() {
  physics_ = &Physics::Of(engine());
  BodyDesc d;
  d.pose = {transform().position(), transform().rotation()};
  d.mass = mass_;
  d.kinematic = kinematic_;
  d.use_gravity = use_gravity_;
  d.drag = drag_;
  d.angular_drag = angular_drag_;
  d.freeze = freeze_;
  // Lets body_user lead from a handle back to this component; the pointer stays good because
  // Release destroys the body when the component is disabled or destroyed.
  d.user = reinterpret_cast<std::uintptr_t>(this);
  PhysicsWorld& w = physics_->world();
  id_ = w.CreateBody(d);
  physics_->Add(this);
  physics_->BodyChanged(*this);  // takes its colliders, so the automatic mass frame sees them
  // Applied only when set by hand: an unconditional call would replace the automatic centre with
  // the kept default of zero.
  if (com_set_) w.SetCenterOfMass(id_, com_);
  if (inertia_set_) w.SetInertiaTensor(id_, inertia_);
  w.SetVelocity(id_, velocity_);
  w.SetAngularVelocity(id_, angular_velocity_);
}

// Only the velocities need copying, since the simulation changes them without passing through a
// setter; the other kept values are already current.
void RigidBody::Store() {
  if (!id_) return;
  const PhysicsWorld& w = physics_->world();
  velocity_ = w.velocity(id_);
  angular_velocity_ = w.angular_velocity(id_);
}

// Runs for both disabling and destruction; the cleared id_ makes a second call return at once.
// Store must come before DestroyBody, because it reads through the handle.
void RigidBody::Release() {
  if (!id_) return;
  Store();
  physics_->world().DestroyBody(id_);
  id_ = {};
  physics_->Remove(this);
  physics_->BodyChanged(*this);
}

void RigidBody::OnDisable() { Release(); }
void RigidBody::OnDestroy() { Release(); }

// Getters read the world while there is a body, else the kept values.
#define BODY_GET(expr, kept) return id_ ? physics_->world().expr : kept

// physics_ is dereferenced only when id_ is set, and OnEnable assigns it first, so getters also
// work on a component that was never enabled.
float RigidBody::mass() const { BODY_GET(mass(id_), mass_); }
void RigidBody::SetMass(float m) {
  if (!(std::isfinite(m) && m > 0)) {
    log::Warning("RigidBody \"{}\": mass {} refused: it must be finite and above 0", name(), m);
    return;
  }
  mass_ = m;
  if (id_) physics_->world().SetMass(id_, m);
}
float RigidBody::drag() const { BODY_GET(drag(id_), drag_); }
void RigidBody::SetDrag(float d) {
  if (!std::isfinite(d)) return;
  // Negative input becomes 0, which keeps the step's divisor 1 + drag * dt at 1 or more. With drag
  // 90 and dt 0.02 it is 2.8.
  drag_ = std::max(0.0f, d);
  if (id_) physics_->world().SetDrag(id_, drag_);
}
float RigidBody::angular_drag() const { BODY_GET(angular_drag(id_), angular_drag_); }
void RigidBody::SetAngularDrag(float d) {
  if (!std::isfinite(d)) return;
  angular_drag_ = std::max(0.0f, d);
  if (id_) physics_->world().SetAngularDrag(id_, angular_drag_);
}
// Read from the member even with a live body, as the setter updates both.
bool RigidBody::use_gravity() const { return use_gravity_; }
void RigidBody::SetUseGravity(bool on) {
  use_gravity_ = on;
  if (id_) physics_->world().SetUseGravity(id_, on);
}
bool RigidBody::is_kinematic() const { return kinematic_; }
void RigidBody::SetKinematic(bool on) {
  kinematic_ = on;
  if (id_) physics_->world().SetKinematic(id_, on);
}
Freeze RigidBody::constraints() const { return freeze_; }
void RigidBody::SetConstraints(Freeze f) {
  freeze_ = f;
  if (id_) physics_->world().SetFreeze(id_, f);
}

Vector3 RigidBody::center_of_mass() const { BODY_GET(center_of_mass(id_), com_); }
void RigidBody::SetCenterOfMass(const Vector3& c) {
  com_set_ = true;
  com_ = c;
  if (id_) physics_->world().SetCenterOfMass(id_, c);
}
// Clearing the flag also makes the next OnEnable leave the centre automatic.
void RigidBody::ResetCenterOfMass() {
  com_set_ = false;
  if (id_) physics_->world().ResetCenterOfMass(id_);
}
Vector3 RigidBody::world_center_of_mass() const {
  BODY_GET(world_center_of_mass(id_), transform().TransformPoint(com_));
}
Vector3 RigidBody::inertia_tensor() const { BODY_GET(inertia_tensor(id_), inertia_); }
void RigidBody::SetInertiaTensor(const Vector3& d) {
  // One test covers three components, since a NaN or infinity in any of them carries into the sum.
  // Zero is accepted; a refusal leaves the previous tensor in force.
  if (!std::isfinite(d.x + d.y + d.z) || d.x < 0 || d.y < 0 || d.z < 0) {
    log::Warning("RigidBody \"{}\": inertia tensor refused: it must be finite and not negative", name());
    return;
  }
  inertia_set_ = true;
  inertia_ = d;
  if (id_) physics_->world().SetInertiaTensor(id_, d);
}
void RigidBody::ResetInertiaTensor() {
  inertia_set_ = false;
  if (id_) physics_->world().ResetInertiaTensor(id_);
}

Vector3 RigidBody::velocity() const { BODY_GET(velocity(id_), velocity_); }
void RigidBody::SetVelocity(const Vector3& v) {
  // While a body exists this copy goes stale as soon as a step changes the velocity; Store
  // refreshes it before the body goes.
  velocity_ = v;
  if (id_) physics_->world().SetVelocity(id_, v);
}
Vector3 RigidBody::angular_velocity() const { BODY_GET(angular_velocity(id_), angular_velocity_); }
void RigidBody::SetAngularVelocity(const Vector3& w) {
  angular_velocity_ = w;
  if (id_) physics_->world().SetAngularVelocity(id_, w);
}
// Without a body the kept linear velocity is the answer for every point, with no share from spin.
Vector3 RigidBody::GetPointVelocity(const Vector3& p) const { BODY_GET(PointVelocity(id_, p), velocity_); }
Vector3 RigidBody::position() const { BODY_GET(body_pose(id_).position, transform().position()); }
Quaternion RigidBody::rotation() const { BODY_GET(body_pose(id_).rotation, transform().rotation()); }

#undef BODY_GET

void RigidBody::MovePosition(const Vector3& p) {
  if (!id_) return;
  physics_->world().MovePosition(id_, p);
  // Records an explicit move, as a kinematic body otherwise follows its transform.
  moved_ = true;
}
void RigidBody::MoveRotation(const Quaternion& r) {
  if (!id_) return;
  physics_->world().MoveRotation(id_, r);
  moved_ = true;
}
void RigidBody::AddForce(const Vector3& f, ForceMode mode) {
  // A force given while there is no body is dropped, not saved for the next OnEnable as a velocity
  // would be.
  if (id_) physics_->world().AddForce(id_, f, mode);
}
void RigidBody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
  if (id_) physics_->world().AddForceAtPosition(id_, f, p, mode);
}
void RigidBody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  if (id_) physics_->world().AddRelativeForce(id_, f, mode);
}
void RigidBody::AddTorque(const Vector3& t, ForceMode mode) {
  if (id_) physics_->world().AddTorque(id_, t, mode);
}
void RigidBody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  if (id_) physics_->world().AddRelativeTorque(id_, t, mode);
}

// Without a body the answer is false.
bool RigidBody::IsSleeping() const { return id_ && physics_->world().IsSleeping(id_); }
void RigidBody::Sleep() {
  if (id_) physics_->world().Sleep(id_);
}
void RigidBody::WakeUp() {
  if (id_) physics_->world().WakeUp(id_);
}

}  // namespace engine
