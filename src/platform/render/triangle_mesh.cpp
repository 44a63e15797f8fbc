/*
 * Builds indexed triangle lists for a box, cylinder, sphere, cone and height field, and joins
 * meshes into one. Builders that take counts raise too small ones to the least that gives a shape.
 * Flat faces, caps and cylinder segments get vertices of their own, while the sphere and the
 * height field share a grid of vertices with two triangles a square. Pieces added to a mesh index
 * from the vertex total read before their vertices are pushed, so that read has to come first.
 */
#include "platform/render/triangle_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Corners must go round the edge in order, as the quad is split from corner 0 to corner 2: with 4
// vertices already held, the indices are 4, 5, 6 and 4, 6, 7.
void AddQuad(TriangleMesh& m, const Vector3 (&corners)[4], const Vector3& normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) m.vertices.push_back({corners[i], normal, uvs[i]});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Indices of `other` are shifted past the vertices already here: after a box of 24, its index 0
// becomes 24. Stretching x by 2 turns a normal along (1, 1, 0) to lie along (0.5, 1, 0).
void TriangleMesh::Append(const TriangleMesh& other, const Matrix4x4& transform) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // Normals go through the inverse transpose, so scaled shapes keep their normals square.
  const Matrix4x4 normal_matrix = transform.Inverse().Transpose();
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const MeshVertex& v : other.vertices)
    vertices.push_back({transform.MultiplyPoint3x4(v.position), normal_matrix.MultiplyVector(v.normal).Normalized(), v.uv});
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

TriangleMesh UnitBoxMesh() {
  TriangleMesh m;
  constexpr float h = 0.5f;
  // Each face: its normal and two axes across it.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[6] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const Face& f : faces) {
    // The first face has c = (0.5, 0, 0) and starts at corner (0.5, -0.5, -0.5).
    const Vector3 c = f.n * h;
    AddQuad(m, {c - f.u * h - f.v * h, c + f.u * h - f.v * h, c + f.u * h + f.v * h, c - f.u * h + f.v * h}, f.n);
  }
  return m;
}

TriangleMesh UnitCylinderMesh(int segments) {
  segments = std::max(segments, 3);
  TriangleMesh m;
  // Each segment adds 10 vertices and 4 triangles, so 8 segments give 80 and 32. Neighbours repeat
  // their seam vertices with equal normals, which keeps the side smooth.
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 p0{std::cos(a0), std::sin(a0), 0}, p1{std::cos(a1), std::sin(a1), 0};
    const Vector3 back{0, 0, -0.5f}, front{0, 0, 0.5f};
    // The side, with smooth normals.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({p0 + back, p0, {0, 0}});
    m.vertices.push_back({p1 + back, p1, {1, 0}});
    m.vertices.push_back({p1 + front, p1, {1, 1}});
    m.vertices.push_back({p0 + front, p0, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    // The caps, as fans around their centres.
    const auto cap = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({front, {0, 0, 1}, {0.5f, 0.5f}});
    m.vertices.push_back({p0 + front, {0, 0, 1}, {0, 0}});
    m.vertices.push_back({p1 + front, {0, 0, 1}, {1, 0}});
    m.vertices.push_back({back, {0, 0, -1}, {0.5f, 0.5f}});
    m.vertices.push_back({p0 + back, {0, 0, -1}, {0, 0}});
    m.vertices.push_back({p1 + back, {0, 0, -1}, {1, 0}});
    m.indices.insert(m.indices.end(), {cap, cap + 1, cap + 2, cap + 3, cap + 5, cap + 4});
  }
  return m;
}

TriangleMesh UnitSphereMesh(int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  TriangleMesh m;
  for (int r = 0; r <= rings; ++r) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    // One column more than segments: the last repeats the first's position with u = 1, so the
    // texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 p{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
      m.vertices.push_back({p, p, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // a and b are one column in neighbouring rows: with 3 segments a row holds 4, so r = 1, s =
      // 2 gives a = 6, b = 10. At the poles one triangle of each square shrinks to practically
      // nothing.
      const std::uint32_t a = r * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

TriangleMesh UnitConeMesh(int segments) {
  segments = std::max(segments, 3);
  TriangleMesh m;
  const Vector3 tip{0, 1, 0};
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 p0{std::cos(a0), 0, std::sin(a0)}, p1{std::cos(a1), 0, std::sin(a1)};
    // The slope rises 1 over a run of 1: normals lean out at 45 degrees.
    const Vector3 n0 = (p0 + Vector3{0, 1, 0}).Normalized(), n1 = (p1 + Vector3{0, 1, 0}).Normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({p0, n0, {0, 0}});
    m.vertices.push_back({p1, n1, {1, 0}});
    // The tip is repeated for each segment with the mean of its two edge normals, as a shared tip
    // could carry just one.
    m.vertices.push_back({tip, (n0 + n1).Normalized(), {0.5f, 1}});
    m.vertices.push_back({Vector3{}, {0, -1, 0}, {0.5f, 0.5f}});
    m.vertices.push_back({p0, {0, -1, 0}, {0, 0}});
    m.vertices.push_back({p1, {0, -1, 0}, {1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base + 3, base + 4, base + 5});
  }
  return m;
}

// `height` is called five times a vertex, at the border one step outside the square, so it must
// answer there too.
TriangleMesh HeightGridMesh(double x0, double z0, double size, int quads,
                        const std::function<double(double x, double z)>& height) {
  quads = std::max(quads, 1);
  TriangleMesh m;
  const double step = size / quads;
  const int side = quads + 1;
  m.vertices.reserve(static_cast<std::size_t>(side) * side);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const double x = x0 + i * step, z = z0 + j * step;
      // Central differences over one step of the grid.
      const double dx = height(x + step, z) - height(x - step, z);
      const double dz = height(x, z + step) - height(x, z - step);
      // A slope of 1 along x with step 1 gives dx = 2 and (-2, 2, 0), a normal leaning back at 45
      // degrees.
      const Vector3 n = Vector3(static_cast<float>(-dx), static_cast<float>(2 * step), static_cast<float>(-dz)).Normalized();
      m.vertices.push_back({{static_cast<float>(x), static_cast<float>(height(x, z)), static_cast<float>(z)},
                            n,
                            {static_cast<float>(i) / quads, static_cast<float>(j) / quads}});
    }
  m.indices.reserve(static_cast<std::size_t>(quads) * quads * 6);
  for (int j = 0; j < quads; ++j)
    for (int i = 0; i < quads; ++i) {
      // With 2 quads side is 3, so the square i = 1, j = 1 has a = 4, b = 5, c = 7, d = 8.
      const auto a = static_cast<std::uint32_t>(j * side + i), b = a + 1, c = a + static_cast<std::uint32_t>(side), d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  return m;
}

}  // namespace engine
