// Joints of PhysicsWorld: configurable, hinge and fixed joints are six-axis constraints; the
// spring joint is a distance spring applied by the step itself.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_internal::BodyRec;
using physics_internal::FromBt;
using physics_internal::JointRec;
using physics_internal::ToBt;

namespace {

// Turns joint descriptions into Bullet constraints and ties each joint to its one or two bodies.
// CreateJoint and SetJoint both work out the joint's two frames first and then call
// BuildConstraint, which replaces the old constraint whole. Frames are stored relative to the
// bodies' object frames and converted through com_frame when handed to Bullet, so they outlast a
// change of mass centre. A spring joint gets no constraint; ApplySpringJoint pushes its bodies
// instead. A joint with enable_collision off holds one count on its body pair, given back when the
// joint goes.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Joint frame in the owner's object frame: x along `axis`, y along the secondary axis.
btTransform AxisFrame(const JointDesc& d) {
  btVector3 x = ToBt(d.axis);
  // A near-zero axis cannot be normalized, so it falls back to x.
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = ToBt(d.secondary_axis);
  // Removing the part along x leaves y perpendicular: axis (1,0,0) with secondary (1,1,0) gives
  // (0,1,0).
  y -= x * x.dot(y);
  // A zero secondary axis, or one parallel to x, leaves nothing to normalize. A coordinate axis
  // well away from x stands in: for x = (0,1,0) that is (0,0,1).
  if (y.length2() < 1e-8f) {
    y = std::abs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    y -= x * x.dot(y);
  }
  y.normalize();
  const btVector3 z = x.cross(y);
  // The constructor takes rows, so the three axes end up as the columns of the basis.
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, ToBt(d.anchor));
}

// Allowed angular range per axis, to pick the Euler order whose middle axis moves least
// (the middle axis of the decomposition must stay within +-90 degrees).
float AngularRange(const JointDesc& d, int axis) {
  switch (d.type) {
    case JointType::Fixed: return 0;
    case JointType::Hinge:
      if (axis != 0) return 0;
      // In degrees; 1e9 stands for unlimited and so outranks a real limit.
      return d.use_limits ? std::abs(d.max_angle - d.min_angle) : 1e9f;
    default: break;
  }
  const JointMotion m = d.angular_motion[axis];
  if (m == JointMotion::Locked) return 0;
  if (m == JointMotion::Free) return 1e9f;
  // Only x has separate low and high ends. The y and z limits are symmetric, so a limit of 30
  // spans 60.
  if (axis == 0) return std::abs(d.angular_x_high - d.angular_x_low);
  return 2 * std::abs(axis == 1 ? d.angular_y_limit : d.angular_z_limit);
}

// Ties favour y: a free hinge has ranges 1e9, 0, 0 and gets RO_XYZ. With x locked, y limited to 30
// and z free (0, 60, 1e9), x goes in the middle.
RotateOrder OrderFor(const JointDesc& d) {
  const float rx = AngularRange(d, 0), ry = AngularRange(d, 1), rz = AngularRange(d, 2);
  if (ry <= rx && ry <= rz) return RO_XYZ;  // y in the middle
  if (rz <= rx && rz <= ry) return RO_XZY;  // z in the middle
  return RO_YXZ;                            // x in the middle
}

void SetMotion(btGeneric6DofSpring2Constraint& c, int axis, JointMotion m, float lo, float hi) {
  if (m == JointMotion::Locked) c.setLimit(axis, 0, 0);
  else if (m == JointMotion::Free) c.setLimit(axis, 1, -1);  // lower above upper: free
  else c.setLimit(axis, std::min(lo, hi), std::max(lo, hi));
}

void Configure(btGeneric6DofSpring2Constraint& c, const JointDesc& d) {
  // Axes 0 to 2 are linear and 3 to 5 angular. All start locked, so a fixed joint needs nothing
  // more and a hinge only opens axis 3.
  for (int i = 0; i < 6; ++i) c.setLimit(i, 0, 0);
  switch (d.type) {
    case JointType::Fixed:
    case JointType::Spring: break;
    case JointType::Hinge:
      if (d.use_limits) c.setLimit(3, d.min_angle * kDegToRad, d.max_angle * kDegToRad);
      else c.setLimit(3, 1, -1);
      if (d.use_spring) {
        c.enableSpring(3, true);
        c.setStiffness(3, std::max(0.0f, d.spring.spring));
        c.setDamping(3, std::max(0.0f, d.spring.damper));
        c.setEquilibriumPoint(3, d.spring.target_position * kDegToRad);
      }
      break;
    case JointType::Configurable: {
      const float l = std::abs(d.linear_limit);
      for (int i = 0; i < 3; ++i) SetMotion(c, i, d.linear_motion[i], -l, l);
      SetMotion(c, 3, d.angular_motion[0], d.angular_x_low * kDegToRad, d.angular_x_high * kDegToRad);
      SetMotion(c, 4, d.angular_motion[1], -std::abs(d.angular_y_limit) * kDegToRad, std::abs(d.angular_y_limit) * kDegToRad);
      SetMotion(c, 5, d.angular_motion[2], -std::abs(d.angular_z_limit) * kDegToRad, std::abs(d.angular_z_limit) * kDegToRad);
      break;
    }
  }
  for (int i = 0; i < 6; ++i) {
    c.setBounce(i, 0);
    // Hitches must hold firmly under a towing load: correct most of an error in one step.
    c.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
  }
}

}  // namespace

bool PhysicsWorld::Impl::PairIgnored(std::uint32_t a, std::uint32_t b) const {
  // Spares the lookup when no pair is ignored; IgnorePair erases spent entries, so the map does
  // become empty again.
  if (ignored_pairs.empty()) return false;
  return ignored_pairs.count({std::min(a, b), std::max(a, b)}) != 0;
}

// Counts rather than flags, because several joints may link the same two bodies: with two such
// joints, destroying one leaves the count at 1 and the pair still ignored. A joint to the world
// has no second body and changes nothing.
void PhysicsWorld::Impl::IgnorePair(BodyId a, BodyId b, int delta) {
  BodyRec* ra = body(a);
  BodyRec* rb = body(b);
  if (!ra || !rb || ra == rb) return;
  const auto key = std::make_pair(std::min(ra->index, rb->index), std::max(ra->index, rb->index));
  int& count = ignored_pairs[key];
  count += delta;
  if (count <= 0) ignored_pairs.erase(key);
  // delta has to be tested first: after a release that erased the entry, count no longer refers to
  // a live value.
  if (delta > 0 && count == 1) {
    // Contacts already found between the two would still be solved: drop them.
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    if (btBroadphasePair* pair = cache->findPair(ra->rb->getBroadphaseHandle(), rb->rb->getBroadphaseHandle()))
      cache->cleanOverlappingPair(*pair, world->getDispatcher());
  }
}

void PhysicsWorld::Impl::DropConstraint(JointRec& j) {
  if (!j.constraint) return;
  // The world keeps a plain pointer to the constraint, so it must let go before the constraint is
  // freed.
  world->removeConstraint(j.constraint.get());
  j.constraint.reset();
}

// The owner body must be alive, as it is used unchecked; the connected one may be absent.
void PhysicsWorld::Impl::BuildConstraint(JointRec& j) {
  DropConstraint(j);
  if (j.desc.type == JointType::Spring) return;
  BodyRec* a = body(j.desc.body);
  BodyRec* b = body(j.desc.connected);
  // Without a connected body the joint hangs on Bullet's shared fixed body, and frame_b is then a
  // world-space frame.
  btRigidBody& rb = b ? *b->rb : btTypedConstraint::getFixedBody();
  const btTransform in_a = a->com_frame.inverse() * j.frame_a;
  const btTransform in_b = b ? b->com_frame.inverse() * j.frame_b : j.frame_b;
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->rb, rb, in_a, in_b, OrderFor(j.desc));
  Configure(*j.constraint, j.desc);
  // Passing false keeps Bullet from switching off collisions between the linked bodies; the
  // ignored pairs decide that.
  world->addConstraint(j.constraint.get(), false);
  // A sleeping body would not react to the new constraint until something else woke it.
  if (!a->desc.kinematic) a->rb->activate(true);
  if (b && !b->desc.kinematic) b->rb->activate(true);
}

void PhysicsWorld::Impl::UpdateJointFrames(JointRec& j) {
  if (!j.constraint) return;
  const BodyRec* a = body(j.desc.body);
  const BodyRec* b = body(j.desc.connected);
  // Changes the live constraint in place, from the stored frames and the bodies' current
  // com_frame.
  j.constraint->setFrames(a->com_frame.inverse() * j.frame_a, b ? b->com_frame.inverse() * j.frame_b : j.frame_b);
}

void PhysicsWorld::Impl::RemoveJointsOf(BodyRec& body_rec) {
  // A copy, because the loop erases entries from this very list.
  const std::vector<std::uint32_t> list = body_rec.joints;
  for (std::uint32_t i : list) {
    JointRec& j = *joints[i];
    if (!j.alive) continue;
    DropConstraint(j);
    // IgnorePair finds both bodies by id, so this must run while body_rec can still be looked up;
    // otherwise the count would stay behind.
    if (!j.desc.enable_collision) IgnorePair(j.desc.body, j.desc.connected, -1);
    for (BodyId side : {j.desc.body, j.desc.connected})
      if (BodyRec* r = body(side)) std::erase(r->joints, j.index);
    j.alive = false;
    free_joints.push_back(j.index);
  }
}

// Implicit distance spring between the two anchors: stable whatever the stiffness.
void PhysicsWorld::Impl::ApplySpringJoint(JointRec& j, float dt) {
  BodyRec* a = body(j.desc.body);
  BodyRec* b = body(j.desc.connected);
  const btVector3 pa = a->object_transform() * j.frame_a.getOrigin();
  const btVector3 pb = b ? b->object_transform() * j.frame_b.getOrigin() : j.frame_b.getOrigin();
  const btVector3 delta = pb - pa;
  const btScalar len = delta.length();
  // Coinciding anchors give no direction to push along.
  if (len < 1e-6f) return;
  const float lo = std::min(j.desc.min_distance, j.desc.max_distance);
  const float hi = std::max(j.desc.min_distance, j.desc.max_distance);
  // Signed, and zero between the two distances, where the spring is slack. With distances 1 and 3,
  // a length of 3.5 gives 0.5 and a length of 0.6 gives -0.4.
  const btScalar stretch = len > hi ? len - hi : (len < lo ? len - lo : 0);
  if (stretch == 0) return;
  const btVector3 n = delta / len;
  const btVector3 ra = pa - a->rb->getWorldTransform().getOrigin();
  btVector3 rb(0, 0, 0);
  // How readily the anchors move apart along n per unit of impulse, counting both the push and the
  // turn it causes about the mass centre.
  btScalar inv_mass = a->rb->getInvMass() + (a->rb->getInvInertiaTensorWorld() * ra.cross(n)).cross(ra).dot(n);
  btVector3 vb(0, 0, 0);
  if (b) {
    rb = pb - b->rb->getWorldTransform().getOrigin();
    inv_mass += b->rb->getInvMass() + (b->rb->getInvInertiaTensorWorld() * rb.cross(n)).cross(rb).dot(n);
    vb = b->rb->getVelocityInLocalPoint(rb);
  }
  // Neither side can be moved by an impulse.
  if (inv_mass <= 0) return;
  const btScalar v = (vb - a->rb->getVelocityInLocalPoint(ra)).dot(n);
  const btScalar k = std::max(0.0f, j.desc.spring_force);
  const btScalar c = std::max(0.0f, j.desc.spring_damper);
  // Uses the stretch and speed expected at the end of the step, so the divisor grows with
  // stiffness and bounds the impulse. With k 100, c 0, dt 0.02, inv_mass 1, stretch 0.5 and v 0 it
  // is -1 / 1.04, about -0.96.
  const btScalar impulse = -dt * (k * stretch + (k * dt + c) * v) / (1 + dt * (k * dt + c) * inv_mass);
  if (b) {
    b->rb->applyImpulse(n * impulse, rb);
    if (!b->desc.kinematic) b->rb->activate(true);
  }
  // Equal and opposite: n runs from a to b, so a negative impulse draws the two together.
  a->rb->applyImpulse(-n * impulse, ra);
  if (!a->desc.kinematic) a->rb->activate(true);
}

// ------------------------------------------------------------------------------------------

static void SetFramesFromDesc(PhysicsWorld::Impl& w, JointRec& j, const btQuaternion& rel0, bool reanchor) {
  const BodyRec* a = w.body(j.desc.body);
  const BodyRec* b = w.body(j.desc.connected);
  j.frame_a = AxisFrame(j.desc);
  const btTransform world_a = a->object_transform() * j.frame_a;
  btVector3 connected = ToBt(j.desc.connected_anchor);
  if (j.desc.auto_configure_connected_anchor && reanchor)
    connected = b ? b->object_transform().inverse() * world_a.getOrigin() : world_a.getOrigin();
  // Turning frame_a by rel0 makes both frames line up in the zero pose, so angles are measured
  // from there.
  j.frame_b = btTransform(rel0 * j.frame_a.getRotation(), connected);
  // Written back so that joint_desc reports the anchor in use and SetJoint can carry it over.
  j.desc.connected_anchor = FromBt(connected);
}

// Rotation of the owner in the connected frame (or world) now: the joint's zero pose.
static btQuaternion RelativeRotation(PhysicsWorld::Impl& w, const JointDesc& d) {
  const BodyRec* a = w.body(d.body);
  const BodyRec* b = w.body(d.connected);
  const btQuaternion qa = a->object_transform().getRotation();
  // With no connected body the world is the reference, so the owner's own rotation is the answer.
  return b ? b->object_transform().getRotation().inverse() * qa : qa;
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
  Impl& w = *impl_;
  if (!w.body(desc.body)) {
    log::Warning("Physics: joint refused: its body is missing or destroyed");
    return {};
  }
  if (desc.connected && !w.body(desc.connected)) {
    log::Warning("Physics: joint refused: its connected body is destroyed");
    return {};
  }
  if (desc.connected == desc.body) {
    log::Warning("Physics: joint refused: a body cannot be joined to itself");
    return {};
  }
  // The slot is taken only after all refusals, so a refused joint leaves nothing to undo.
  JointRec& j = physics_internal::Allocate(w.joints, w.free_joints);
  j.desc = desc;
  SetFramesFromDesc(w, j, RelativeRotation(w, desc), true);
  w.body(desc.body)->joints.push_back(j.index);
  if (BodyRec* b = w.body(desc.connected)) b->joints.push_back(j.index);
  if (!desc.enable_collision) w.IgnorePair(desc.body, desc.connected, +1);
  w.BuildConstraint(j);
  return j.id();
}

void PhysicsWorld::DestroyJoint(JointId id) {
  JointRec* j = impl_->joint(id);
  if (!j) return;
  impl_->DropConstraint(*j);
  if (!j->desc.enable_collision) impl_->IgnorePair(j->desc.body, j->desc.connected, -1);
  for (BodyId side : {j->desc.body, j->desc.connected})
    if (BodyRec* r = impl_->body(side)) {
      std::erase(r->joints, j->index);
      // A body at rest on the joint must wake to notice that its support is gone.
      if (!r->desc.kinematic) r->rb->activate(true);
    }
  j->alive = false;
  impl_->free_joints.push_back(j->index);
}

bool PhysicsWorld::IsValid(JointId id) const { return impl_->joint(id) != nullptr; }

JointDesc PhysicsWorld::joint_desc(JointId id) const {
  const JointRec* j = impl_->joint(id);
  return j ? j->desc : JointDesc{};
}

// Changes settings only: the bodies and type given at creation are kept, whatever desc says. The
// zero pose is kept too, so editing a joint that has already turned does not make its present
// angle the new zero.
void PhysicsWorld::SetJoint(JointId id, const JointDesc& desc) {
  Impl& w = *impl_;
  JointRec* j = w.joint(id);
  if (!j) return;
  // The zero pose in the connected frame, recovered from the stored frames.
  const btQuaternion rel0 = j->frame_b.getRotation() * j->frame_a.getRotation().inverse();
  // These are read before j->desc is overwritten below.
  const bool was_colliding = j->desc.enable_collision;
  const BodyId body = j->desc.body, connected = j->desc.connected;
  const JointType type = j->desc.type;
  // The automatic connected anchor is taken again only when the anchor or axes move or it is
  // switched on; a spring or limit change leaves it, so a sagging joint does not creep.
  const bool reanchor = !(desc.anchor == j->desc.anchor) || !(desc.axis == j->desc.axis) ||
                        !(desc.secondary_axis == j->desc.secondary_axis) ||
                        (desc.auto_configure_connected_anchor && !j->desc.auto_configure_connected_anchor);
  JointDesc next = desc;
  // Keeps the anchor worked out earlier, since the caller's desc may carry a different one.
  if (next.auto_configure_connected_anchor && !reanchor) next.connected_anchor = j->desc.connected_anchor;
  j->desc = next;
  j->desc.body = body;
  j->desc.connected = connected;
  j->desc.type = type;
  SetFramesFromDesc(w, *j, rel0, reanchor);
  // Only a real switch moves the pair's count; repeating the call with the same setting must not
  // add to it.
  if (was_colliding != desc.enable_collision) w.IgnorePair(body, connected, desc.enable_collision ? -1 : +1);
  w.BuildConstraint(*j);
}

float PhysicsWorld::HingeAngle(JointId id) const {
  const JointRec* j = impl_->joint(id);
  if (!j || !j->constraint) return 0;
  // Refreshes the constraint's cached angles from the bodies' current poses before one is read.
  j->constraint->calculateTransforms();
  return float(j->constraint->getAngle(0)) / kDegToRad;
}

}  // namespace engine
