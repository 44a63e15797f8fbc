#pragma once
// The rigid-body world: bodies, colliders, joints, queries and trigger contacts, addressed by
// checked handles. It knows nothing of scenes; the physics components keep it in step with their
// objects. Single-threaded and deterministic: the same calls in the same order give the same
// results.
//
// Bodies move in their object frame (the origin of the object that carries them); the centre of
// mass is an offset in that frame. Colliders attached to a body form its compound shape, except
// triggers, which follow the body without adding mass or contacts. A collider without a body is
// static.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

namespace engine {

struct BodyDesc {
  Pose pose;  // of the object frame
  float mass = 1;
  bool kinematic = false;
  bool use_gravity = true;
  float drag = 0;
  float angular_drag = 0.05f;
  Freeze freeze = Freeze::None;
  std::uint64_t user = 0;  // returned by body_user
};

struct ColliderDesc {
  ShapeDesc shape;
  BodyId body;      // none: a static collider
  Pose pose;        // in the body's object frame, or in world space for a static collider
  int layer = 0;    // 0..31
  bool is_trigger = false;
  bool enabled = true;
  PhysicsMaterial material;
  std::uint64_t user = 0;  // returned by collider_user
};

struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};
  bool queries_hit_triggers = true;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Settings -----------------------------------------------------------------------------
  Vector3 gravity() const;
  void set_gravity(const Vector3& g);
  bool queries_hit_triggers() const;
  void set_queries_hit_triggers(bool on);
  // The collision matrix: every pair of layers collides until told otherwise. It decides
  // contacts and trigger contacts, not queries (those take a mask).
  void SetLayerCollision(int layer_a, int layer_b, bool collide);
  bool LayersCollide(int layer_a, int layer_b) const;

  // --- Stepping -----------------------------------------------------------------------------
  // Advances one fixed step: pending moves, accumulated forces, gravity and drag, the
  // simulation, then the trigger contacts of the new poses.
  void Step(float dt);
  // Trigger contacts found by the last Step, preceded by the exits of colliders removed,
  // disabled or changed since the step before. Valid until the next Step.
  std::span<const TriggerEvent> trigger_events() const;
  // Moves the exits queued for a collider (by its removal or disabling) out of the queue into
  // `out`, for a caller that must deliver them before the collider's owner is gone.
  void TakePendingExits(ColliderId collider, std::vector<TriggerEvent>& out);

  // --- Bodies -------------------------------------------------------------------------------
  BodyId CreateBody(const BodyDesc& desc);
  // Its colliders become static at their current world poses; its joints are removed.
  void DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  std::uint64_t body_user(BodyId body) const;  // 0 for an invalid handle

  Pose body_pose(BodyId body) const;
  // Teleport: no velocity is implied, contacts are not swept.
  void SetBodyPose(BodyId body, const Pose& pose);
  // Reached at the next step; a kinematic body gets the velocity that takes it there.
  void MovePosition(BodyId body, const Vector3& position);
  void MoveRotation(BodyId body, const Quaternion& rotation);

  float mass(BodyId body) const;
  void SetMass(BodyId body, float mass);  // refused (logged) unless finite and > 0
  // Centre of mass in the object frame; automatic (from the colliders) until set.
  Vector3 center_of_mass(BodyId body) const;
  Vector3 world_center_of_mass(BodyId body) const;
  void SetCenterOfMass(BodyId body, const Vector3& local);
  void ResetCenterOfMass(BodyId body);
  // Diagonal inertia about the centre of mass, in the object's axes; automatic until set.
  Vector3 inertia_tensor(BodyId body) const;
  void SetInertiaTensor(BodyId body, const Vector3& diagonal);
  void ResetInertiaTensor(BodyId body);

  Vector3 velocity(BodyId body) const;
  void SetVelocity(BodyId body, const Vector3& v);
  Vector3 angular_velocity(BodyId body) const;  // rad/s, world axes
  void SetAngularVelocity(BodyId body, const Vector3& w);
  // Velocity of the body's material at a world point.
  Vector3 PointVelocity(BodyId body, const Vector3& world_point) const;

  // Drag is a rate per second: each step v <- v / (1 + drag * dt).
  float drag(BodyId body) const;
  void SetDrag(BodyId body, float drag);
  float angular_drag(BodyId body) const;
  void SetAngularDrag(BodyId body, float drag);
  bool use_gravity(BodyId body) const;
  void SetUseGravity(BodyId body, bool on);
  bool kinematic(BodyId body) const;
  void SetKinematic(BodyId body, bool on);
  Freeze freeze(BodyId body) const;
  void SetFreeze(BodyId body, Freeze freeze);

  // Forces accumulate until the next step, which applies and clears them. Ignored on a
  // kinematic body; a sleeping body wakes.
  void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& world_point,
                          ForceMode mode = ForceMode::Force);
  void AddRelativeForce(BodyId body, const Vector3& local_force, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(BodyId body, const Vector3& local_torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping(BodyId body) const;
  void Sleep(BodyId body);
  void WakeUp(BodyId body);

  // --- Colliders ----------------------------------------------------------------------------
  ColliderId CreateCollider(const ColliderDesc& desc);
  void DestroyCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  std::uint64_t collider_user(ColliderId collider) const;  // 0 for an invalid handle

  BodyId collider_body(ColliderId collider) const;
  // Moves the collider onto a body (pose in its object frame) or, with no body, makes it
  // static (pose in world space).
  void AttachCollider(ColliderId collider, BodyId body, const Pose& pose);
  Pose collider_pose(ColliderId collider) const;  // as given: local to the body, or world
  void SetColliderPose(ColliderId collider, const Pose& pose);
  Pose collider_world_pose(ColliderId collider) const;
  void SetColliderShape(ColliderId collider, const ShapeDesc& shape);
  bool collider_trigger(ColliderId collider) const;
  void SetColliderTrigger(ColliderId collider, bool is_trigger);
  bool collider_enabled(ColliderId collider) const;
  void SetColliderEnabled(ColliderId collider, bool enabled);
  int collider_layer(ColliderId collider) const;
  void SetColliderLayer(ColliderId collider, int layer);
  PhysicsMaterial collider_material(ColliderId collider) const;
  void SetColliderMaterial(ColliderId collider, const PhysicsMaterial& material);
  // World-space box around the collider; empty (min > max) when disabled or invalid.
  Aabb collider_bounds(ColliderId collider) const;

  // --- Joints -------------------------------------------------------------------------------
  // The joint's zero pose is the bodies' relative pose at creation. With the automatic
  // connected anchor, the connected anchor is taken from the present poses at creation and
  // whenever SetJoint moves the anchor or axes or switches it on.
  JointId CreateJoint(const JointDesc& desc);
  void DestroyJoint(JointId joint);
  bool IsValid(JointId joint) const;
  // The joint as it stands, with the connected anchor in use.
  JointDesc joint_desc(JointId joint) const;
  // Changes the joint's settings; the bodies and the zero pose stay.
  void SetJoint(JointId joint, const JointDesc& desc);
  // Hinge angle about its axis from the zero pose, degrees.
  float HingeAngle(JointId joint) const;

  // --- Queries ------------------------------------------------------------------------------
  // Directions need not be unit length; a zero direction hits nothing.
  bool Raycast(const Vector3& origin, const Vector3& direction, float max_distance, RayHit* hit,
               std::uint32_t layer_mask, QueryTriggers triggers) const;
  // Fills `hits` with the nearest hits, one per collider, nearest first; returns how many.
  // The colliders of `skip` (a wheel's own machine) are left out before any shape is tested.
  int RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance,
                 std::span<RayHit> hits, std::uint32_t layer_mask, QueryTriggers triggers,
                 BodyId skip = {}) const;
  // Colliders touching the box, in handle order, appended to `out`; returns how many.
  int OverlapBox(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation,
                 std::vector<ColliderId>& out, std::uint32_t layer_mask, QueryTriggers triggers) const;
  bool CheckBox(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation,
                std::uint32_t layer_mask, QueryTriggers triggers) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
