// Ray and box queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_internal::BodyRec;
using physics_internal::ColliderRec;
using physics_internal::FromBt;
using physics_internal::ToBt;
namespace pi = physics_internal;

namespace {

// Longer rays lose precision in the hit fraction; the map is 1 km across.
constexpr float kMaxRayLength = 10000.0f;

// Collects ray hits: the nearest one, or the nearest per collider.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::Impl* w = nullptr;
  std::uint32_t mask = 0;
  QueryTriggers triggers = QueryTriggers::UseGlobal;
  const BodyRec* skip = nullptr;
  bool all = false;
  btVector3 from, to;
  float length = 0;
  RayHit best;
  std::vector<RayHit>* hits = nullptr;
  // Standalone boxes the ray's path crosses, tested exactly after the broadphase walk: Bullet's
  // convex cast drifts by decimetres on a large box far from its centre (a flat ground box).
  mutable std::vector<const btCollisionObject*> boxes;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == pi::kColliderObjectTag) {
      if (!w->QueryAccepts(*static_cast<const ColliderRec*>(o->getUserPointer()), mask, triggers)) return false;
      if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      boxes.push_back(o);
      return false;
    }
    // A body's children are tested one by one, unless the caller left the whole body out.
    return o->getUserIndex() == pi::kBodyObjectTag && o->getUserPointer() != skip;
  }

  // Slab test of the ray against each collected box, in the box's own frame. A ray that starts
  // inside a box does not hit it, as with every other shape.
  void TestBoxes() {
    for (const btCollisionObject* o : boxes) {
      const btTransform& t = o->getWorldTransform();
      const btVector3 a = t.invXform(from);
      const btVector3 d = t.invXform(to) - a;
      const btVector3 h = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
      btScalar enter = 0, leave = 1;
      int axis = -1;
      bool inside = true;
      for (int i = 0; i < 3 && leave >= enter; ++i) {
        if (a[i] < -h[i] || a[i] > h[i]) inside = false;
        if (std::abs(d[i]) < btScalar(1e-12)) {
          if (a[i] < -h[i] || a[i] > h[i]) leave = -1;
          continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          axis = i;
        }
        leave = std::min(leave, t1);
      }
      if (inside || axis < 0 || leave < enter || !(enter < m_closestHitFraction || all)) continue;
      btVector3 n(0, 0, 0);
      n[axis] = d[axis] > 0 ? -1 : 1;
      btCollisionWorld::LocalRayResult r(o, nullptr, t.getBasis() * n, enter);
      addSingleResult(r, true);
    }
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    const btCollisionObject* o = r.m_collisionObject;
    const ColliderRec* c = nullptr;
    if (o->getUserIndex() == pi::kBodyObjectTag) {
      // A compound reports the child it hit as the triangle index (its children are convex).
      const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      if (child < 0 || child >= b->compound->getNumChildShapes()) return m_closestHitFraction;
      c = pi::RecOf(b->compound->getChildShape(child));
    } else {
      c = static_cast<const ColliderRec*>(o->getUserPointer());
    }
    if (!c || !w->QueryAccepts(*c, mask, triggers)) return m_closestHitFraction;
    const float fraction = float(r.m_hitFraction);
    btVector3 n = normal_in_world ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    RayHit hit;
    hit.point = FromBt(from.lerp(to, fraction));
    hit.normal = FromBt(n);
    hit.distance = fraction * length;
    hit.collider = c->id();
    hit.body = c->desc.body;
    if (!all) {
      if (fraction < m_closestHitFraction || !m_collisionObject) {
        m_closestHitFraction = fraction;
        m_collisionObject = o;
        best = hit;
      }
      return m_closestHitFraction;
    }
    m_collisionObject = o;
    for (RayHit& h : *hits)
      if (h.collider == hit.collider) {
        if (hit.distance < h.distance) h = hit;
        return m_closestHitFraction;
      }
    hits->push_back(hit);
    return m_closestHitFraction;
  }
};

void RunRay(PhysicsWorld::Impl& impl, RayCollector& rc) {
  impl.FlushMovedMembers();
  impl.world->rayTest(rc.from, rc.to, rc);
  rc.TestBoxes();
}

bool PrepareRay(const Vector3& origin, const Vector3& direction, float max_distance, RayCollector& rc) {
  const float len = direction.Magnitude();
  if (!(len > 1e-12f) || !std::isfinite(len) || !(max_distance > 0)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  const float dist = std::isfinite(max_distance) ? std::min(max_distance, kMaxRayLength) : kMaxRayLength;
  rc.length = dist;
  rc.from = ToBt(origin);
  rc.to = ToBt(origin + direction / len * dist);
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::QueryAccepts(const ColliderRec& c, std::uint32_t mask, QueryTriggers triggers) const {
  if (!c.desc.enabled || !((mask >> c.desc.layer) & 1u)) return false;
  if (!c.desc.is_trigger) return true;
  if (triggers == QueryTriggers::UseGlobal) return settings.queries_hit_triggers;
  return triggers == QueryTriggers::Collide;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float max_distance, RayHit* hit,
                           std::uint32_t layer_mask, QueryTriggers triggers) const {
  RayCollector rc;
  rc.w = impl_.get();
  rc.mask = layer_mask;
  rc.triggers = triggers;
  if (!PrepareRay(origin, direction, max_distance, rc)) return false;
  RunRay(*impl_, rc);
  if (!rc.hasHit()) return false;
  if (hit) *hit = rc.best;
  return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance,
                             std::span<RayHit> hits, std::uint32_t layer_mask, QueryTriggers triggers,
                             BodyId skip) const {
  RayCollector rc;
  rc.w = impl_.get();
  rc.mask = layer_mask;
  rc.triggers = triggers;
  rc.skip = impl_->body(skip);
  rc.all = true;
  std::vector<RayHit>& found = impl_->scratch_hits;
  found.clear();
  rc.hits = &found;
  if (hits.empty() || !PrepareRay(origin, direction, max_distance, rc)) return 0;
  RunRay(*impl_, rc);
  std::sort(found.begin(), found.end(), [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
  });
  const std::size_t n = std::min(found.size(), hits.size());
  std::copy_n(found.begin(), n, hits.begin());
  return int(n);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation,
                             std::vector<ColliderId>& out, std::uint32_t layer_mask, QueryTriggers triggers) const {
  const Vector3 h{std::max(std::abs(half_extents.x), 1e-4f), std::max(std::abs(half_extents.y), 1e-4f),
                  std::max(std::abs(half_extents.z), 1e-4f)};
  if (!std::isfinite(h.x + h.y + h.z + center.x + center.y + center.z)) return 0;
  pi::QueryFilter filter{impl_.get(), layer_mask, triggers};
  btBoxShape box(ToBt(h));
  box.setMargin(std::min<btScalar>(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
  box.setUserIndex(pi::kQueryShapeTag);
  box.setUserPointer(&filter);
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setUserIndex(pi::kQueryObjectTag);
  probe.setWorldTransform(btTransform(ToBt(rotation.Normalized()), ToBt(center)));

  struct Collector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* w;
    const pi::QueryFilter* f;
    const btCollisionObject* probe;
    std::vector<std::uint32_t> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == pi::kColliderObjectTag)
        return w->QueryAccepts(*static_cast<const ColliderRec*>(o->getUserPointer()), f->mask, f->triggers);
      return o->getUserIndex() == pi::kBodyObjectTag;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      const ColliderRec* c = pi::RecOf(w0->getCollisionObject() == probe ? w1 : w0);
      if (c && w->QueryAccepts(*c, f->mask, f->triggers)) found.push_back(c->index);
      return 0;
    }
  } collector;
  collector.w = impl_.get();
  collector.f = &filter;
  collector.probe = &probe;
  impl_->FlushMovedMembers();
  impl_->world->contactTest(&probe, collector);
  std::sort(collector.found.begin(), collector.found.end());
  collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
  for (std::uint32_t i : collector.found) out.push_back(impl_->colliders[i]->id());
  return int(collector.found.size());
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation,
                            std::uint32_t layer_mask, QueryTriggers triggers) const {
  std::vector<ColliderId> found;
  return OverlapBox(center, half_extents, rotation, found, layer_mask, triggers) > 0;
}

}  // namespace engine
