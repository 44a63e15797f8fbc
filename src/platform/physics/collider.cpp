/*
 * Keeps a collider in the physics world in step with its component. The first OnEnable creates it,
 * later ones switch it back on, and OnDestroy removes it. Place does the rest: it finds the owning
 * body, works out pose and shape in that body's frame, and sends only what differs from the
 * `placed_` copies of what was last sent. Those copies must change together with the world, or an
 * update is lost.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace engine {
namespace {

// Compares exactly, so the slightest change is sent. A field added to ShapeDesc must be added here
// too, or its changes never reach the world.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
  return a.type == b.type && a.half_extents == b.half_extents && a.radius == b.radius && a.height == b.height &&
         a.direction == b.direction && a.mesh == b.mesh && a.mesh_scale == b.mesh_scale && a.height_field == b.height_field;
}

// Shape expects absolute scales, so an object mirrored with -2 counts as 2.
Vector3 Abs(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// A collider's place in the frame of a body above it, and its scale, composed from the local values
// of the transforms between them, as the world pose would compose them: a wheel's collider moves
// on its body every step, and this works out no world pose below the body. False (nothing set)
// when `body` is not above `t` or its world scale is not one.
bool PlaceOnBody(const Transform& t, const Transform& body, const Vector3& center, bool turns, Pose& pose,
                 Vector3& scale) {
  // The loop below leaves the body's own scale out, which is right only when that scale is one.
  if (body.lossy_scale() != Vector3::One()) return false;
  Vector3 p = center, s = Vector3::One();
  Quaternion r = Quaternion::Identity();
  const Transform* n = &t;
  for (; n && n != &body; n = n->parent()) {
    // Goes from the object upward: a center at x 0.5 under local scale 2 and local x 1, unrotated,
    // lands at 2 in the parent's frame.
    p = n->local_position() + n->local_rotation() * Vector3::Scale(n->local_scale(), p);
    r = n->local_rotation() * r;
    s = Vector3::Scale(n->local_scale(), s);
  }
  if (!n) return false;
  // A collider that does not turn gets the inverse of the body's rotation, which cancels the
  // body's turn and leaves it aligned with the world.
  pose = {p, turns ? r.Normalized() : Quaternion::Inverse(body.rotation()).Normalized()};
  scale = s;
  return true;
}

}  // namespace

RigidBody* Collider::OwningBody() {
  bool same = owner_bodies_ == physics_->body_changes_;
  std::size_t depth = 0;
  for (const Transform* t = &transform(); t && same; t = t->parent(), ++depth)
    same = depth < owner_chain_.size() && owner_chain_[depth] == t;
  // The depth must match as well: a chain cut from three transforms to two agrees in both that
  // remain.
  if (same && depth == owner_chain_.size()) return owner_;
  owner_ = nullptr;
  owner_chain_.clear();
  // Walks to the root even after a body is found, because the cached chain must be complete to
  // show a change higher up. The nearest body with an id wins.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    owner_chain_.push_back(t);
    if (RigidBody* b = t->object().GetComponent<RigidBody>(); !owner_ && b && b->id()) owner_ = b;
  }
  owner_bodies_ = physics_->body_changes_;
  return owner_;
}

void Collider::OnEnable() {
  physics_ = &Physics::Of(engine());
  if (id_) {
    physics_->world().SetColliderEnabled(id_, true);
  } else {
    ColliderDesc d;
    d.shape = Shape(Abs(transform().lossy_scale()));
    d.pose = {transform().TransformPoint(local_center()), follows_rotation() ? transform().rotation() : Quaternion()};
    d.layer = object().layer();
    d.is_trigger = is_trigger_;
    d.material = material_;
    d.user = reinterpret_cast<std::uintptr_t>(this);
    id_ = physics_->world().CreateCollider(d);
    placed_shape_ = d.shape;
    placed_pose_ = d.pose;
    placed_layer_ = d.layer;
    // The collider starts in world space without a body; the Place call at the end attaches it if
    // there is one.
    placed_body_ = {};
    physics_->Add(this);
  }
  Place();
}

void Collider::OnDisable() {
  if (id_) physics_->world().SetColliderEnabled(id_, false);
}

void Collider::OnDestroy() {
  // Without an id it was never created, and `physics_` may still be null.
  if (!id_) return;
  physics_->world().DestroyCollider(id_);
  physics_->DeliverExitsOf(*this);
  physics_->Remove(this);
  // Cleared last, so the id still names this collider while its exits are delivered.
  id_ = {};
}

void Collider::Place() {
  if (!id_) return;
  PhysicsWorld& w = physics_->world();
  RigidBody* body = OwningBody();
  const BodyId body_id = body ? body->id() : BodyId{};
  const Transform& t = transform();
  Pose pose;
  Vector3 scale;
  if (!body || !PlaceOnBody(t, body->transform(), local_center(), follows_rotation(), pose, scale)) {
    // World pose, used as it is for a static collider. With a body that PlaceOnBody could not
    // handle, it is turned into the body's frame below.
    pose = {t.TransformPoint(local_center()), follows_rotation() ? t.rotation() : Quaternion()};
    scale = t.lossy_scale();
    if (body) {
      const Transform& bt = body->transform();
      const Quaternion inv = Quaternion::Inverse(bt.rotation());
      pose = {inv * (pose.position - bt.position()), (inv * pose.rotation).Normalized()};
    }
  }
  const ShapeDesc shape = Shape(Abs(scale));
  // Asks the world as well as the copy, so a collider the world has on another body is attached
  // again. Attaching carries the pose, so it needs no separate update.
  if (body_id != placed_body_ || !(w.collider_body(id_) == body_id)) {
    w.AttachCollider(id_, body_id, pose);
    placed_body_ = body_id;
    placed_pose_ = pose;
  } else if (!(pose == placed_pose_)) {
    w.SetColliderPose(id_, pose);
    placed_pose_ = pose;
  }
  if (!SameShape(shape, placed_shape_)) {
    w.SetColliderShape(id_, shape);
    placed_shape_ = shape;
  }
  if (!LayerPlaced()) {
    w.SetColliderLayer(id_, object().layer());
    placed_layer_ = object().layer();
    layers_checked_ = scene().layer_changes();
  }
}

// The scene's counter moves for any object's layer, so a new count with the same layer is just
// noted. On false the count stays old until Place has sent the layer.
bool Collider::LayerPlaced() {
  const std::uint64_t now = scene().layer_changes();
  if (layers_checked_ == now) return true;
  if (object().layer() != placed_layer_) return false;
  layers_checked_ = now;
  return true;
}

void Collider::Refresh() { Place(); }

void Collider::SetTrigger(bool on) {
  is_trigger_ = on;
  // Before the first enable the value is only stored; OnEnable passes it on when it creates the
  // collider.
  if (id_) physics_->world().SetColliderTrigger(id_, on);
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
  material_ = m;
  if (id_) physics_->world().SetColliderMaterial(id_, m);
}

RigidBody* Collider::attached_rigidbody() const {
  // The id test also guards `physics_`, which is null until the first OnEnable.
  return id_ ? physics_->body(physics_->world().collider_body(id_)) : nullptr;
}

Bounds Collider::bounds() const {
  if (!id_ || !physics_->world().collider_enabled(id_)) return Bounds::Empty();
  const Aabb box = physics_->world().collider_bounds(id_);
  return Bounds::FromMinMax(box.min, box.max);
}

}  // namespace engine
