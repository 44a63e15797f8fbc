#pragma once
// Internal to the physics module: the records behind PhysicsWorld's handles and the Bullet
// objects they own. Only the module's .cpp files include this (it pulls in Bullet).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine::physics_internal {

// Shape user-index tags: what a shape's user pointer points at.
inline constexpr int kColliderShapeTag = 0x5a11;
inline constexpr int kQueryShapeTag = 0x5a12;
// Collision-object user-index tags.
inline constexpr int kColliderObjectTag = 1;
inline constexpr int kBodyObjectTag = 2;
inline constexpr int kQueryObjectTag = 3;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation.Normalized()), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

struct BodyRec;

struct ColliderRec {
  // What moving a member in place touches comes first, together: the handle check, its place in
  // the compound, its leaf frame and kept box, then the description with its pose.
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool alive = false;
  bool in_world = false;
  // While its body's pair with a height field is processed: the member lies too far above the
  // ground to touch it this step (see Impl::MarkClearOfGround).
  bool clear_of_ground = false;
  int compound_index = -1;
  btTransform shape_offset = btTransform::getIdentity();  // leaf frame in the collider frame
  // While a member: its box in the compound's frame, as the compound would find it.
  btVector3 member_lo{0, 0, 0}, member_hi{0, 0, 0};
  ColliderDesc desc;
  PhysicsWorld::Impl* world = nullptr;
  // Leaf geometry (user pointer: this record) and what it needs kept alive.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> inner;  // the unscaled mesh of a scaled triangle mesh
  std::unique_ptr<btTriangleIndexVertexArray> mesh_interface;
  std::shared_ptr<const MeshData> mesh_keep;
  std::shared_ptr<const HeightFieldData> height_keep;
  // Own object of a static collider or of a trigger; null while the collider is a member of its
  // body's compound (or disabled).
  std::unique_ptr<btCollisionObject> object;

  ColliderId id() const { return {index, generation}; }
  bool member_of_compound() const { return desc.body && !desc.is_trigger; }
};

// A body's compound, whose own box the world sets from its members' kept boxes instead of
// asking each member for its box again.
ATTRIBUTE_ALIGNED16(class) CompoundShape final : public btCompoundShape {
 public:
  using btCompoundShape::btCompoundShape;
  void SetLocalAabb(const btVector3& lo, const btVector3& hi) {
    m_localAabbMin = lo;
    m_localAabbMax = hi;
  }
  // getContactBreakingThreshold, which sizes a sphere around the compound's box: worked out
  // again only when the box, the margin or the default threshold changed.
  btScalar ContactBreakingThreshold(btScalar default_threshold) const {
    const btVector3 &lo = m_localAabbMin, &hi = m_localAabbMax;
    if (!(lo.x() == reach_lo_.x() && lo.y() == reach_lo_.y() && lo.z() == reach_lo_.z() && hi.x() == reach_hi_.x() &&
          hi.y() == reach_hi_.y() && hi.z() == reach_hi_.z() && getMargin() == reach_margin_ &&
          default_threshold == reach_default_)) {
      reach_ = getContactBreakingThreshold(default_threshold);
      reach_lo_ = lo;
      reach_hi_ = hi;
      reach_margin_ = getMargin();
      reach_default_ = default_threshold;
    }
    return reach_;
  }

 private:
  mutable btVector3 reach_lo_{0, 0, 0}, reach_hi_{0, 0, 0};
  mutable btScalar reach_margin_ = -1, reach_default_ = -1, reach_ = 0;
};

struct BodyRec {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool alive = false;
  BodyDesc desc;
  std::unique_ptr<CompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<std::uint32_t> colliders;  // attached collider indices, in attach order
  // The compound members' kept boxes (ColliderRec::member_lo, member_hi) side by side, by
  // compound index: the compound's own box is their union, taken without reading each member.
  std::vector<btVector3> member_boxes;
  std::vector<std::uint32_t> joints;     // joints that hold this body (either side)

  // A member moved since the compound's box and the broadphase's were last brought up to date.
  // The compound's frame is the object's moved to the centre of mass (com_frame turns nothing).
  bool bounds_stale = false;
  bool auto_com = true;
  Vector3 com{};  // user centre of mass (object frame) when !auto_com
  bool auto_inertia = true;
  Vector3 inertia{1, 1, 1};      // user diagonal when !auto_inertia
  btTransform com_frame = btTransform::getIdentity();  // object frame -> body (mass) frame
  Vector3 inertia_in_use{1, 1, 1};

  // Accumulated until the next step.
  btVector3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocity_change{0, 0, 0};
  btVector3 torque{0, 0, 0}, angular_acceleration{0, 0, 0}, angular_impulse{0, 0, 0},
      angular_velocity_change{0, 0, 0};
  bool has_move_position = false;
  bool has_move_rotation = false;
  Vector3 move_position{};
  Quaternion move_rotation{};
  // A kinematic body's move of the current step: it starts the step where it was, moving with
  // the velocity that reaches this pose by the step's end.
  btTransform kinematic_target = btTransform::getIdentity();

  BodyId id() const { return {index, generation}; }
  btTransform object_transform() const { return rb->getWorldTransform() * com_frame.inverse(); }
};

struct JointRec {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool alive = false;
  JointDesc desc;
  btTransform frame_a = btTransform::getIdentity();  // in body's object frame
  btTransform frame_b = btTransform::getIdentity();  // in connected body's object frame, or world
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;  // none for a spring joint

  JointId id() const { return {index, generation}; }
};

class Dispatcher;
class PairFilter;

// The broadphase, counting what a kept list of its proxies must notice: a proxy created,
// destroyed or moved, and the step's pass, which moves proxies between its two trees. Moves of
// the proxy being watched (the body whose wheels are casting) are not counted.
class Broadphase final : public btDbvtBroadphase {
 public:
  std::uint64_t changes = 0;
  const btBroadphaseProxy* watched = nullptr;

  btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shape_type, void* user, int group,
                                 int mask, btDispatcher* d) override {
    ++changes;
    return btDbvtBroadphase::createProxy(lo, hi, shape_type, user, group, mask, d);
  }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* d) override {
    ++changes;
    if (proxy == watched) watched = nullptr;
    btDbvtBroadphase::destroyProxy(proxy, d);
  }
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* d) override {
    if (proxy != watched) ++changes;
    btDbvtBroadphase::setAabb(proxy, lo, hi, d);
  }
  void calculateOverlappingPairs(btDispatcher* d) override {
    ++changes;
    btDbvtBroadphase::calculateOverlappingPairs(d);
  }
};

// The broadphase's proxies that touch a box around a body and the rays cast from it, kept while
// the broadphase has not changed, so that the rays of a machine's wheels walk the broadphase once.
struct RayRegion {
  const BodyRec* body = nullptr;
  std::uint64_t changes = 0;
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  std::vector<btBroadphaseProxy*> proxies;
};

// The collider record behind a wrapper or shape, or null for shapes that are not ours.
const ColliderRec* RecOf(const btCollisionObjectWrapper* w);
const ColliderRec* RecOf(const btCollisionShape* s);

// Shape-level filter of a query volume (its shape's user pointer): mask and trigger policy.
struct QueryFilter {
  const PhysicsWorld::Impl* world;
  std::uint32_t mask;
  QueryTriggers triggers;
};

// A fresh record in a reused or new slot; a reused slot's generation moves on, so old handles
// to it stop resolving.
template <class Rec>
Rec& Allocate(std::vector<std::unique_ptr<Rec>>& recs, std::vector<std::uint32_t>& free_list) {
  Rec* r;
  if (!free_list.empty()) {
    r = recs[free_list.back()].get();
    free_list.pop_back();
    const std::uint32_t index = r->index, generation = r->generation;
    *r = Rec();
    r->index = index;
    r->generation = generation + 1;
  } else {
    recs.push_back(std::make_unique<Rec>());
    r = recs.back().get();
    r->index = static_cast<std::uint32_t>(recs.size() - 1);
    r->generation = 1;
  }
  r->alive = true;
  return *r;
}


}  // namespace engine::physics_internal

namespace engine {

struct PhysicsWorld::Impl {
  using BodyRec = physics_internal::BodyRec;
  using ColliderRec = physics_internal::ColliderRec;
  using JointRec = physics_internal::JointRec;

  explicit Impl(const PhysicsSettings& settings);
  ~Impl();

  PhysicsSettings settings;
  std::uint32_t collide_rows[32];  // bit b of row a: layers a and b collide

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<physics_internal::Dispatcher> dispatcher;
  std::unique_ptr<physics_internal::Broadphase> broadphase;
  std::unique_ptr<physics_internal::PairFilter> pair_filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::vector<std::uint32_t> free_bodies, free_colliders, free_joints;

  // Body pairs that must not collide (joints without collision), by (lower, higher) index.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> ignored_pairs;

  // Trigger overlaps of the last step as (lower, higher) collider index, sorted.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> overlaps;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> scratch_overlaps;
  std::vector<TriggerEvent> pending_exits;
  std::vector<TriggerEvent> events;

  // Which colliders are triggers, by collider index, and their indices in ascending order: the
  // per-step trigger passes read these instead of every collider's record.
  std::vector<std::uint8_t> trigger_flags;
  std::vector<std::uint32_t> trigger_indices;
  void NoteTrigger(std::uint32_t index, bool is_trigger);
  bool IsTrigger(std::uint32_t index) const { return index < trigger_flags.size() && trigger_flags[index]; }

  // Bodies whose members moved in place: their boxes are brought up to date once, before the
  // next step or query reads them (see FlushMovedMembers).
  std::vector<std::uint32_t> moved_members;

  // Kinematic bodies moving in the current step, and its length.
  std::vector<std::uint32_t> kinematic_moves;
  float step_dt = 0;

  // Reused by the queries so that a query allocates nothing once warmed up.
  mutable std::vector<RayHit> scratch_hits;
  mutable std::vector<const btCollisionObject*> scratch_exact;
  mutable physics_internal::RayRegion ray_region;

  // The height field whose pair with a body is being processed, while it is; and the contact
  // manifolds of a pair being emptied.
  const ColliderRec* narrow_ground = nullptr;
  btManifoldArray scratch_manifolds;

  // --- Lookup (inline: every force, ray and placement starts with one) ---
  BodyRec* body(BodyId id) const {
    if (!id || id.index >= bodies.size()) return nullptr;
    BodyRec* b = bodies[id.index].get();
    return b->alive && b->generation == id.generation ? b : nullptr;
  }
  ColliderRec* collider(ColliderId id) const {
    if (!id || id.index >= colliders.size()) return nullptr;
    ColliderRec* c = colliders[id.index].get();
    return c->alive && c->generation == id.generation ? c : nullptr;
  }
  JointRec* joint(JointId id) const;
  bool LayersCollide(int a, int b) const { return (collide_rows[a & 31] >> (b & 31)) & 1u; }

  // --- Bodies and colliders ---
  void BuildShape(ColliderRec& c);
  void RebuildBody(BodyRec& b);
  void MoveCompoundChild(BodyRec& b, ColliderRec& c);
  void FlushMovedMembers();
  void AddOwnObject(ColliderRec& c);
  void RemoveOwnObject(ColliderRec& c);
  void PlaceOwnObject(ColliderRec& c);
  void PlaceAttachedTriggers(BodyRec& b);
  btTransform ColliderWorld(const ColliderRec& c) const;
  void Detach(ColliderRec& c);
  void EndOverlaps(std::uint32_t collider_index);
  void WakeAround(const btVector3& min, const btVector3& max);
  void RemoveJointsOf(BodyRec& b);

  // --- Joints ---
  void BuildConstraint(JointRec& j);
  void DropConstraint(JointRec& j);
  void UpdateJointFrames(JointRec& j);
  void ApplySpringJoint(JointRec& j, float dt);
  void IgnorePair(BodyId a, BodyId b, int delta);
  bool PairIgnored(std::uint32_t a, std::uint32_t b) const;

  // --- Step ---
  static void BeforeSolve(btDynamicsWorld* world, btScalar dt);
  static void AfterSolve(btDynamicsWorld* world, btScalar dt);
  void IntegrateForces(BodyRec& b, float dt);
  void FindTriggerOverlaps();
  bool TriggerPairAllowed(const ColliderRec& a, const ColliderRec& b) const;
  bool MarkClearOfGround(const BodyRec& b, const ColliderRec& ground);

  // --- Queries ---
  bool QueryAccepts(const ColliderRec& c, std::uint32_t mask, QueryTriggers triggers) const;
};

}  // namespace engine
