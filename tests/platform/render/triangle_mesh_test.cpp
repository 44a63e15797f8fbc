#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/draw_list.h"
#include "platform/render/triangle_mesh.h"

namespace engine {
namespace {

struct Extent {
  Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

Extent ExtentOf(const TriangleMesh& m) {
  Extent e;
  for (const MeshVertex& v : m.vertices) {
    e.min = {std::min(e.min.x, v.position.x), std::min(e.min.y, v.position.y), std::min(e.min.z, v.position.z)};
    e.max = {std::max(e.max.x, v.position.x), std::max(e.max.y, v.position.y), std::max(e.max.z, v.position.z)};
  }
  return e;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every unit shape (with sides in fours, so its extremes are vertices): whole triangles, indices in range, unit normals pointing away from the
// shape's axis or centre, and the extent its comment promises.
TEST(TriangleMesh, UnitShapesAreWholeAndOfUnitSize) {
  struct Case {
    std::string name;
    TriangleMesh mesh;
    Vector3 min, max;
    Vector3 centre;       // the normals point away from it (for the cylinder: from its axis)
    bool axis_z = false;  // measure from the z axis instead of a point
  };
  const Case cases[] = {
      {"box", UnitBoxMesh(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {}},
      {"cylinder", UnitCylinderMesh(12), {-1, -1, -0.5f}, {1, 1, 0.5f}, {}, true},
      {"sphere", UnitSphereMesh(6, 12), {-1, -1, -1}, {1, 1, 1}, {}},
      {"cone", UnitConeMesh(16), {-1, 0, -1}, {1, 1, 1}, {0, 0.3f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.mesh.indices.empty());
    EXPECT_EQ(c.mesh.indices.size() % 3, 0u);
    for (std::uint32_t i : c.mesh.indices) ASSERT_LT(i, c.mesh.vertices.size());
    const Extent e = ExtentOf(c.mesh);
    ExpectNear(e.min, c.min, 1e-3f);
    ExpectNear(e.max, c.max, 1e-3f);
    for (const MeshVertex& v : c.mesh.vertices) {
      EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f);
      Vector3 out = v.position - c.centre;
      // Side vertices of the cylinder face away from the axis; its caps along it.
      if (c.axis_z && std::abs(v.normal.z) < 0.5f) out.z = 0;
      if (out.Magnitude() > 1e-4f) { EXPECT_GT(Vector3::Dot(v.normal, out), 0) << "normal points inward"; }
    }
  }
}

TEST(TriangleMesh, HeightGridFollowsItsHeightsAndSlopes) {
  // A plane rising 0.5 m a metre eastward and 0.25 northward.
  const auto plane = [](double x, double z) { return 2 + 0.5 * x + 0.25 * z; };
  const TriangleMesh m = HeightGridMesh(10, 20, 8, 4, plane);
  ASSERT_EQ(m.vertices.size(), 25u);
  EXPECT_EQ(m.triangle_count(), 32u);
  const Vector3 slope_normal = Vector3(-0.5f, 1, -0.25f).Normalized();
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(v.position.y, plane(v.position.x, v.position.z), 1e-4);
    ExpectNear(v.normal, slope_normal);
    // The texture spans the square once.
    EXPECT_NEAR(v.uv.x, (v.position.x - 10) / 8, 1e-5);
    EXPECT_NEAR(v.uv.y, (v.position.z - 20) / 8, 1e-5);
  }
  const Extent e = ExtentOf(m);
  EXPECT_FLOAT_EQ(e.min.x, 10);
  EXPECT_FLOAT_EQ(e.max.x, 18);
  EXPECT_FLOAT_EQ(e.max.z, 28);
}

TEST(TriangleMesh, AppendMovesVerticesAndKeepsNormalsSquareUnderScaling) {
  TriangleMesh merged = UnitBoxMesh();
  const std::size_t first = merged.vertices.size();
  const Matrix4x4 move = Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 90, 0), {4, 1, 1});
  merged.Append(UnitBoxMesh(), move);
  ASSERT_EQ(merged.vertices.size(), 2 * first);
  EXPECT_EQ(merged.indices[merged.indices.size() - 1], static_cast<std::uint32_t>(first + UnitBoxMesh().indices.back()));
  for (std::size_t i = first; i < merged.vertices.size(); ++i) {
    const MeshVertex& v = merged.vertices[i];
    ExpectNear(v.position, move.MultiplyPoint3x4(UnitBoxMesh().vertices[i - first].position));
    EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f);
    // A face's normal stays square to the face: to both edges of its corner quad.
    const std::size_t quad = (i - first) / 4 * 4 + first;
    const Vector3 edge1 = merged.vertices[quad + 1].position - merged.vertices[quad].position;
    const Vector3 edge2 = merged.vertices[quad + 3].position - merged.vertices[quad].position;
    EXPECT_NEAR(Vector3::Dot(v.normal, edge1), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(v.normal, edge2), 0, 1e-4f);
  }
}

// Camera space has forward +z: what lies ahead of a turned camera lands in the middle of the
// picture, what lies to its right on the right, and depth runs from -1 at the near plane to 1 at
// the far one.
TEST(DrawList, CameraMatricesPutWhatIsAheadInTheMiddle) {
  const Vector3 eye{100, 20, 50};
  const Quaternion turn = Quaternion::Euler(0, 90, 0);  // facing east (+x)
  const Matrix4x4 clip = PerspectiveMatrix(60, 16.0f / 9, 0.5f, 400) * ViewMatrix(eye, turn);
  struct Case {
    const char* name;
    Vector3 point;
    float x, y, depth;  // expected NDC; NAN where not checked
  };
  const Case cases[] = {
      {"ahead", eye + Vector3(30, 0, 0), 0, 0, NAN},
      {"on the near plane", eye + Vector3(0.5f, 0, 0), 0, 0, -1},
      {"on the far plane", eye + Vector3(400, 0, 0), 0, 0, 1},
      {"above", eye + Vector3(30, 5, 0), 0, 1, NAN},  // y > 0 checked as a sign
      {"to the right (south)", eye + Vector3(30, 0, -5), 1, 0, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 ndc = clip.MultiplyPoint(c.point);
    if (c.x == 0) {
      EXPECT_NEAR(ndc.x, 0, 1e-4f);
    } else {
      EXPECT_GT(ndc.x * c.x, 0);
    }
    if (c.y == 0) {
      EXPECT_NEAR(ndc.y, 0, 1e-4f);
    } else {
      EXPECT_GT(ndc.y * c.y, 0);
    }
    if (!std::isnan(c.depth)) { EXPECT_NEAR(ndc.z, c.depth, 1e-3f); }
  }
  // The vertical field of view: a point 30 degrees above the axis is at the picture's top edge.
  const Vector3 top = PerspectiveMatrix(60, 1, 0.5f, 400).MultiplyPoint({0, std::tan(0.5236f) * 10, 10});
  EXPECT_NEAR(top.y, 1, 1e-3f);
}

}  // namespace
}  // namespace engine
