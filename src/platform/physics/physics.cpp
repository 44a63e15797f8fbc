#include "platform/physics/physics.h"

#include <algorithm>
#include <bit>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace engine {
namespace {

// Identifies a transform's place and local values up its whole parent chain: it changes when
// the transform or any parent moves, scales or is re-parented.
std::uint64_t ChainHash(const Transform& t) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (const Transform* p = &t; p; p = p->parent()) {
    h ^= reinterpret_cast<std::uintptr_t>(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= p->version() + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

// Identifies a collider's place on the body it is placed on: the transforms from its own up to the
// body's (their places and local values) and the body's world scale, which sizes the collider's
// shape and its offset. The body's own pose is left out: a move of the body, by the step or by
// hand, leaves the collider where it was, riding in the body's frame. Without a body, the whole
// chain up to the root.
std::uint64_t PlaceHash(const Transform& t, const Transform* body) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (const Transform* p = &t; p; p = p->parent()) {
    mix(reinterpret_cast<std::uintptr_t>(p));
    if (p == body) break;
    mix(p->version());
  }
  if (body) {
    const Vector3 s = body->lossy_scale();
    mix(std::bit_cast<std::uint32_t>(s.x));
    mix(std::bit_cast<std::uint32_t>(s.y));
    mix(std::bit_cast<std::uint32_t>(s.z));
  }
  return h;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {
  engine_.scene().TrackTransformChanges(true);
}
Physics::~Physics() = default;

Physics& Physics::Of(Engine& engine) {
  if (Physics* p = engine.GetSubsystem<Physics>()) return *p;
  return *engine.AddSubsystem(std::make_unique<Physics>(engine));
}

Vector3 Physics::gravity() const { return world_->gravity(); }
void Physics::SetGravity(const Vector3& g) { world_->set_gravity(g); }
bool Physics::queries_hit_triggers() const { return world_->queries_hit_triggers(); }
void Physics::SetQueriesHitTriggers(bool on) { world_->set_queries_hit_triggers(on); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { world_->SetLayerCollision(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) const { return !world_->LayersCollide(a, b); }

Collider* Physics::collider(ColliderId id) const {
  return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(world_->collider_user(id)));
}
RigidBody* Physics::body(BodyId id) const {
  return reinterpret_cast<RigidBody*>(static_cast<std::uintptr_t>(world_->body_user(id)));
}

const Physics::Slot* Physics::SlotOf(const Transform& t) const {
  const int i = t.physics_slot();
  return i >= 0 && i < static_cast<int>(slots_.size()) ? &slots_[static_cast<std::size_t>(i)] : nullptr;
}

void Physics::Index(Transform& t, RigidBody* b, Collider* c, bool add) {
  int i = t.physics_slot();
  if (i < 0 || i >= static_cast<int>(slots_.size())) {
    if (!add) return;
    if (free_slots_.empty()) {
      i = static_cast<int>(slots_.size());
      slots_.emplace_back();
    } else {
      i = free_slots_.back();
      free_slots_.pop_back();
    }
    t.set_physics_slot(i);
  }
  Slot& slot = slots_[static_cast<std::size_t>(i)];
  if (b) slot.body = add ? b : nullptr;
  if (c) {
    slot.Remove(c);
    if (add) slot.Add(c);
  }
  if (slot.empty()) {
    free_slots_.push_back(i);
    t.set_physics_slot(-1);
  }
}

void Physics::Add(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
  colliders_.push_back(c);
  Index(c->transform(), nullptr, c, true);
}
void Physics::Remove(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) return;
  std::erase(colliders_, c);
  Index(c->transform(), nullptr, c, false);
}
void Physics::Add(RigidBody* b) {
  ++body_changes_;
  if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) return;
  bodies_.push_back(b);
  bodies_sorted_ = false;
  Index(b->transform(), b, nullptr, true);
}
void Physics::Remove(RigidBody* b) {
  ++body_changes_;
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) return;
  std::erase(bodies_, b);
  Index(b->transform(), b, nullptr, false);
}
void Physics::Add(Joint* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}
void Physics::Remove(Joint* j) { std::erase(joints_, j); }

void Physics::BodyChanged(RigidBody& b) {
  for (Collider* c : b.GetComponentsInChildren<Collider>(true))
    if (c->id_) c->Place();
  for (Joint* j : joints_)
    if (j->GetComponent<RigidBody>() == &b || j->connected_.get() == &b) j->Apply(true);
  bodies_sorted_ = false;
}

// ------------------------------------------------------------------------------------------
// Keeping the world and the scene in step

// Lists what sits on the transform and below it for SyncTransforms. A body met below a moved
// transform may have been carried to another body: the nested lists are found again. Subtrees
// without a slot are not entered.
void Physics::Visit(const Transform& moved) {
  if (!moved.physics_below()) return;
  walk_.assign(1, &moved);
  while (!walk_.empty()) {
    const Transform* t = walk_.back();
    walk_.pop_back();
    for (const Transform* child : t->children())
      if (child->physics_below()) walk_.push_back(child);
    const Slot* slot = SlotOf(*t);
    if (!slot) continue;
    if (RigidBody* b = slot->body; b && b->stamp_ != stamp_) {
      b->stamp_ = stamp_;
      dirty_bodies_.push_back(b);
      nested_at_ = ~0ull;
    }
    auto dirty = [&](Collider* c) {
      if (c->stamp_ != stamp_) {
        c->stamp_ = stamp_;
        dirty_colliders_.push_back(c);
      }
    };
    if (slot->first) dirty(slot->first);
    for (Collider* c : slot->more) dirty(c);
  }
}

// Each body's nested_ list: the bodies below it with no other body between.
void Physics::FindNestedBodies() {
  for (RigidBody* b : bodies_) b->nested_.clear();
  for (RigidBody* b : bodies_)
    for (const Transform* t = b->transform().parent(); t; t = t->parent())
      if (const Slot* slot = SlotOf(*t); slot && slot->body) {
        slot->body->nested_.push_back(b);
        break;
      }
  nested_at_ = body_changes_;
}

void Physics::SyncTransforms() {
  Scene& scene = engine_.scene();
  if (scene.has_changed_transforms()) SyncMovedTransforms();
  // Layers changed without a move.
  if (layers_seen_ != scene.layer_changes()) {
    layers_seen_ = scene.layer_changes();
    for (Collider* c : colliders_)
      if (c->id_ && c->placed_layer_ != c->object().layer()) c->Place();
  }
}

void Physics::SyncMovedTransforms() {
  Scene& scene = engine_.scene();
  scene.TakeChangedTransforms(changed_);
  // Everything on a changed transform or below it may have moved. A body's transform that only
  // took the pose the step gave it moved nothing it carries (RecordPoses noted their poses): only
  // the bodies nested below it need a look.
  ++stamp_;
  dirty_bodies_.clear();
  dirty_colliders_.clear();
  if (nested_at_ != body_changes_) FindNestedBodies();
  for (const Transform* t : changed_) {
    if (!t) continue;
    const Slot* slot = SlotOf(*t);
    RigidBody* b = slot ? slot->body : nullptr;
    if (!b || !b->written_ || b->written_version_ != t->version() || nested_at_ != body_changes_) {
      Visit(*t);
      continue;
    }
    for (RigidBody* inner : b->nested_) Visit(inner->transform());
  }
  changed_.clear();
  for (RigidBody* b : dirty_bodies_) {
    if (!b->id_) continue;
    const std::uint64_t h = ChainHash(b->transform());
    if (h == b->chain_hash_) continue;
    b->chain_hash_ = h;
    const Transform& t = b->transform();
    const Pose pose{t.position(), t.rotation()};
    const Pose now = world_->body_pose(b->id_);
    if (!Vector3::ApproxEqual(pose.position, now.position, 1e-6f) || !Quaternion::ApproxEqual(pose.rotation, now.rotation, 1e-4f))
      world_->SetBodyPose(b->id_, pose);
  }
  for (Collider* c : dirty_colliders_) {
    if (!c->id_) continue;
    const RigidBody* on = body(c->placed_body_);
    const std::uint64_t h = PlaceHash(c->transform(), on ? &on->transform() : nullptr);
    if (h == c->chain_hash_ && c->LayerPlaced()) continue;
    c->chain_hash_ = h;
    c->Place();
  }
}

// Remembers the poses the step put into the transforms of its bodies, so that they do not read
// as moves. The colliders they carry need nothing: their places on their bodies stay. Anything
// else below a written transform (a kinematic child body, a body's child with a body of its own
// that slept) is still checked.
void Physics::RecordPoses() {
  for (RigidBody* b : bodies_)
    if (b->written_) b->chain_hash_ = ChainHash(b->transform());
}

void Physics::FixedStep(float dt) {
  SyncTransforms();
  world_->Step(dt);
  if (!bodies_sorted_) {
    // Parents first, so that a child body's pose is written after the parent moved it.
    for (RigidBody* b : bodies_) b->depth_ = Depth(b->transform());
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const RigidBody* a, const RigidBody* b) { return a->depth_ < b->depth_; });
    bodies_sorted_ = true;
  }
  for (RigidBody* b : bodies_) {
    // A kinematic body that was not moved keeps following its transform.
    b->written_ = b->id_ && (b->kinematic_ ? b->moved_ : !world_->IsSleeping(b->id_));
    b->moved_ = false;
    if (!b->written_) continue;
    const Pose p = world_->body_pose(b->id_);
    b->transform().SetPositionAndRotation(p.position, p.rotation);
    b->written_version_ = b->transform().version();
  }
  RecordPoses();
}

void Physics::Send(TriggerPhase phase, Collider& to, Collider& other) {
  SceneObject& o = to.object();
  switch (phase) {
    case TriggerPhase::Enter: o.SendTriggerEnter(other); break;
    case TriggerPhase::Stay: o.SendTriggerStay(other); break;
    case TriggerPhase::Exit: o.SendTriggerExit(other); break;
  }
}

void Physics::DeliverFixedStepEvents() {
  const auto events = world_->trigger_events();
  delivering_.assign(events.begin(), events.end());
  for (const TriggerEvent& e : delivering_) {
    // Looked up again for each side: a hook may destroy either collider.
    Collider* a = collider(e.a);
    Collider* b = collider(e.b);
    if (!a || !b) continue;
    Send(e.phase, *a, *b);
    a = collider(e.a);
    b = collider(e.b);
    if (a && b) Send(e.phase, *b, *a);
  }
  delivering_.clear();
}

// A destroyed collider's exits go out while it still exists.
void Physics::DeliverExitsOf(Collider& c) {
  std::vector<TriggerEvent> exits;
  world_->TakePendingExits(c.id_, exits);
  for (const TriggerEvent& e : exits) {
    Collider* other = collider(e.a == c.id_ ? e.b : e.a);
    if (!other) continue;
    Send(TriggerPhase::Exit, *other, c);
    if (collider(other->id_) == other) Send(TriggerPhase::Exit, c, *other);
  }
}

// ------------------------------------------------------------------------------------------
// Queries

namespace {

// A wheel's buffer holds last step's hits, mostly on the same ground: a reference already reading
// the target is left as it is, which spares the shared count of its lifetime two updates.
template <class T>
void Aim(Ref<T>& ref, T* target) {
  if (ref.get() != target) ref = target;
}

}  // namespace

void Physics::FillHit(const RayHit& in, RaycastHit& out) const {
  out.point = in.point;
  out.normal = in.normal;
  out.distance = in.distance;
  Collider* c = collider(in.collider);
  RigidBody* b = body(in.body);
  Aim(out.collider, c);
  Aim(out.rigidbody, b);
  Aim(out.transform, b ? &b->transform() : (c ? &c->transform() : nullptr));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float max_distance,
                      LayerMask mask, QueryTriggers triggers) {
  SyncTransforms();
  RayHit h;
  if (!world_->Raycast(origin, direction, max_distance, &h, mask.value, triggers)) return false;
  FillHit(h, hit);
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float max_distance, LayerMask mask,
                      QueryTriggers triggers) {
  SyncTransforms();
  return world_->Raycast(origin, direction, max_distance, nullptr, mask.value, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                             float max_distance, LayerMask mask, QueryTriggers triggers, const RigidBody* skip) {
  SyncTransforms();
  scratch_hits_.resize(hits.size());
  const int n = world_->RaycastAll(origin, direction, max_distance, scratch_hits_, mask.value, triggers,
                                   skip ? skip->id() : BodyId{});
  for (int i = 0; i < n; ++i) FillHit(scratch_hits_[i], hits[i]);
  return n;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggers triggers) {
  const Vector3 d = end - start;
  return Raycast(start, d, hit, d.Magnitude(), mask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, LayerMask mask, QueryTriggers triggers) {
  const Vector3 d = end - start;
  return Raycast(start, d, d.Magnitude(), mask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& half_extents,
                                           const Quaternion& rotation, LayerMask mask, QueryTriggers triggers) {
  SyncTransforms();
  std::vector<ColliderId> ids;
  world_->OverlapBox(center, half_extents, rotation, ids, mask.value, triggers);
  std::vector<Collider*> out;
  out.reserve(ids.size());
  for (ColliderId id : ids)
    if (Collider* c = collider(id)) out.push_back(c);
  return out;
}

bool Physics::CheckBox(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation, LayerMask mask,
                       QueryTriggers triggers) {
  SyncTransforms();
  return world_->CheckBox(center, half_extents, rotation, mask.value, triggers);
}

}  // namespace engine
