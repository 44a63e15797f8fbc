// Rays against a height field: the world's walk over the cells under a ray finds what the
// library's height-field ray finds on the same field (built here as the world builds its collider),
// to the bit, including rays along cell edges and through samples, beside the field and grazing.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// Hills with ridges across the grid, so that each cell's two triangles differ from the other
// diagonal's.
std::shared_ptr<HeightFieldData> Hills() {
  auto f = std::make_shared<HeightFieldData>();
  f->columns = 33;
  f->rows = 33;
  f->size_x = 64;  // cells of 2 m
  f->size_z = 64;
  for (int z = 0; z < f->rows; ++z)
    for (int x = 0; x < f->columns; ++x)
      f->heights.push_back(3.0f + 1.5f * std::sin(x * 0.3f) + 1.0f * std::cos(z * 0.25f) + 0.8f * std::sin(x * 0.9f + z * 0.7f));
  return f;
}

// The library's ray against the field placed at `pose`, built as the world builds its collider.
struct Reference {
  Reference(const HeightFieldData& f, const Pose& pose) {
    const auto [lo, hi] = std::minmax_element(f.heights.begin(), f.heights.end());
    shape = std::make_unique<btHeightfieldTerrainShape>(f.columns, f.rows, f.heights.data(), *lo, *hi, 1, false);
    shape->setLocalScaling(btVector3(f.size_x / float(f.columns - 1), 1, f.size_z / float(f.rows - 1)));
    shape->buildAccelerator();
    const Quaternion q = pose.rotation.Normalized();
    const btTransform place(btQuaternion(q.x, q.y, q.z, q.w), Bt(pose.position));
    const btTransform offset(btQuaternion::getIdentity(), btVector3(f.size_x * 0.5f, (*lo + *hi) * 0.5f, f.size_z * 0.5f));
    object.setCollisionShape(shape.get());
    object.setWorldTransform(place * offset);
  }
  static btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

  bool Ray(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal, Vector3& point) {
    btCollisionWorld::ClosestRayResultCallback cb(Bt(from), Bt(to));
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), Bt(from)),
                                    btTransform(btQuaternion::getIdentity(), Bt(to)), &object, shape.get(),
                                    object.getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    fraction = float(cb.m_closestHitFraction);
    const btVector3 n = cb.m_hitNormalWorld.normalized();
    normal = {float(n.x()), float(n.y()), float(n.z())};
    const btVector3 p = Bt(from).lerp(Bt(to), cb.m_closestHitFraction);
    point = {float(p.x()), float(p.y()), float(p.z())};
    return true;
  }

  std::unique_ptr<btHeightfieldTerrainShape> shape;
  btCollisionObject object;
};

struct RayCase {
  std::string name;
  Vector3 from, to;  // in the field's own frame
  bool hits;
  bool border = false;  // along the grid's outer edge
};

// Points of the plane of cell (5, 5)'s first triangle, (u, v) along its x and z sides, `lift` above.
Vector3 OnFirstTriangle(const HeightFieldData& f, float u, float v, float lift) {
  auto h = [&](int x, int z) { return f.heights[std::size_t(z) * std::size_t(f.columns) + std::size_t(x)]; };
  const float h00 = h(5, 5), h10 = h(6, 5), h01 = h(5, 6);
  return {10 + 2 * u, h00 + (h10 - h00) * u + (h01 - h00) * v + lift, 10 + 2 * v};
}

std::vector<RayCase> Cases(const HeightFieldData& f) {
  return {
      {"down inside a cell", {10.3f, 20, 40.9f}, {10.3f, -10, 40.9f}, true},
      {"down on a sample", {10, 20, 20}, {10, -10, 20}, true},
      {"down on a cell edge along z", {12, 20, 7.3f}, {12, -10, 7.3f}, true},
      {"down on a cell edge along x", {5.3f, 20, 14}, {5.3f, -10, 14}, true},
      {"down on a cell's diagonal", {4.5f, 20, 7.5f}, {4.5f, -10, 7.5f}, true},
      {"down on the last corner", {64, 20, 64}, {64, -10, 64}, true, true},
      {"down on the first corner", {0, 20, 0}, {0, -10, 0}, true, true},
      {"down on the far edge", {64, 20, 30.5f}, {64, -10, 30.5f}, true, true},
      {"down on the near edge", {30.5f, 20, 0}, {30.5f, -10, 0}, true, true},
      {"down just inside the last corner", {63.99f, 20, 63.99f}, {63.99f, -10, 63.99f}, true},
      {"slanted across cells", {3, 12, 3}, {40, -2, 29}, true},
      {"along a grid line", {0.5f, 10, 8}, {60, 0, 8}, true},
      {"along the cells' diagonals", {0, 8, 16}, {16, 0, 0}, true},
      {"through samples corner to corner", {0, 9, 0}, {30, 0, 30}, true},
      {"into a hillside", {1, 4, 10.7f}, {60, 4, 10.7f}, true},
      {"up from below", {20.7f, -5, 20.2f}, {20.7f, 10, 20.2f}, true},
      {"entering from beside the field", {-20, 10, 30.5f}, {20, 0, 30.5f}, true},
      {"beside the field", {-5, 20, 10}, {-5, -10, 10}, false},
      {"leaves the field above the ground", {62, 7, 30}, {70, 0, 30}, false},
      {"too short", {20.7f, 20, 20.2f}, {20.7f, 15, 20.2f}, false},
      {"grazing through", OnFirstTriangle(f, 0.1f, 0.1f, 0.01f), OnFirstTriangle(f, 0.6f, 0.3f, -0.01f), true},
      {"grazing above", OnFirstTriangle(f, 0.1f, 0.1f, 0.002f), OnFirstTriangle(f, 0.6f, 0.3f, 0.002f), false},
      {"grazing below", OnFirstTriangle(f, 0.1f, 0.1f, -0.002f), OnFirstTriangle(f, 0.6f, 0.3f, -0.002f), false},
  };
}

// The world takes the ray into the field's frame and its normal back out, wherever the field lies.
TEST(HeightFieldRay, TheWorldFindsWhatTheLibraryFinds) {
  const auto field = Hills();
  const Pose poses[] = {{{0, 0, 0}, Quaternion::Identity()},
                        {{100, 5, 200}, Quaternion::Euler(0, 30, 0)},
                        {{64, 0, 64}, Quaternion::Euler(0, 180, 0)},
                        {{-30, 2, 10}, Quaternion::Euler(5, 0, -3)}};
  for (const Pose& pose : poses) {
    PhysicsWorld w;
    ColliderDesc d;
    d.shape.type = ShapeType::HeightField;
    d.shape.height_field = field;
    d.pose = pose;
    const ColliderId id = w.CreateCollider(d);
    Reference ref(*field, pose);
    for (const RayCase& c : Cases(*field)) {
      SCOPED_TRACE(c.name + " at " + std::to_string(pose.position.x));
      const Vector3 from = pose.rotation * c.from + pose.position;
      const Vector3 direction = pose.rotation * c.to + pose.position - from;
      const float length = direction.Magnitude();
      const Vector3 to = from + direction / length * length;  // the end the world's query takes
      float want = 0;
      Vector3 want_normal, want_point;
      const bool reference = ref.Ray(from, to, want, want_normal, want_point);
      RayHit hit;
      const bool got = w.Raycast(from, direction, length, &hit, kAll, QueryTriggers::Ignore);
      RayHit all[2];
      ASSERT_EQ(w.RaycastAll(from, direction, length, all, kAll, QueryTriggers::Ignore), got ? 1 : 0);
      // A ray on the grid's outer edge lies on the edge of the field's box too, where the
      // broadphase may let it pass or not; where it reaches the field, it finds the same point.
      if (!c.border) {
        EXPECT_EQ(got, c.hits);
        EXPECT_EQ(reference, c.hits) << "the library";
      }
      if (!got || !reference) continue;
      EXPECT_EQ(hit.collider, id);
      EXPECT_EQ(hit.distance, want * length);
      EXPECT_EQ(hit.normal, want_normal);
      EXPECT_EQ(hit.point, want_point);
      EXPECT_EQ(all[0].distance, hit.distance);
      EXPECT_EQ(all[0].normal, hit.normal);
      EXPECT_LT(Vector3::Dot(hit.normal, direction), 0) << "the normal faces the ray's start";
    }
  }
}

// A box standing on the field: the ray meets the box first, then the ground below it.
TEST(HeightFieldRay, TheGroundTakesItsPlaceAmongTheOtherHits) {
  PhysicsWorld w;
  ColliderDesc ground;
  ground.shape.type = ShapeType::HeightField;
  ground.shape.height_field = Hills();
  const ColliderId field = w.CreateCollider(ground);
  ColliderDesc crate;
  crate.shape.type = ShapeType::Box;
  crate.shape.half_extents = {1, 1, 1};
  crate.pose.position = {20.5f, 12, 20.5f};
  crate.layer = 3;
  const ColliderId box = w.CreateCollider(crate);
  const Vector3 from{20.5f, 30, 20.5f};
  RayHit hits[3];
  ASSERT_EQ(w.RaycastAll(from, Vector3::Down(), 40, hits, kAll, QueryTriggers::Ignore), 2);
  EXPECT_EQ(hits[0].collider, box);
  EXPECT_NEAR(hits[0].distance, 17, 1e-4f);
  EXPECT_EQ(hits[1].collider, field);
  RayHit nearest;
  ASSERT_TRUE(w.Raycast(from, Vector3::Down(), 40, &nearest, kAll, QueryTriggers::Ignore));
  EXPECT_EQ(nearest.collider, box);
  ASSERT_TRUE(w.Raycast(from, Vector3::Down(), 40, &nearest, ~(1u << 3), QueryTriggers::Ignore));
  EXPECT_EQ(nearest.collider, field) << "the box's layer left out";
  EXPECT_EQ(nearest.distance, hits[1].distance);
  EXPECT_FALSE(w.Raycast(from, Vector3::Down(), 40, &nearest, 1u << 3 | 1u << 5, QueryTriggers::Ignore) &&
               nearest.collider == field)
      << "the ground's layer left out";
}

}  // namespace
}  // namespace engine
