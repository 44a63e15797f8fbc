/*
 * Runs the game's physics on Bullet: rigid bodies, colliders, triggers and forces live in records
 * that public methods reach through checked handles. A solid collider on a body is a child of that
 * body's compound shape, while static colliders and triggers have a collision object of their own.
 * Most changes to a collider therefore take it out of the world, edit its record, rebuild its
 * shape if needed and put it back. Step turns queued moves and accumulated forces into velocities,
 * lets Bullet solve once, then compares trigger overlaps with the previous step's to make events.
 * Which shapes may touch is decided in stages: broadphase pair, object pair, height-field
 * shortcut, then child shapes by layer.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/physics/internal/world_impl.h"

namespace engine {

using physics_internal::BodyRec;
using physics_internal::ColliderRec;
using physics_internal::FromBt;
using physics_internal::JointRec;
using physics_internal::ToBt;
namespace pi = physics_internal;

namespace physics_internal {

// The collider record behind a wrapper: its own shape or the nearest ancestor's (a triangle of
// a mesh or height field belongs to the mesh's collider).
const ColliderRec* RecOf(const btCollisionObjectWrapper* w) {
  // The tag is checked before the cast, because the user pointer of any other shape need not be a
  // ColliderRec. An untagged shape, such as a single triangle under test, sends the walk on to its
  // parent.
  for (; w; w = w->m_parent) {
    const btCollisionShape* s = w->getCollisionShape();
    if (s && s->getUserIndex() == kColliderShapeTag) return static_cast<const ColliderRec*>(s->getUserPointer());
  }
  return nullptr;
}

// A bare shape has no parents to climb, so anything that is not a collider's own outer shape gives
// null.
const ColliderRec* RecOf(const btCollisionShape* s) {
  return s && s->getUserIndex() == kColliderShapeTag ? static_cast<const ColliderRec*>(s->getUserPointer()) : nullptr;
}

// The std::max relies on the order in which CombineMode lists its values, so reordering them would
// change contacts. Example: 0.5 with Average against 0.4 with Multiply picks Multiply and gives
// 0.2.
float Combine(float a, CombineMode ma, float b, CombineMode mb) {
  switch (std::max(ma, mb)) {
    case CombineMode::Average: return (a + b) * 0.5f;
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  // Reached only by a value outside the enumeration; it then behaves as Average.
  return (a + b) * 0.5f;
}

// Material combination at each new contact point.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
  // A compound can hold colliders of different materials while its rigid body carries a single
  // friction value, so materials are looked up from the two touching child shapes.
  const ColliderRec* a = RecOf(w0);
  const ColliderRec* b = RecOf(w1);
  // Without two records the friction and restitution that Bullet has already combined stay in the
  // point.
  if (!a || !b) return false;
  const PhysicsMaterial& ma = a->desc.material;
  const PhysicsMaterial& mb = b->desc.material;
  cp.m_combinedFriction = Combine(ma.dynamic_friction, ma.friction_combine, mb.dynamic_friction, mb.friction_combine);
  cp.m_combinedRestitution = Combine(ma.bounciness, ma.bounce_combine, mb.bounciness, mb.bounce_combine);
  return true;
}

// Child shapes of compounds are filtered here: by the layer matrix for contacts, by the mask
// for a query volume.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  // After the swap a query shape given on either side sits in s1, so one branch serves both
  // orders.
  if (s0 && s0->getUserIndex() == kQueryShapeTag) std::swap(s0, s1);
  const ColliderRec* a = RecOf(s0);
  if (s1 && s1->getUserIndex() == kQueryShapeTag) {
    const auto* q = static_cast<const QueryFilter*>(s1->getUserPointer());
    return !a || q->world->QueryAccepts(*a, q->mask, q->triggers);
  }
  const ColliderRec* b = RecOf(s1);
  if (!a || !b) return true;
  // narrow_ground is set only while NearCallback runs the pass for a body over that field. Outside
  // it the clear_of_ground marks may be left from an earlier pass and must not be read.
  if (const ColliderRec* ground = a->world->narrow_ground) {
    if ((b == ground && a->clear_of_ground) || (a == ground && b->clear_of_ground)) return false;
  }
  // The order of the two layers does not matter, since SetLayerCollision writes both halves of the
  // matrix.
  return a->world->LayersCollide(a->desc.layer, b->desc.layer);
}

// A body or a static collider that is not a trigger: what the simulation pairs.
bool SimulationObject(const btCollisionObject* o) {
  // The body tag has to be tested first: a body's user pointer is a BodyRec, so the cast to
  // ColliderRec below holds only for objects with the collider tag.
  if (o->getUserIndex() == kBodyObjectTag) return true;
  return o->getUserIndex() == kColliderObjectTag && !static_cast<const ColliderRec*>(o->getUserPointer())->desc.is_trigger;
}

// Adds the module's own rules for pairs of objects and carries a plain pointer to the world, which
// is how NearCallback, a free function, reaches the Impl. It does not own that world.
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* world)
      : btCollisionDispatcher(config), world_(world) {}

  PhysicsWorld::Impl& world() const { return *world_; }

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // Bullet's own test comes first. It refuses pairs in which neither side is active, which is
    // what lets a sleeping body on a static collider cost nothing.
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    // Query volumes and triggers reach here only from their own contact tests: let them through.
    if (!SimulationObject(a) || !SimulationObject(b)) return true;
    const bool a_body = a->getUserIndex() == kBodyObjectTag;
    const bool b_body = b->getUserIndex() == kBodyObjectTag;
    if (!a_body && !b_body) return false;  // two static colliders
    if (a_body && b_body) {
      const auto* ra = static_cast<const BodyRec*>(a->getUserPointer());
      const auto* rb = static_cast<const BodyRec*>(b->getUserPointer());
      // Neither side can be pushed, so contacts between two kinematic bodies would have nothing to
      // solve.
      if (ra->desc.kinematic && rb->desc.kinematic) return false;
      // Ignored pairs are looked up by body index, so they cover all colliders of both bodies at
      // once.
      return !world_->PairIgnored(ra->index, rb->index);
    }
    // The earlier returns leave exactly one body and one static collider here.
    const btCollisionObject* body = a_body ? a : b;
    const auto* rb = static_cast<const BodyRec*>(body->getUserPointer());
    // Kinematic against static: nothing to solve. The layer matrix is applied per child shape.
    return !rb->desc.kinematic;
  }

 private:
  PhysicsWorld::Impl* world_;
};

// A body over a height field overlaps it in the broadphase wherever it is (the field's box spans
// the map), so each of the body's colliders would be tested against the triangles beneath it
// every step, though a machine riding on its wheels touches the ground with none of them. Members
// too high above the triangles within reach to make a contact are left out of the pair's pass;
// with none left the pass is skipped, its contacts dropped as the pass would have dropped them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Puts the body first. In a pair of two bodies o1 is still a body, so `field` stays null and the
  // pair takes the default path.
  if (o0->getUserIndex() != kBodyObjectTag) std::swap(o0, o1);
  const auto* field = o1->getUserIndex() == kColliderObjectTag ? static_cast<const ColliderRec*>(o1->getUserPointer()) : nullptr;
  // height_keep is set only for a height field that was built successfully, so it tells such a
  // collider from all others. A pair that needsCollision refuses goes to the default callback as
  // well, which refuses it again without measuring any boxes.
  if (o0->getUserIndex() != kBodyObjectTag || !field || !field->height_keep || !d.needsCollision(o0, o1)) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    return;
  }
  // The downcast holds because this callback is installed only on the Dispatcher made in Impl's
  // constructor.
  PhysicsWorld::Impl& w = static_cast<Dispatcher&>(d).world();
  if (w.MarkClearOfGround(*static_cast<const BodyRec*>(o0->getUserPointer()), *field)) {
    // Nothing of the body can touch the ground this step, so the pair keeps no algorithm: its
    // members' contact manifolds, empty, would otherwise be read by every step's solver.
    if (pair.m_algorithm) {
      // Bullet builds algorithms in memory taken from the dispatcher, so the destructor is run by
      // hand and the memory handed back, not deleted. The null pointer makes the default callback
      // create a new algorithm once the body comes near the ground again.
      pair.m_algorithm->~btCollisionAlgorithm();
      d.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  // Set for exactly the length of this pass, during which ChildPairAllowed drops the members just
  // marked clear. Left set, it would filter other pairs by marks that were not made for them.
  w.narrow_ground = field;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
  w.narrow_ground = nullptr;
}

// Broadphase pairs: triggers take no part in the simulation's pairs (their contacts are found
// after the step), and two static colliders never pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Objects with any other tag never form a simulation pair.
    if (a->getUserIndex() != kBodyObjectTag && a->getUserIndex() != kColliderObjectTag) return false;
    if (b->getUserIndex() != kBodyObjectTag && b->getUserIndex() != kColliderObjectTag) return false;
    const bool a_col = a->getUserIndex() == kColliderObjectTag;
    const bool b_col = b->getUserIndex() == kColliderObjectTag;
    if (a_col && b_col) return false;
    // The flag is read from the record, so a collider that changes between trigger and solid has
    // to leave the broadphase and enter it again; SetColliderTrigger does so through Detach and
    // Attach.
    if (a_col && static_cast<const ColliderRec*>(a->getUserPointer())->desc.is_trigger) return false;
    if (b_col && static_cast<const ColliderRec*>(b->getUserPointer())->desc.is_trigger) return false;
    return true;
  }
};

}  // namespace physics_internal

namespace {

// Smallest half extent or radius passed to Bullet, in metres, so that a collider scaled to zero
// still has some size.
constexpr float kMinExtent = 1e-4f;
constexpr float kConvexMargin = 0.01f;

// Gate for vectors coming from callers: one NaN or infinity in a pose or velocity would spread
// through contacts and boxes to other bodies.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float ShapeVolume(const ShapeDesc& s) {
  constexpr float kPi = 3.14159265f;
  switch (s.type) {
    case ShapeType::Box: return 8.0f * std::abs(s.half_extents.x * s.half_extents.y * s.half_extents.z);
    case ShapeType::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeType::Capsule: {
      // A height below two radii leaves no cylinder, and the capsule counts as a sphere: radius
      // 0.5 with height 0.6 gives -0.4, clamped to 0.
      const float cyl = std::max(0.0f, s.height - 2 * s.radius);
      return kPi * s.radius * s.radius * cyl + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    case ShapeType::ConvexMesh:
    case ShapeType::TriangleMesh: {
      if (!s.mesh || s.mesh->vertices.empty()) return 0;
      Vector3 lo = s.mesh->vertices[0], hi = lo;
      for (const Vector3& v : s.mesh->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
      }
      // A mirroring scale makes a component negative, hence the absolute value of the product.
      const Vector3 d = Vector3::Scale(hi - lo, s.mesh_scale);
      return std::abs(d.x * d.y * d.z);
    }
    case ShapeType::HeightField: return 0;
  }
  return 0;
}

// A hull needs only points. Triangles also need whole triples and indices within the vertex array,
// because Bullet reads the arrays through raw pointers and checks neither.
bool ValidMesh(const MeshData& m, bool need_triangles) {
  if (m.vertices.empty()) return false;
  if (!need_triangles) return true;
  if (m.indices.size() < 3 || m.indices.size() % 3 != 0) return false;
  for (std::uint32_t i : m.indices)
    if (i >= m.vertices.size()) return false;
  return true;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Impl: set-up and lookup

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
  // One 32-bit row per layer with one bit per other layer; all bits set means every layer collides
  // with every layer until SetLayerCollision clears some.
  for (auto& row : collide_rows) row = 0xFFFFFFFFu;
  // These three callbacks are global in Bullet and so shared by all worlds of the process. They
  // keep no world of their own and find it through the collider record or query filter they are
  // given.
  gContactAddedCallback = &pi::ContactAdded;
  gCompoundChildShapePairCallback = &pi::ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &pi::ChildPairAllowed;
  config = std::make_unique<btDefaultCollisionConfiguration>();
  // The Bullet world created further down keeps plain pointers to the configuration, dispatcher,
  // broadphase and solver, so these come first and have to outlive it.
  dispatcher = std::make_unique<pi::Dispatcher>(config.get(), this);
  dispatcher->setNearCallback(&pi::NearCallback);
  broadphase = std::make_unique<pi::Broadphase>();
  pair_filter = std::make_unique<pi::PairFilter>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pair_filter.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  // Gravity, forces and drag are applied by Step itself, per body.
  world->setGravity(btVector3(0, 0, 0));
  // Static colliders and triggers update their boxes when they move; only awake bodies each step.
  world->setForceUpdateAllAabbs(false);
  // The last argument selects the moment: true runs before the solver, false after it. Bullet
  // stores one user pointer for both, so both calls must pass the same `this`.
  world->setInternalTickCallback(&Impl::BeforeSolve, this, true);
  world->setInternalTickCallback(&Impl::AfterSolve, this, false);
}

// The step's own bookkeeping gave moving kinematic bodies no velocity (they have not moved yet):
// give them the velocity of their move, so that contacts and joints see them travel.
void PhysicsWorld::Impl::BeforeSolve(btDynamicsWorld* dw, btScalar dt) {
  auto& w = *static_cast<Impl*>(dw->getWorldUserInfo());
  // Only bodies that Step queued are touched. Example: a target 0.1 m ahead with dt 0.02 gives 5
  // m/s, which a body standing on this one feels through friction.
  for (std::uint32_t i : w.kinematic_moves) {
    BodyRec& b = *w.bodies[i];
    btVector3 lin, ang;
    btTransformUtil::calculateVelocity(b.rb->getWorldTransform(), b.kinematic_target, dt, lin, ang);
    b.rb->setLinearVelocity(lin);
    b.rb->setAngularVelocity(ang);
  }
}

// ... and put them where their move ends.
void PhysicsWorld::Impl::AfterSolve(btDynamicsWorld* dw, btScalar) {
  auto& w = *static_cast<Impl*>(dw->getWorldUserInfo());
  for (std::uint32_t i : w.kinematic_moves) {
    BodyRec& b = *w.bodies[i];
    // Bullet derives a kinematic body's velocity from the difference between its interpolation and
    // world transforms. With both at the target, the next step finds none, so a platform that is
    // not moved again stands still.
    b.rb->setWorldTransform(b.kinematic_target);
    b.rb->setInterpolationWorldTransform(b.kinematic_target);
    w.world->updateSingleAabb(b.rb.get());
  }
}

PhysicsWorld::Impl::~Impl() {
  // Constraints refer to rigid bodies, so they go first. Objects then leave the world before the
  // records that own them are freed; dead records hold nothing in the world any more.
  for (auto& j : joints)
    if (j->alive) DropConstraint(*j);
  for (auto& c : colliders)
    if (c->alive && c->in_world) world->removeCollisionObject(c->object.get());
  for (auto& b : bodies)
    if (b->alive) world->removeRigidBody(b->rb.get());
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

// Checks the index before touching the table, then compares generations. Example: handle {3, 1},
// held while slot 3 now carries generation 2, gives null and not the newer joint.
JointRec* PhysicsWorld::Impl::joint(JointId id) const {
  if (!id || id.index >= joints.size()) return nullptr;
  JointRec* j = joints[id.index].get();
  return j->alive && j->generation == id.generation ? j : nullptr;
}

// ------------------------------------------------------------------------------------------
// Settings

Vector3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }
void PhysicsWorld::set_gravity(const Vector3& g) {
  if (!Finite(g)) {
    log::Warning("Physics: gravity ({}, {}, {}) refused: not finite", g.x, g.y, g.z);
    return;
  }
  impl_->settings.gravity = g;
  // IntegrateForces skips sleeping bodies, so without waking them they would stay at rest under
  // the old gravity.
  for (auto& b : impl_->bodies)
    if (b->alive && !b->desc.kinematic) b->rb->activate(true);
}
bool PhysicsWorld::queries_hit_triggers() const { return impl_->settings.queries_hit_triggers; }
void PhysicsWorld::set_queries_hit_triggers(bool on) { impl_->settings.queries_hit_triggers = on; }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  // A layer is used both as a row index and as a shift count of a 32-bit mask, so 32 or a negative
  // value must not get through.
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Warning("Physics: layer collision {} / {} refused: layers are 0..31", a, b);
    return;
  }
  // Writes one direction; it is called for both so that the matrix stays symmetric. Layers 3 and 5
  // change bit 5 of row 3 and bit 3 of row 5.
  auto set = [&](int r, int c) {
    if (collide) impl_->collide_rows[r] |= 1u << c;
    else impl_->collide_rows[r] &= ~(1u << c);
  };
  set(a, b);
  set(b, a);
  // Awake bodies re-test their contacts next step; sleeping ones would keep stale ones.
  for (auto& body : impl_->bodies)
    if (body->alive && !body->desc.kinematic) body->rb->activate(true);
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->LayersCollide(a, b);
}

// ------------------------------------------------------------------------------------------
// Shapes and colliders

void PhysicsWorld::Impl::BuildShape(ColliderRec& c) {
  // The collider must be out of the world here, since Bullet keeps raw pointers to the old shape.
  // The members are released from the outside in: the scaled shape refers to `inner`, that to the
  // mesh interface, and that to the arrays held by mesh_keep.
  c.shape.reset();
  c.inner.reset();
  c.mesh_interface.reset();
  c.mesh_keep.reset();
  c.height_keep.reset();
  c.shape_offset.setIdentity();
  const ShapeDesc& s = c.desc.shape;
  ShapeType type = s.type;
  // Only the local `type` changes, so the record still says TriangleMesh and a later rebuild off
  // the body gives the triangles back. A trigger on a body keeps its triangles because it is not
  // part of the compound.
  if (type == ShapeType::TriangleMesh && c.desc.body && !c.desc.is_trigger) {
    // A moving body collides with the hull of its mesh: hollow meshes only make sense static.
    type = ShapeType::ConvexMesh;
  }
  switch (type) {
    case ShapeType::Box: {
      // Negative extents are folded to positive and zero ones raised to the minimum.
      const Vector3 h{std::max(std::abs(s.half_extents.x), kMinExtent), std::max(std::abs(s.half_extents.y), kMinExtent),
                      std::max(std::abs(s.half_extents.z), kMinExtent)};
      // Example for the margin set next: half extents (0.5, 0.01, 0.5) give min(0.04, 0.01 * 0.5)
      // = 0.005, while a unit box keeps 0.04.
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The default margin sits inside the box; keep it below the smallest half extent.
      box->setMargin(std::min<btScalar>(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
      c.shape = std::move(box);
      break;
    }
    case ShapeType::Sphere: c.shape = std::make_unique<btSphereShape>(std::max(std::abs(s.radius), kMinExtent)); break;
    case ShapeType::Capsule: {
      const float r = std::max(std::abs(s.radius), kMinExtent);
      // Bullet measures a capsule between the centres of its caps, the description from end to
      // end. Radius 0.5 with height 2 becomes 1; a height below two radii becomes 0, which is a
      // sphere.
      const float h = std::max(0.0f, std::abs(s.height) - 2 * r);
      if (s.direction == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (s.direction == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      else c.shape = std::make_unique<btCapsuleShape>(r, h);
      break;
    }
    case ShapeType::ConvexMesh: {
      // On bad data the collider still gets a shape, an empty one, so its handle stays valid and
      // SetColliderShape can replace it later. RebuildBody leaves empty shapes out of the
      // compound.
      if (!s.mesh || !ValidMesh(*s.mesh, false)) {
        log::Error("Physics: convex mesh collider without vertices; it collides with nothing");
        c.shape = std::make_unique<btEmptyShape>();
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // The scale is baked into the points. Passing false puts off the box calculation, which is
      // then done once for all points and not again after each.
      for (const Vector3& v : s.mesh->vertices) hull->addPoint(ToBt(Vector3::Scale(v, s.mesh_scale)), false);
      hull->recalcLocalAabb();
      hull->setMargin(kConvexMargin);
      c.shape = std::move(hull);
      break;
    }
    case ShapeType::TriangleMesh: {
      if (!s.mesh || !ValidMesh(*s.mesh, true)) {
        log::Error("Physics: triangle mesh collider with no valid triangles; it collides with nothing");
        c.shape = std::make_unique<btEmptyShape>();
        break;
      }
      // Bullet does not copy the vertex and index arrays. This shared pointer keeps them alive as
      // long as the shape that reads them.
      c.mesh_keep = s.mesh;
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(s.mesh->indices.size() / 3);
      // Bullet reads the arrays raw, by these strides and types: Vector3 must begin with three
      // consecutive floats, and indices must stay 32 bits wide. A change to either type has to be
      // matched here.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.mesh->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
      part.m_numVertices = static_cast<int>(s.mesh->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.mesh->vertices.data());
      part.m_vertexStride = sizeof(Vector3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      c.mesh_interface = std::make_unique<btTriangleIndexVertexArray>();
      c.mesh_interface->addIndexedMesh(part, PHY_INTEGER);
      // The tree is built over the unscaled mesh and the outer shape applies mesh_scale. That
      // outer shape only points at the tree, so the tree is moved into `inner` to live as long.
      // The collider tag goes on the outer shape, which RecOf reaches by climbing.
      auto bvh = std::make_unique<btBvhTriangleMeshShape>(c.mesh_interface.get(), true);
      c.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(s.mesh_scale));
      c.inner = std::move(bvh);
      break;
    }
    case ShapeType::HeightField: {
      const HeightFieldData* h = s.height_field.get();
      // The product is taken in size_t so that large grids cannot overflow an int. Writing !(size
      // > 0) refuses NaN along with zero and negative sizes.
      if (!h || h->columns < 2 || h->rows < 2 || h->heights.size() != std::size_t(h->columns) * std::size_t(h->rows) ||
          !(h->size_x > 0) || !(h->size_z > 0)) {
        log::Error("Physics: height field needs at least 2 x 2 samples, matching heights and a positive size; "
                   "it collides with nothing");
        c.shape = std::make_unique<btEmptyShape>();
        break;
      }
      // Keeps the samples alive for Bullet, which does not copy them, and marks the collider as a
      // usable height field for NearCallback.
      c.height_keep = s.height_field;
      // The lowest and highest samples bound the field vertically, and their middle goes into the
      // offset: heights from 2 to 10 lift Bullet's centred grid by 6.
      auto [lo, hi] = std::minmax_element(h->heights.begin(), h->heights.end());
      auto field = std::make_unique<btHeightfieldTerrainShape>(h->columns, h->rows, h->heights.data(), *lo, *hi, 1, false);
      // There is one cell fewer than there are samples: 101 columns over 200 m give cells of 2 m.
      const float sx = h->size_x / float(h->columns - 1);
      const float sz = h->size_z / float(h->rows - 1);
      field->setLocalScaling(btVector3(sx, 1, sz));
      field->buildAccelerator();
      // Bullet centres the grid on its box; ours starts at the (0, 0) sample.
      c.shape_offset.setOrigin(btVector3(h->size_x * 0.5f, (*lo + *hi) * 0.5f, h->size_z * 0.5f));
      c.shape = std::move(field);
      break;
    }
  }
  // This tag and pointer are what RecOf looks for. The pointer is the record's address, so a
  // record must stay at one place in memory while its shape exists.
  c.shape->setUserIndex(pi::kColliderShapeTag);
  c.shape->setUserPointer(&c);
}

// The result leaves out shape_offset; code that places a Bullet shape multiplies it in afterwards.
// Without a living body the collider's pose is already a world pose.
btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderRec& c) const {
  if (const BodyRec* b = body(c.desc.body)) return b->object_transform() * ToBt(c.desc.pose);
  return ToBt(c.desc.pose);
}

void PhysicsWorld::Impl::AddOwnObject(ColliderRec& c) {
  // The object survives RemoveOwnObject and is used again. Its shape, flags, placement and
  // material are set anew each time, as any of them may have changed while it was out of the
  // world.
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(pi::kColliderObjectTag);
    c.object->setUserPointer(&c);
  }
  c.object->setCollisionShape(c.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.desc.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setWorldTransform(ColliderWorld(c) * c.shape_offset);
  c.object->setFriction(c.desc.material.dynamic_friction);
  c.object->setRestitution(c.desc.material.bounciness);
  world->addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  // A static object counts as asleep, so a sleeping body resting on it costs nothing. A trigger
  // stays awake: its overlaps with sleeping bodies go on counting.
  c.object->forceActivationState(c.desc.is_trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.in_world = true;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRec& c) {
  if (!c.in_world) return;
  // The box is measured while the object still stands there. After the removal, sleeping bodies
  // inside it are woken, since they may have rested on it. A trigger supports nothing, so its
  // removal wakes no one.
  btVector3 lo, hi;
  c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
  world->removeCollisionObject(c.object.get());
  c.in_world = false;
  if (!c.desc.is_trigger) WakeAround(lo, hi);
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRec& c) {
  // A collider outside the world needs no placing: AddOwnObject works out its transform when it
  // returns. For one inside, the box must be refreshed by hand, as the world does not update the
  // boxes of static objects by itself.
  if (!c.in_world) return;
  c.object->setWorldTransform(ColliderWorld(c) * c.shape_offset);
  world->updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::PlaceAttachedTriggers(BodyRec& b) {
  // Attached triggers are not children of the compound, so Bullet does not carry them along; they
  // are placed here whenever the body has moved. A world without triggers skips the walk over
  // colliders.
  if (trigger_indices.empty()) return;
  for (std::uint32_t i : b.colliders)
    if (IsTrigger(i)) PlaceOwnObject(*colliders[i]);
}

// Keeps two views of the same fact: a flag per slot for quick tests and a sorted list for walking
// the triggers. Both must change together. The erase relies on this: a set flag means the index is
// in the list, so lower_bound lands on it.
void PhysicsWorld::Impl::NoteTrigger(std::uint32_t index, bool is_trigger) {
  if (index >= trigger_flags.size()) trigger_flags.resize(index + 1, 0);
  if (trigger_flags[index] == is_trigger) return;
  trigger_flags[index] = is_trigger;
  const auto at = std::lower_bound(trigger_indices.begin(), trigger_indices.end(), index);
  if (is_trigger) trigger_indices.insert(at, index);
  else trigger_indices.erase(at);
}

// Works by bounding boxes, so a body that is merely near may be woken as well. Returning true from
// process continues the search past the first find.
void PhysicsWorld::Impl::WakeAround(const btVector3& lo, const btVector3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == pi::kBodyObjectTag && !static_cast<BodyRec*>(o->getUserPointer())->desc.kinematic)
        o->activate(true);
      return true;
    }
  } waker;
  broadphase->aabbTest(lo, hi, waker);
}

// Takes a collider out of whatever holds it (own object or its body's compound).
void PhysicsWorld::Impl::Detach(ColliderRec& c) {
  // Overlaps end while the collider still has its current id, which the Exit events record.
  // DestroyCollider therefore calls Detach before it frees the slot.
  EndOverlaps(c.index);
  RemoveOwnObject(c);
  if (BodyRec* b = body(c.desc.body)) {
    // The index leaves the list before RebuildBody reads it, so the new centre of mass and inertia
    // no longer count this collider.
    std::erase(b->colliders, c.index);
    if (c.compound_index >= 0) {
      c.compound_index = -1;
      RebuildBody(*b);
    }
  }
}

// Puts an enabled collider into the world: as a member of its body's compound or as its own
// object. The caller has detached it first.
static void Attach(PhysicsWorld::Impl& w, ColliderRec& c) {
  // A disabled collider exists only as its record; SetColliderEnabled brings it in later with
  // whatever pose and shape the record holds by then.
  if (!c.desc.enabled) return;
  if (BodyRec* b = w.body(c.desc.body)) {
    // CreateCollider has already listed the index while Detach removes it, so the search covers
    // both cases and keeps it listed once.
    if (std::find(b->colliders.begin(), b->colliders.end(), c.index) == b->colliders.end()) b->colliders.push_back(c.index);
    if (c.member_of_compound()) {
      w.RebuildBody(*b);
      return;
    }
  }
  // Reached by static colliders and by those of a body that are not part of its compound.
  w.AddOwnObject(c);
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
  ColliderDesc d = desc;
  if (d.layer < 0 || d.layer > 31) {
    log::Warning("Physics: collider layer {} is not 0..31; using 0", d.layer);
    d.layer = 0;
  }
  if (!Finite(d.pose.position) || !Finite(d.pose.rotation)) {
    log::Warning("Physics: collider pose is not finite; using the identity");
    d.pose = {};
  }
  if (d.body && !impl_->body(d.body)) {
    log::Warning("Physics: collider attached to a destroyed body; it is static");
    d.body = {};
  }
  if (d.body && d.shape.type == ShapeType::HeightField) {
    log::Warning("Physics: a height field cannot move with a body; it stays static where it is");
    // The pose was relative to the body, so it is turned into a world pose before the link to the
    // body is dropped; the field stays where it would have appeared.
    d.pose = FromBt(impl_->body(d.body)->object_transform() * ToBt(d.pose));
    d.body = {};
  }
  ColliderRec& c = physics_internal::Allocate(impl_->colliders, impl_->free_colliders);
  c.world = impl_.get();
  c.desc = d;
  impl_->NoteTrigger(c.index, d.is_trigger);
  // The shape has to exist before Attach, which hands it to the compound or to the collision
  // object.
  impl_->BuildShape(c);
  if (BodyRec* b = impl_->body(d.body)) b->colliders.push_back(c.index);
  Attach(*impl_, c);
  return c.id();
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  // Detach takes the collider out of Bullet's structures first, because the object and shapes
  // freed below are still referenced from there.
  impl_->Detach(*c);
  impl_->NoteTrigger(c->index, false);
  c->alive = false;
  c->object.reset();
  c->shape.reset();
  c->inner.reset();
  c->mesh_interface.reset();
  c->mesh_keep.reset();
  c->height_keep.reset();
  impl_->free_colliders.push_back(c->index);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->collider(id) != nullptr; }
std::uint64_t PhysicsWorld::collider_user(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.user : 0;
}
BodyId PhysicsWorld::collider_body(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.body : BodyId{};
}

void PhysicsWorld::AttachCollider(ColliderId id, BodyId body, const Pose& pose) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  if (body && !impl_->body(body)) body = {};
  if (body && c->desc.shape.type == ShapeType::HeightField) {
    log::Warning("Physics: a height field cannot move with a body; it stays static");
    return;
  }
  // Detach finds the old body through desc.body, so it has to run before the new body is written.
  // The refusals above come earlier still and leave the collider untouched.
  impl_->Detach(*c);
  c->desc.body = body;
  c->desc.pose = pose;
  impl_->BuildShape(*c);  // a triangle mesh becomes a hull on a body, and back
  Attach(*impl_, *c);
}

Pose PhysicsWorld::collider_pose(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.pose : Pose{};
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  ColliderRec* c = impl_->collider(id);
  if (!c || !Finite(pose.position) || !Finite(pose.rotation)) return;
  // An unchanged pose returns at once, without waking anything or updating boxes.
  if (c->desc.pose == pose) return;
  c->desc.pose = pose;
  if (!c->desc.enabled) return;
  if (c->compound_index >= 0) {
    // A compound_index of 0 or more means the collider is a child of a living body's compound, so
    // the lookup cannot give null: Detach and DestroyBody both reset the index.
    BodyRec& b = *impl_->body(c->desc.body);
    // With the centre of mass and inertia set by hand a move changes neither: the child moves in
    // place (a wheel's collider follows its spring every step) instead of rebuilding the compound.
    if (b.auto_com || b.auto_inertia) impl_->RebuildBody(b);
    else impl_->MoveCompoundChild(b, *c);
  } else if (c->in_world) {
    // Bodies are woken around both the old and the new box: those at the old place may have lost
    // their support, those at the new place may now be touched.
    btVector3 lo, hi;
    c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
    impl_->PlaceOwnObject(*c);
    if (!c->desc.is_trigger) {
      impl_->WakeAround(lo, hi);
      c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
      impl_->WakeAround(lo, hi);
    }
  }
}

Pose PhysicsWorld::collider_world_pose(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? FromBt(impl_->ColliderWorld(*c)) : Pose{};
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& shape) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  if (c->desc.body && shape.type == ShapeType::HeightField) {
    log::Warning("Physics: a height field cannot move with a body; shape change refused");
    return;
  }
  // Detach ends the collider's overlaps. A trigger that still overlaps after the change thus
  // reports an Exit and then an Enter in the next step.
  impl_->Detach(*c);
  c->desc.shape = shape;
  impl_->BuildShape(*c);
  Attach(*impl_, *c);
}

bool PhysicsWorld::collider_trigger(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c && c->desc.is_trigger;
}
void PhysicsWorld::SetColliderTrigger(ColliderId id, bool on) {
  ColliderRec* c = impl_->collider(id);
  if (!c || c->desc.is_trigger == on) return;
  impl_->Detach(*c);
  // The flag changes between the two halves: Detach still needs the old one to decide whether to
  // wake neighbours. The shape is rebuilt because a triangle mesh on a body is a hull when solid
  // and triangles when a trigger.
  c->desc.is_trigger = on;
  impl_->NoteTrigger(c->index, on);
  impl_->BuildShape(*c);
  Attach(*impl_, *c);
}

bool PhysicsWorld::collider_enabled(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c && c->desc.enabled;
}
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool on) {
  ColliderRec* c = impl_->collider(id);
  if (!c || c->desc.enabled == on) return;
  // No rebuild of the shape is needed, as it does not depend on the enabled flag.
  impl_->Detach(*c);
  c->desc.enabled = on;
  Attach(*impl_, *c);
}

int PhysicsWorld::collider_layer(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.layer : 0;
}
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  ColliderRec* c = impl_->collider(id);
  if (!c || layer < 0 || layer > 31 || c->desc.layer == layer) return;
  // Overlaps are re-found under the new layer at the next step.
  impl_->EndOverlaps(c->index);
  // Layers are read from the record at each child pair test, so nothing is rebuilt; the body is
  // woken so that its contacts are tested again.
  c->desc.layer = layer;
  if (BodyRec* b = impl_->body(c->desc.body)) b->rb->activate(true);
}

PhysicsMaterial PhysicsWorld::collider_material(ColliderId id) const {
  const ColliderRec* c = impl_->collider(id);
  return c ? c->desc.material : PhysicsMaterial{};
}
void PhysicsWorld::SetColliderMaterial(ColliderId id, const PhysicsMaterial& m) {
  ColliderRec* c = impl_->collider(id);
  if (!c) return;
  // ContactAdded reads materials from the record, so contacts follow from here. The object's own
  // values only feed Bullet's default combination.
  c->desc.material = m;
  if (c->object) {
    c->object->setFriction(m.dynamic_friction);
    c->object->setRestitution(m.bounciness);
  }
}

Aabb PhysicsWorld::collider_bounds(ColliderId id) const {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const ColliderRec* c = impl_->collider(id);
  // An inverted infinite box stands for "nothing": joined to another box by component-wise min and
  // max, it leaves that box unchanged.
  if (!c || !c->desc.enabled) return {{inf, inf, inf}, {-inf, -inf, -inf}};
  btVector3 lo, hi;
  c->shape->getAabb(impl_->ColliderWorld(*c) * c->shape_offset, lo, hi);
  return {FromBt(lo), FromBt(hi)};
}

// ------------------------------------------------------------------------------------------
// Bodies

// Rebuilds a body's compound, centre of mass and inertia from its colliders, keeping the pose
// of its object frame.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  // Read first, because the object frame is worked out from com_frame, which is replaced below.
  const btTransform object = b.object_transform();
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

  // Mass spread over the members by volume; centre of mass and inertia in the object's axes
  // (products of inertia are dropped: the mass frame stays aligned with the object).
  std::vector<ColliderRec*> members;
  std::vector<float> volumes;
  float total_volume = 0;
  for (std::uint32_t i : b.colliders) {
    ColliderRec& c = *colliders[i];
    // Cleared before any test, so a collider that is left out keeps no index into the old
    // compound.
    c.compound_index = -1;
    if (!c.desc.enabled || !c.member_of_compound()) continue;
    if (c.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) continue;
    members.push_back(&c);
    // The floor keeps total_volume above zero whenever there is a member, since the shares below
    // divide by it. Example: volumes 1 and 3 on a body of mass 10 receive 2.5 and 7.5.
    const float v = std::max(ShapeVolume(c.desc.shape), 1e-6f);
    volumes.push_back(v);
    total_volume += v;
  }
  btVector3 auto_com(0, 0, 0);
  std::vector<btVector3> centres(members.size());
  for (std::size_t k = 0; k < members.size(); ++k) {
    const btTransform t = ToBt(members[k]->desc.pose) * members[k]->shape_offset;
    btVector3 lo, hi;
    members[k]->shape->getAabb(btTransform::getIdentity(), lo, hi);
    // The middle of the shape's box stands in for its centre of mass, which is exact for boxes,
    // spheres and capsules and an estimate for hulls.
    centres[k] = t * ((lo + hi) * 0.5f);
    auto_com += centres[k] * (volumes[k] / total_volume);
  }
  const btVector3 com = b.auto_com ? auto_com : ToBt(b.com);
  if (b.auto_inertia) {
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t k = 0; k < members.size(); ++k) {
      const float m = b.desc.mass * volumes[k] / total_volume;
      btVector3 local;
      members[k]->shape->calculateLocalInertia(m, local);
      const btMatrix3x3 r = (ToBt(members[k]->desc.pose) * members[k]->shape_offset).getBasis();
      btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      // Each member's own inertia is turned into the object's axes before it is summed.
      tensor = tensor + r * diag * r.transpose();
      // Parallel-axis term for a member away from the centre of mass. Example: mass 2 at d = (1,
      // 0, 0) adds nothing about x and 2 about y and z.
      const btVector3 d = centres[k] - com;
      const btScalar d2 = d.length2();
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) tensor[row][col] += m * ((row == col ? d2 : 0) - d[row] * d[col]);
    }
    // A body without solid colliders gets unit inertia, so torques can still turn it.
    b.inertia_in_use = members.empty() ? Vector3{1, 1, 1} : Vector3{float(tensor[0][0]), float(tensor[1][1]), float(tensor[2][2])};
  } else {
    b.inertia_in_use = b.inertia;
  }
  btTransform frame = btTransform::getIdentity();
  frame.setOrigin(com);
  b.com_frame = frame;

  // Bullet puts a body's origin at its centre of mass, so children are shifted by its inverse: a
  // collider at (0, 1, 0) with the centre at (0, 0.25, 0) sits at (0, 0.75, 0).
  const btTransform inv = frame.inverse();
  // Two entries per member, low corner then high corner, in the order of compound_index.
  // MoveCompoundChild and FlushMovedMembers depend on this layout.
  b.member_boxes.resize(2 * members.size());
  for (std::size_t k = 0; k < members.size(); ++k) {
    ColliderRec& c = *members[k];
    const btTransform t = inv * ToBt(c.desc.pose) * c.shape_offset;
    compound.addChildShape(t, c.shape.get());
    c.compound_index = int(k);
    c.shape->getAabb(t, c.member_lo, c.member_hi);
    b.member_boxes[2 * k] = c.member_lo;
    b.member_boxes[2 * k + 1] = c.member_hi;
  }
  compound.recalculateLocalAabb();
  // The compound's box is fresh now. If the body is still queued in moved_members,
  // FlushMovedMembers sees the cleared flag and skips it.
  b.bounds_stale = false;

  btRigidBody& rb = *b.rb;
  // Zero mass is how Bullet marks an immovable body. desc.mass keeps the real value for when the
  // body stops being kinematic.
  if (b.desc.kinematic) rb.setMassProps(0, btVector3(0, 0, 0));
  else rb.setMassProps(b.desc.mass, ToBt(b.inertia_in_use));
  // Combines the saved object pose with the new centre, so the body stays in place even though
  // Bullet's origin for it has moved.
  rb.setWorldTransform(object * frame);
  rb.setInterpolationWorldTransform(object * frame);
  rb.setCenterOfMassTransform(object * frame);
  rb.updateInertiaTensor();
  world->updateSingleAabb(&rb);
  if (!b.desc.kinematic) rb.activate(true);
  // Joint frames in Bullet are relative to the centre of mass, which may just have moved.
  for (std::uint32_t j : b.joints) UpdateJointFrames(*joints[j]);
  PlaceAttachedTriggers(b);
}

// The child moves in the compound's tree at once; the compound's own box and the broadphase's
// wait for FlushMovedMembers, so a machine whose four wheels move pays for one update, not four.
// The child's node in the tree is widened by a margin and moved only once the child leaves it: a
// wheel's collider creeps with its spring every step. The tree only picks the children worth an
// exact test, which compares the child's own box.
void PhysicsWorld::Impl::MoveCompoundChild(BodyRec& b, ColliderRec& c) {
  constexpr btScalar kChildNodeMargin = 0.05f;
  // com_frame holds only a translation, so subtracting its origin gives the same transform as the
  // inverse used in RebuildBody.
  btTransform t = ToBt(c.desc.pose) * c.shape_offset;
  t.getOrigin() -= b.com_frame.getOrigin();
  btCompoundShapeChild& child = b.compound->getChildList()[c.compound_index];
  child.m_transform = t;
  child.m_childShape->getAabb(t, c.member_lo, c.member_hi);
  b.member_boxes[2 * std::size_t(c.compound_index)] = c.member_lo;
  b.member_boxes[2 * std::size_t(c.compound_index) + 1] = c.member_hi;
  // Example: once a node has been widened by 0.05 m, a wheel that creeps 0.02 m stays inside it
  // and the tree is left alone.
  if (btDbvt* tree = b.compound->getDynamicAabbTree(); tree && child.m_node) {
    btDbvtVolume box = btDbvtVolume::FromMM(c.member_lo, c.member_hi);
    tree->update(child.m_node, box, kChildNodeMargin);
  }
  // The flag also keeps the body from being queued twice before the next flush.
  if (!b.bounds_stale) {
    b.bounds_stale = true;
    moved_members.push_back(b.index);
  }
  if (!b.desc.kinematic) b.rb->activate(true);
}

void PhysicsWorld::Impl::FlushMovedMembers() {
  for (std::uint32_t i : moved_members) {
    BodyRec& b = *bodies[i];
    // A queued body may have been destroyed, or rebuilt with fresh bounds, since it was queued.
    if (!b.alive || !b.bounds_stale) continue;
    b.bounds_stale = false;
    // The union of the members' kept boxes: what the compound's own recalculation finds.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (std::size_t k = 0; k < b.member_boxes.size(); k += 2) {
      lo.setMin(b.member_boxes[k]);
      hi.setMax(b.member_boxes[k + 1]);
    }
    b.compound->SetLocalAabb(lo, hi);
    world->updateSingleAabb(b.rb.get());
  }
  moved_members.clear();
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  BodyDesc d = desc;
  if (!(std::isfinite(d.mass) && d.mass > 0)) {
    log::Warning("Physics: body mass {} refused; using 1", d.mass);
    d.mass = 1;
  }
  if (!Finite(d.pose.position) || !Finite(d.pose.rotation)) {
    log::Warning("Physics: body pose is not finite; using the identity");
    d.pose = {};
  }
  // Negative drag is refused because IntegrateForces divides by 1 + drag * dt: -50 with a step of
  // 0.02 would make that zero.
  d.drag = std::isfinite(d.drag) ? std::max(0.0f, d.drag) : 0.0f;
  d.angular_drag = std::isfinite(d.angular_drag) ? std::max(0.0f, d.angular_drag) : 0.0f;
  BodyRec& b = physics_internal::Allocate(impl_->bodies, impl_->free_bodies);
  b.desc = d;
  // The first argument turns on the compound's dynamic tree, which MoveCompoundChild updates in
  // place.
  b.compound = std::make_unique<pi::CompoundShape>(true, 0);
  // There is no motion state, so poses are read straight from the rigid body. The unit inertia is
  // a placeholder until RebuildBody runs at the end.
  btRigidBody::btRigidBodyConstructionInfo info(d.kinematic ? 0 : d.mass, nullptr, b.compound.get(),
                                                d.kinematic ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  info.m_startWorldTransform = ToBt(d.pose);
  // Bullet's damping stays off because IntegrateForces applies drag itself; with both, bodies
  // would be slowed twice.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  info.m_friction = 0.6f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(pi::kBodyObjectTag);
  b.rb->setUserPointer(&b);
  int flags = b.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (d.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rb->setCollisionFlags(flags);
  b.rb->setSleepingThresholds(0.1f, 0.1f);
  if (d.kinematic) b.rb->setActivationState(DISABLE_DEACTIVATION);
  impl_->world->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.rb->setGravity(btVector3(0, 0, 0));
  SetFreeze(b.id(), d.freeze);
  impl_->RebuildBody(b);
  return b.id();
}

void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  // Joints go first, while the rigid body they refer to still exists.
  impl_->RemoveJointsOf(*b);
  const btTransform object = b->object_transform();
  const std::vector<std::uint32_t> attached = b->colliders;
  for (std::uint32_t i : attached) {
    ColliderRec& c = *impl_->colliders[i];
    impl_->RemoveOwnObject(c);
    c.compound_index = -1;
  }
  b->member_boxes.clear();
  impl_->FlushMovedMembers();
  btVector3 lo, hi;
  b->rb->getAabb(lo, hi);
  impl_->world->removeRigidBody(b->rb.get());
  b->alive = false;
  // Colliders outlive their body and become static where they stood. A body at (10, 0, 0) with a
  // collider at (0, 1, 0) leaves it at (10, 1, 0). Shapes are rebuilt because a mesh that was a
  // hull on the body becomes triangles again.
  for (std::uint32_t i : attached) {
    ColliderRec& c = *impl_->colliders[i];
    c.desc.pose = FromBt(object * ToBt(c.desc.pose));
    c.desc.body = {};
    impl_->BuildShape(c);
    Attach(*impl_, c);
  }
  b->rb.reset();
  b->compound.reset();
  b->colliders.clear();
  impl_->free_bodies.push_back(b->index);
  impl_->WakeAround(lo, hi);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->body(id) != nullptr; }
std::uint64_t PhysicsWorld::body_user(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.user : 0;
}

Pose PhysicsWorld::body_pose(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? FromBt(b->object_transform()) : Pose{};
}

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
  BodyRec* b = impl_->body(id);
  if (!b || !Finite(pose.position) || !Finite(pose.rotation)) return;
  // The caller's pose is that of the object frame, while Bullet wants the centre of mass.
  const btTransform t = ToBt(pose) * b->com_frame;
  b->rb->setWorldTransform(t);
  // With the interpolation transform set too, a kinematic body is not given a velocity for the
  // jump. The velocities of a dynamic body stay as they were.
  b->rb->setInterpolationWorldTransform(t);
  b->rb->setCenterOfMassTransform(t);
  // A move still waiting for Step would otherwise pull the body away from the pose set here.
  b->has_move_position = b->has_move_rotation = false;
  if (!b->desc.kinematic) b->rb->activate(true);
  impl_->world->updateSingleAabb(b->rb.get());
  impl_->PlaceAttachedTriggers(*b);
}

void PhysicsWorld::MovePosition(BodyId id, const Vector3& p) {
  BodyRec* b = impl_->body(id);
  if (!b || !Finite(p)) return;
  // Only noted here; Step carries it out, and a second call before then replaces the first. A
  // kinematic body travels to the target during the step and pushes what it meets, any other is
  // placed there before the solver runs.
  b->has_move_position = true;
  b->move_position = p;
}
void PhysicsWorld::MoveRotation(BodyId id, const Quaternion& q) {
  BodyRec* b = impl_->body(id);
  if (!b || !Finite(q)) return;
  b->has_move_rotation = true;
  b->move_rotation = q.Normalized();
}

float PhysicsWorld::mass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.mass : 0;
}
void PhysicsWorld::SetMass(BodyId id, float m) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  if (!(std::isfinite(m) && m > 0)) {
    log::Warning("Physics: body mass {} refused: it must be finite and above 0", m);
    return;
  }
  if (b->desc.mass == m) return;
  // Inertia set by hand scales with the mass: (2, 2, 2) at mass 10 becomes (4, 4, 4) at mass 20.
  // Automatic inertia is worked out again by RebuildBody.
  if (!b->auto_inertia) b->inertia = b->inertia * (m / b->desc.mass);
  b->desc.mass = m;
  impl_->RebuildBody(*b);
}

Vector3 PhysicsWorld::center_of_mass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? FromBt(b->com_frame.getOrigin()) : Vector3{};
}
Vector3 PhysicsWorld::world_center_of_mass(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  // The rigid body's origin already is the centre of mass, so com_frame plays no part.
  return b ? FromBt(b->rb->getWorldTransform().getOrigin()) : Vector3{};
}
void PhysicsWorld::SetCenterOfMass(BodyId id, const Vector3& local) {
  BodyRec* b = impl_->body(id);
  if (!b || !Finite(local)) return;
  // From now on the centre stays fixed when colliders are added, moved or removed, until
  // ResetCenterOfMass.
  b->auto_com = false;
  b->com = local;
  impl_->RebuildBody(*b);
}
void PhysicsWorld::ResetCenterOfMass(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  b->auto_com = true;
  impl_->RebuildBody(*b);
}
Vector3 PhysicsWorld::inertia_tensor(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->inertia_in_use : Vector3{};
}
void PhysicsWorld::SetInertiaTensor(BodyId id, const Vector3& d) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  // Zero is accepted: Bullet turns a zero component into a zero inverse, so torque does not turn
  // the body about that axis.
  if (!Finite(d) || d.x < 0 || d.y < 0 || d.z < 0) {
    log::Warning("Physics: inertia tensor ({}, {}, {}) refused: it must be finite and not negative", d.x, d.y, d.z);
    return;
  }
  // The tensor given is in the object's axes: the mass frame stops following principal axes.
  b->auto_inertia = false;
  b->inertia = d;
  impl_->RebuildBody(*b);
}
void PhysicsWorld::ResetInertiaTensor(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  b->auto_inertia = true;
  impl_->RebuildBody(*b);
}

Vector3 PhysicsWorld::velocity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? FromBt(b->rb->getLinearVelocity()) : Vector3{};
}
void PhysicsWorld::SetVelocity(BodyId id, const Vector3& v) {
  BodyRec* b = impl_->body(id);
  // A kinematic body takes its velocity from its moves, in BeforeSolve, so a velocity set by hand
  // is ignored.
  if (!b || !Finite(v) || b->desc.kinematic) return;
  b->rb->setLinearVelocity(ToBt(v));
  // Setting zero does not wake a sleeping body, so repeated stop calls let it rest.
  if (v != Vector3::Zero()) b->rb->activate(true);
}
Vector3 PhysicsWorld::angular_velocity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? FromBt(b->rb->getAngularVelocity()) : Vector3{};
}
void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& w) {
  BodyRec* b = impl_->body(id);
  if (!b || !Finite(w) || b->desc.kinematic) return;
  b->rb->setAngularVelocity(ToBt(w));
  if (w != Vector3::Zero()) b->rb->activate(true);
}
Vector3 PhysicsWorld::PointVelocity(BodyId id, const Vector3& p) const {
  const BodyRec* b = impl_->body(id);
  if (!b) return {};
  // Velocity at a point is v + w x r, with r taken from the centre of mass. Turning at (0, 2, 0)
  // adds (0, 0, -2) at r = (1, 0, 0).
  const btVector3 r = ToBt(p) - b->rb->getWorldTransform().getOrigin();
  return FromBt(b->rb->getLinearVelocity() + b->rb->getAngularVelocity().cross(r));
}

float PhysicsWorld::drag(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.drag : 0;
}
void PhysicsWorld::SetDrag(BodyId id, float d) {
  // A value that is not finite keeps the old drag; a negative one becomes 0.
  if (BodyRec* b = impl_->body(id); b && std::isfinite(d)) b->desc.drag = std::max(0.0f, d);
}
float PhysicsWorld::angular_drag(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.angular_drag : 0;
}
void PhysicsWorld::SetAngularDrag(BodyId id, float d) {
  if (BodyRec* b = impl_->body(id); b && std::isfinite(d)) b->desc.angular_drag = std::max(0.0f, d);
}
bool PhysicsWorld::use_gravity(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->desc.use_gravity;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.use_gravity == on) return;
  b->desc.use_gravity = on;
  if (!b->desc.kinematic) b->rb->activate(true);
}
bool PhysicsWorld::kinematic(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->desc.kinematic;
}
void PhysicsWorld::SetKinematic(BodyId id, bool on) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.kinematic == on) return;
  b->desc.kinematic = on;
  btRigidBody& rb = *b->rb;
  if (on) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because the ordinary setter does not leave DISABLE_DEACTIVATION, and the body could
    // then never fall asleep.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    // The step's kinematic bookkeeping leaves the last move's velocity; a released body starts still.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  // Rebuilding switches Bullet between zero mass and the real mass and inertia.
  impl_->RebuildBody(*b);
}
Freeze PhysicsWorld::freeze(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b ? b->desc.freeze : Freeze::None;
}
void PhysicsWorld::SetFreeze(BodyId id, Freeze f) {
  BodyRec* b = impl_->body(id);
  if (!b) return;
  b->desc.freeze = f;
  // A frozen axis gets factor 0. Both IntegrateForces and Bullet's solver multiply by it, so
  // neither forces nor contacts move the body along that axis.
  auto axis = [&](Freeze a) { return HasFreeze(f, a) ? btScalar(0) : btScalar(1); };
  b->rb->setLinearFactor(btVector3(axis(Freeze::PositionX), axis(Freeze::PositionY), axis(Freeze::PositionZ)));
  b->rb->setAngularFactor(btVector3(axis(Freeze::RotationX), axis(Freeze::RotationY), axis(Freeze::RotationZ)));
}

namespace {

// Adds to the linear (or angular) accumulator of the mode; true when the amount moves the body.
bool Accumulate(BodyRec& b, const Vector3& amount, ForceMode mode, bool angular) {
  // Amounts add up over all calls until IntegrateForces uses and clears them. Each mode has its
  // own sum because mass and step length enter differently.
  const btVector3 v = ToBt(amount);
  switch (mode) {
    case ForceMode::Force: (angular ? b.torque : b.force) += v; break;
    case ForceMode::Acceleration: (angular ? b.angular_acceleration : b.acceleration) += v; break;
    case ForceMode::Impulse: (angular ? b.angular_impulse : b.impulse) += v; break;
    case ForceMode::VelocityChange: (angular ? b.angular_velocity_change : b.velocity_change) += v; break;
  }
  return amount != Vector3::Zero();
}

}  // namespace

void PhysicsWorld::AddForce(BodyId id, const Vector3& f, ForceMode mode) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.kinematic || !Finite(f)) return;
  if (Accumulate(*b, f, mode, false)) b->rb->activate(true);
}
void PhysicsWorld::AddTorque(BodyId id, const Vector3& t, ForceMode mode) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.kinematic || !Finite(t)) return;
  if (Accumulate(*b, t, mode, true)) b->rb->activate(true);
}
// The wheels and springs push at points many times a step: one lookup for the force and its turn.
void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& f, const Vector3& p, ForceMode mode) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.kinematic || !Finite(f) || !Finite(p)) return;
  bool moves = Accumulate(*b, f, mode, false);
  // The lever arm starts at the centre of mass, not at the object's origin.
  const Vector3 r = p - FromBt(b->rb->getWorldTransform().getOrigin());
  const Vector3 t = Vector3::Cross(r, f);
  // The cross product of finite values can still overflow; then only the linear part is applied.
  // Accumulate stands before `|| moves` on purpose: the other way round, a non-zero force would
  // skip the torque.
  if (Finite(t)) moves = Accumulate(*b, t, mode, true) || moves;
  if (moves) b->rb->activate(true);
}
void PhysicsWorld::AddRelativeForce(BodyId id, const Vector3& f, ForceMode mode) {
  // Only the rotation is applied, so the vector turns from object axes to world axes without being
  // shifted. AddForce does the remaining checks.
  if (const BodyRec* b = impl_->body(id)) AddForce(id, FromBt(b->object_transform().getBasis() * ToBt(f)), mode);
}
void PhysicsWorld::AddRelativeTorque(BodyId id, const Vector3& t, ForceMode mode) {
  if (const BodyRec* b = impl_->body(id)) AddTorque(id, FromBt(b->object_transform().getBasis() * ToBt(t)), mode);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodyRec* b = impl_->body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::Sleep(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (!b || b->desc.kinematic) return;
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}
void PhysicsWorld::WakeUp(BodyId id) {
  BodyRec* b = impl_->body(id);
  if (b && !b->desc.kinematic) b->rb->activate(true);
}

// ------------------------------------------------------------------------------------------
// Step

// Applies the accumulated forces, gravity and drag to the velocities the solver starts from.
void PhysicsWorld::Impl::IntegrateForces(BodyRec& b, float dt) {
  btRigidBody& rb = *b.rb;
  const bool active = rb.getActivationState() != ISLAND_SLEEPING;
  if (!b.desc.kinematic && active) {
    const btScalar inv_mass = rb.getInvMass();
    btVector3 v = rb.getLinearVelocity();
    // Example with mass 2 and dt 0.02: a Force of 10 adds 0.1 m/s, an Impulse of 10 adds 5 m/s, an
    // Acceleration of 10 adds 0.2 m/s and a VelocityChange of 10 adds 10 m/s.
    v += (b.force * inv_mass + b.acceleration) * dt + b.impulse * inv_mass + b.velocity_change;
    if (b.desc.use_gravity) v += ToBt(settings.gravity) * dt;
    // Dividing, not subtracting, means that drag can slow a body but never reverse it, however
    // large the step. Speed 10 with drag 5 and dt 0.02 becomes 10 / 1.1, about 9.09.
    v /= 1 + b.desc.drag * dt;
    rb.setLinearVelocity(v * rb.getLinearFactor());

    const btMatrix3x3& inv_inertia = rb.getInvInertiaTensorWorld();
    btVector3 w = rb.getAngularVelocity();
    w += inv_inertia * (b.torque * dt + b.angular_impulse) + b.angular_acceleration * dt + b.angular_velocity_change;
    w /= 1 + b.desc.angular_drag * dt;
    rb.setAngularVelocity(w * rb.getAngularFactor());
  }
  // Cleared for sleeping and kinematic bodies too, so that nothing builds up and bursts out later.
  b.force = b.acceleration = b.impulse = b.velocity_change = btVector3(0, 0, 0);
  b.torque = b.angular_acceleration = b.angular_impulse = b.angular_velocity_change = btVector3(0, 0, 0);
}

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  // Exits noted between steps become the first events of this one. This happens before dt is
  // checked, so a refused step still delivers them. The span from trigger_events refers to this
  // list and must not be kept across a Step.
  w.events.clear();
  w.events.swap(w.pending_exits);
  // The negated comparison catches NaN as well as zero and negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) {
    log::Warning("Physics: step of {} s refused", dt);
    return;
  }
  for (auto& bp : w.bodies) {
    BodyRec& b = *bp;
    if (!b.alive) continue;
    if (b.has_move_position || b.has_move_rotation) {
      // Starts from the current pose, so moving only the position keeps the rotation, and the
      // reverse.
      Pose target = FromBt(b.object_transform());
      if (b.has_move_position) target.position = b.move_position;
      if (b.has_move_rotation) target.rotation = b.move_rotation;
      b.has_move_position = b.has_move_rotation = false;
      const btTransform t = ToBt(target) * b.com_frame;
      if (b.desc.kinematic) {
        b.kinematic_target = t;
        // Bullet must still see the old transform when the step begins; BeforeSolve and AfterSolve
        // use this list to give the velocity and then the final pose.
        w.kinematic_moves.push_back(b.index);
      } else {
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.rb->activate(true);
        w.world->updateSingleAabb(b.rb.get());
      }
    }
    w.IntegrateForces(b, dt);
  }
  for (auto& j : w.joints)
    if (j->alive && j->desc.type == JointType::Spring) w.ApplySpringJoint(*j, dt);

  w.step_dt = dt;
  // Boxes of moved members have to be current before Bullet looks for pairs, or a wheel could
  // leave its body's old box and miss the ground.
  w.FlushMovedMembers();
  // With zero substeps Bullet takes one step of exactly dt and keeps no leftover time for
  // interpolation.
  w.world->stepSimulation(dt, 0, dt);
  w.kinematic_moves.clear();

  // Triggers on awake bodies catch up with the solved poses before overlaps are searched;
  // otherwise they would be tested where the body was before the step.
  for (auto& bp : w.bodies)
    if (bp->alive && bp->rb->isActive()) w.PlaceAttachedTriggers(*bp);
  w.FindTriggerOverlaps();
}

std::span<const TriggerEvent> PhysicsWorld::trigger_events() const { return impl_->events; }

void PhysicsWorld::TakePendingExits(ColliderId id, std::vector<TriggerEvent>& out) {
  auto& pending = impl_->pending_exits;
  // Exits naming this collider move to the back and then to the caller, with the order kept on
  // both sides. They leave the pending list, so the next Step does not report them again.
  auto it = std::stable_partition(pending.begin(), pending.end(),
                                  [&](const TriggerEvent& e) { return !(e.a == id || e.b == id); });
  out.insert(out.end(), it, pending.end());
  pending.erase(it, pending.end());
}

// Marks the body's members that cannot touch the height field this step and says whether all of
// them are so marked. A member is clear when its box lies higher above the highest sample of every
// cell within reach than a contact can span (the manifold's breaking distance and the triangles'
// margin): the distance to a triangle is at least the height between them. A field turned out of
// the level marks nothing.
bool PhysicsWorld::Impl::MarkClearOfGround(const BodyRec& b, const ColliderRec& ground) {
  const HeightFieldData& h = *ground.height_keep;
  const Quaternion& turn = ground.desc.pose.rotation;
  // Cells are found straight from world x and z, so a turn about the vertical axis also counts as
  // not level here.
  const bool level = std::abs(turn.x) < 1e-6f && std::abs(turn.y) < 1e-6f && std::abs(turn.z) < 1e-6f;
  const float reach = float(b.compound->ContactBreakingThreshold(gContactBreakingThreshold)) +
                      float(ground.shape->getMargin()) + 0.01f;
  const Vector3 origin = ground.desc.pose.position;
  const float cell_x = h.size_x / float(h.columns - 1), cell_z = h.size_z / float(h.rows - 1);
  const btTransform& body = b.rb->getWorldTransform();
  // The highest sample within reach of a box (x, z), or -infinity beside the field.
  auto highest = [&](const btVector3& lo, const btVector3& hi) {
    // Rounding outwards takes in all corners of each cell that the box can reach. Example with
    // origin 0, cell 2 and reach 0.05: x from 3.0 to 4.5 gives floor(1.475) = 1 and ceil(2.275) =
    // 3, so columns 1 to 3 are read.
    const float x0 = std::floor((float(lo.x()) - reach - origin.x) / cell_x);
    const float x1 = std::ceil((float(hi.x()) + reach - origin.x) / cell_x);
    const float z0 = std::floor((float(lo.z()) - reach - origin.z) / cell_z);
    const float z1 = std::ceil((float(hi.z()) + reach - origin.z) / cell_z);
    float top = -std::numeric_limits<float>::infinity();
    // A box that is not finite reads as infinitely high ground, so it is never clear and takes the
    // full pass.
    if (!std::isfinite(x0 + x1 + z0 + z1)) return std::numeric_limits<float>::infinity();
    // Beside the field there is no ground to touch, and minus infinity makes any height clear.
    // Testing this before the conversion to int also keeps far-off values out of it.
    if (!(x1 >= 0 && z1 >= 0 && x0 <= float(h.columns - 1) && z0 <= float(h.rows - 1))) return top;
    const int i0 = int(std::max(x0, 0.0f)), i1 = int(std::min(x1, float(h.columns - 1)));
    const int j0 = int(std::max(z0, 0.0f)), j1 = int(std::min(z1, float(h.rows - 1)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) top = std::max(top, h.heights[std::size_t(j) * h.columns + i]);
    return top;
  };
  // The body's box holds all its members: clear as a whole, each is clear.
  btVector3 body_lo, body_hi;
  b.rb->getAabb(body_lo, body_hi);
  const float body_top = level ? highest(body_lo, body_hi) : 0.0f;
  // Example: ground at 2.5 above an origin at 0, with reach 0.05, leaves a body clear when its box
  // starts at 3.0 but not when it starts at 2.54.
  const bool whole = level && float(body_lo.y()) > origin.y + body_top + reach;
  // Clear as a whole, the pair gets no narrow phase, so nothing reads the members' marks.
  if (whole) return true;
  bool all = true;
  for (std::uint32_t index : b.colliders) {
    ColliderRec& c = *colliders[index];
    // Colliders outside the compound, such as attached triggers, take no part in this pair.
    if (c.compound_index < 0) continue;
    // Marks from an earlier pass are wiped first, since ChildPairAllowed would otherwise leave out
    // a member that has come down since.
    c.clear_of_ground = false;
    if (!level) {
      all = false;
      continue;
    }
    btVector3 lo, hi;
    c.shape->getAabb(body * b.compound->getChildTransform(c.compound_index), lo, hi);
    // A member within the body's box on x and z has no cell within reach that the body lacks, so
    // its highest sample is no higher than the body's: above the body's, it is clear (the sums
    // round the same way up), and its own cells need no look.
    const bool inside = lo.x() >= body_lo.x() && hi.x() <= body_hi.x() && lo.z() >= body_lo.z() && hi.z() <= body_hi.z();
    // The cheap comparison with the body's highest sample comes first, so the grid is read again
    // only for members it cannot clear.
    c.clear_of_ground = (inside && float(lo.y()) > origin.y + body_top + reach) ||
                        float(lo.y()) > origin.y + highest(lo, hi) + reach;
    all = all && c.clear_of_ground;
  }
  return all;
}

// ------------------------------------------------------------------------------------------
// Triggers

bool PhysicsWorld::Impl::TriggerPairAllowed(const ColliderRec& a, const ColliderRec& b) const {
  if (&a == &b || !a.desc.enabled || !b.desc.enabled) return false;
  if (!a.desc.is_trigger && !b.desc.is_trigger) return false;
  // Two static colliders never report an overlap, nor do two colliders of one body.
  if (!a.desc.body && !b.desc.body) return false;
  if (a.desc.body && a.desc.body == b.desc.body) return false;
  return LayersCollide(a.desc.layer, b.desc.layer);
}

void PhysicsWorld::Impl::EndOverlaps(std::uint32_t index) {
  // Pairs store slot numbers only, so the full ids are taken now, before a slot can be given to
  // another collider.
  auto it = std::remove_if(overlaps.begin(), overlaps.end(), [&](const auto& p) {
    if (p.first != index && p.second != index) return false;
    pending_exits.push_back({TriggerPhase::Exit, colliders[p.first]->id(), colliders[p.second]->id()});
    return true;
  });
  overlaps.erase(it, overlaps.end());
}

void PhysicsWorld::Impl::FindTriggerOverlaps() {
  // Collects what one trigger touches, in two stages: needsCollision rejects whole objects,
  // addSingleResult then judges the single collider behind each contact point.
  struct Finder : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* w;
    const ColliderRec* trigger;
    std::vector<std::pair<std::uint32_t, std::uint32_t>>* out;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == trigger->object.get()) return false;
      if (o->getUserIndex() == pi::kColliderObjectTag) {
        const auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
        // A trigger pair is found once, from the trigger with the lower index.
        if (c->desc.is_trigger && c->index < trigger->index) return false;
        return w->TriggerPairAllowed(*trigger, *c);
      }
      if (o->getUserIndex() == pi::kBodyObjectTag) {
        const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        // A body is one object with possibly many colliders on different layers, so only the
        // trigger's own body is refused here; layers are compared for each child in
        // addSingleResult.
        return !(trigger->desc.body && trigger->desc.body == b->id());
      }
      return false;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet may give the two sides in either order, so the one that is not the trigger is
      // picked out. RecOf then finds which child of a compound was touched.
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == trigger->object.get() ? w1 : w0;
      const ColliderRec* c = pi::RecOf(other);
      if (c && w->TriggerPairAllowed(*trigger, *c))
        out->emplace_back(std::min(trigger->index, c->index), std::max(trigger->index, c->index));
      return 0;
    }
  };

  scratch_overlaps.clear();
  Finder finder;
  finder.w = this;
  finder.out = &scratch_overlaps;
  for (std::uint32_t i : trigger_indices) {
    const ColliderRec& c = *colliders[i];
    if (!c.alive || !c.in_world) continue;
    finder.trigger = &c;
    world->contactTest(c.object.get(), finder);
  }
  // One pair yields a result for each contact point, so duplicates are removed. The sorted order
  // is also what the two merge passes below rely on.
  std::sort(scratch_overlaps.begin(), scratch_overlaps.end());
  scratch_overlaps.erase(std::unique(scratch_overlaps.begin(), scratch_overlaps.end()), scratch_overlaps.end());

  auto id = [&](std::uint32_t i) { return colliders[i]->id(); };
  // Exits, then enters and stays, each in pair order.
  std::size_t i = 0, k = 0;
  // Example: old pairs (1,4), (2,5) and new pairs (2,5), (3,5) give Exit for (1,4), then Stay for
  // (2,5) and Enter for (3,5).
  while (i < overlaps.size()) {
    while (k < scratch_overlaps.size() && scratch_overlaps[k] < overlaps[i]) ++k;
    if (k == scratch_overlaps.size() || scratch_overlaps[k] != overlaps[i])
      events.push_back({TriggerPhase::Exit, id(overlaps[i].first), id(overlaps[i].second)});
    ++i;
  }
  i = 0;
  for (const auto& p : scratch_overlaps) {
    while (i < overlaps.size() && overlaps[i] < p) ++i;
    const bool was = i < overlaps.size() && overlaps[i] == p;
    events.push_back({was ? TriggerPhase::Stay : TriggerPhase::Enter, id(p.first), id(p.second)});
  }
  // The new pairs become the reference for the next step, and the old list's memory serves as
  // scratch space then.
  overlaps.swap(scratch_overlaps);
}

}  // namespace engine
