// Ray and box queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <limits>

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

// The nearest crossing that the library's own triangle test reports, so that a crossing found by
// walking a height field's cells is the one the library's height-field ray finds, to the bit.
struct FieldCrossing final : btTriangleRaycastCallback {
  using btTriangleRaycastCallback::btTriangleRaycastCallback;
  btVector3 normal{0, 0, 0};
  bool found = false;
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
    normal = n;
    found = true;
    return fraction;
  }
};

// Tests the two triangles of each cell under the segment (the field's frame), in the segment's
// order, as the library splits them. The first cell crossed holds the nearest crossing, unless it
// lies on the edge to the next cell, where the next cell's triangle may report it a hair sooner.
// Cells the segment passes wholly above or below are skipped. `middle` is the height the field's
// frame starts from (halfway between its lowest and highest samples).
void WalkField(const btHeightfieldTerrainShape& shape, const HeightFieldData& f, btScalar middle, FieldCrossing& cb) {
  const btVector3& a = cb.m_from;
  const btVector3& b = cb.m_to;
  const btVector3& scale = shape.getLocalScaling();
  const int last_x = f.columns - 1, last_z = f.rows - 1;  // the last sample's index on each axis
  // A sample's place in the field's frame, worked out as the library's own getVertex does.
  const btScalar half_x = -btScalar(last_x) / btScalar(2.0), half_z = -btScalar(last_z) / btScalar(2.0);
  auto vertex = [&](int x, int z) {
    btVector3 v(half_x + x, f.heights[std::size_t(z) * std::size_t(f.columns) + std::size_t(x)] - middle, half_z + z);
    v *= scale;
    return v;
  };
  // The segment in grid units on x and z, 0 at the first sample.
  const float ax = float(a.x() / scale.x()) - float(half_x);
  const float az = float(a.z() / scale.z()) - float(half_z);
  const float dx = float((b.x() - a.x()) / scale.x()), dz = float((b.z() - a.z()) / scale.z());
  if (!std::isfinite(ax + az + dx + dz + float(a.y()) + float(b.y()))) return;
  float t0 = 0, t1 = 1;
  auto clip = [&](float start, float d, float hi) {
    if (d == 0) return start >= 0 && start <= hi;
    float ta = (0 - start) / d, tb = (hi - start) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
  };
  if (!clip(ax, dx, float(last_x)) || !clip(az, dz, float(last_z))) return;

  int ix = std::clamp(int(std::floor(ax + dx * t0)), 0, last_x - 1);
  int iz = std::clamp(int(std::floor(az + dz * t0)), 0, last_z - 1);
  const int step_x = dx > 0 ? 1 : -1, step_z = dz > 0 ? 1 : -1;
  const float inf = std::numeric_limits<float>::infinity();
  const float ay = float(a.y()), dy = float(b.y() - a.y());
  float enter = t0;
  btVector3 tri[3];
  for (;;) {
    const float next_x = dx == 0 ? inf : (float(ix + (dx > 0)) - ax) / dx;
    const float next_z = dz == 0 ? inf : (float(iz + (dz > 0)) - az) / dz;
    const float leave = std::min({next_x, next_z, t1});
    const btVector3 v00 = vertex(ix, iz), v10 = vertex(ix + 1, iz), v01 = vertex(ix, iz + 1),
                    v11 = vertex(ix + 1, iz + 1);
    const float lo = float(std::min({v00.y(), v10.y(), v01.y(), v11.y()}));
    const float hi = float(std::max({v00.y(), v10.y(), v01.y(), v11.y()}));
    const float slack = 1e-3f * (1 + hi - lo);
    const float y0 = ay + dy * enter, y1 = ay + dy * leave;
    const bool found_before = cb.found;
    if (std::max(y0, y1) >= lo - slack && std::min(y0, y1) <= hi + slack) {
      tri[0] = v00, tri[1] = v01, tri[2] = v10;
      cb.processTriangle(tri, 2 * ix, iz);
      tri[0] = v10, tri[1] = v01, tri[2] = v11;
      cb.processTriangle(tri, 2 * ix + 1, iz);
    }
    if (found_before) return;  // the cell after the crossing's
    if (leave >= t1) return;
    if (cb.found && float(cb.m_hitFraction) < leave - 1e-3f * (leave - enter)) return;
    if (next_x <= next_z) ix += step_x;
    if (next_z <= next_x) iz += step_z;
    if (ix < 0 || iz < 0 || ix > last_x - 1 || iz > last_z - 1) return;
    enter = leave;
  }
}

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
  // Standalone boxes and height fields the ray's path crosses, tested after the broadphase walk
  // (the list is the world's, reused): Bullet's convex cast drifts by decimetres on a large box far
  // from its centre (a flat ground box), and its height-field ray costs more than a walk over the
  // few cells under a wheel's ray with the same triangle test.
  std::vector<const btCollisionObject*>* exact = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == pi::kColliderObjectTag) {
      const auto& c = *static_cast<const ColliderRec*>(o->getUserPointer());
      if (!w->QueryAccepts(c, mask, triggers)) return false;
      const int type = o->getCollisionShape()->getShapeType();
      if (type != BOX_SHAPE_PROXYTYPE && !(type == TERRAIN_SHAPE_PROXYTYPE && c.height_keep)) return true;
      exact->push_back(o);
      return false;
    }
    // A body's children are tested one by one, unless the caller left the whole body out.
    return o->getUserIndex() == pi::kBodyObjectTag && o->getUserPointer() != skip;
  }

  void TestExact() {
    for (const btCollisionObject* o : *exact) {
      if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        TestBox(o);
      else
        TestField(o);
    }
  }

  // The ray in the field's own frame, as the library takes it there.
  void TestField(const btCollisionObject* o) {
    const auto& c = *static_cast<const ColliderRec*>(o->getUserPointer());
    const btTransform& place = o->getWorldTransform();
    const btTransform into = place.inverse();
    FieldCrossing cb(into * from, into * to);
    cb.m_hitFraction = m_closestHitFraction;
    WalkField(*static_cast<const btHeightfieldTerrainShape*>(o->getCollisionShape()), *c.height_keep,
              c.shape_offset.getOrigin().y(), cb);
    if (!cb.found) return;
    btCollisionWorld::LocalRayResult r(o, nullptr, place.getBasis() * cb.normal, cb.m_hitFraction);
    addSingleResult(r, true);
  }

  // Slab test of the ray against a box, in the box's own frame. A ray that starts inside a box
  // does not hit it, as with every other shape.
  void TestBox(const btCollisionObject* o) {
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
    if (inside || axis < 0 || leave < enter || !(enter < m_closestHitFraction || all)) return;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    btCollisionWorld::LocalRayResult r(o, nullptr, t.getBasis() * n, enter);
    addSingleResult(r, true);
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

// A ray region reaches this far beyond its body's box: a wheel's ray ends below its machine's box
// by up to its spring's travel and its tyre.
constexpr btScalar kRegionMargin = 2.0f;
// A ray's box must lie this far inside a region for the region's proxies to be all it can meet:
// the broadphase's ray walk may take a box the ray misses by a rounding error.
constexpr btScalar kRegionSlack = 0.01f;

// The ray's walk over the proxies of its body's region, testing those whose box meets the ray's:
// every proxy the broadphase's own ray walk would test, and a few it would pass by, which the ray
// cannot hit (a proxy's box holds its shape with a margin). The hits of a query that keeps every
// hit do not depend on the order its objects are tested in. False when the ray leaves the
// region's box or the body has no proxy: then the broadphase is walked.
bool CastInRegion(PhysicsWorld::Impl& impl, RayCollector& rc) {
  pi::Broadphase& bp = *impl.broadphase;
  pi::RayRegion& region = impl.ray_region;
  btBroadphaseProxy* own = rc.skip->rb->getBroadphaseHandle();
  if (!own) return false;
  btVector3 lo = rc.from, hi = rc.from;
  lo.setMin(rc.to);
  hi.setMax(rc.to);
  const btVector3 slack(kRegionSlack, kRegionSlack, kRegionSlack);
  auto within = [&](const btVector3& a, const btVector3& b) {
    return a.x() >= region.lo.x() && a.y() >= region.lo.y() && a.z() >= region.lo.z() && b.x() <= region.hi.x() &&
           b.y() <= region.hi.y() && b.z() <= region.hi.z();
  };
  if (region.body != rc.skip || region.changes != bp.changes || bp.watched != own || !within(lo - slack, hi + slack)) {
    const btVector3 margin(kRegionMargin, kRegionMargin, kRegionMargin);
    region.lo = own->m_aabbMin;
    region.hi = own->m_aabbMax;
    region.lo.setMin(lo);
    region.hi.setMax(hi);
    region.lo -= margin;
    region.hi += margin;
    if (!within(lo - slack, hi + slack)) return false;  // not finite
    struct Gather final : btBroadphaseAabbCallback {
      std::vector<btBroadphaseProxy*>* out = nullptr;
      bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
      }
    } gather;
    region.proxies.clear();
    gather.out = &region.proxies;
    bp.aabbTest(region.lo, region.hi, gather);
    region.body = rc.skip;
    region.changes = bp.changes;
    bp.watched = own;
  }
  btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
  from.setOrigin(rc.from);
  to.setOrigin(rc.to);
  for (btBroadphaseProxy* proxy : region.proxies) {
    if (proxy == own) continue;  // left out by needsCollision, whatever the ray
    const btDbvtVolume& box = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
    const btVector3 &box_lo = box.Mins(), &box_hi = box.Maxs();
    if (box_lo.x() > hi.x() || box_lo.y() > hi.y() || box_lo.z() > hi.z() || box_hi.x() < lo.x() ||
        box_hi.y() < lo.y() || box_hi.z() < lo.z())
      continue;
    if (!rc.needsCollision(proxy)) continue;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), rc);
  }
  return true;
}

void RunRay(PhysicsWorld::Impl& impl, RayCollector& rc) {
  impl.FlushMovedMembers();
  impl.scratch_exact.clear();
  rc.exact = &impl.scratch_exact;
  // A machine's wheels cast one after another with nothing moved between them.
  if (!(rc.all && rc.skip && CastInRegion(impl, rc))) impl.world->rayTest(rc.from, rc.to, rc);
  rc.TestExact();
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
