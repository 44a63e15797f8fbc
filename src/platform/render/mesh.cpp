/*
 * Builds box and cylinder meshes and measures a mesh's bounds. The builders lay out vertices in
 * fixed-size groups, one for each box face or cylinder end, and compute triangle indices from that
 * layout, so a change to the vertex order must be matched in the index helpers. Triangles wind so
 * that the cross product of their first two edges points outwards.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Bounds Mesh::bounds() const {
  Bounds b;
  for (const Vector3& v : vertices) b.Encapsulate(v);
  return b;
}

Mesh Mesh::Box(std::string name, const Vector3& center, const Vector3& size, int cuts) {
  cuts = std::max(cuts, 1);
  Mesh m{.name = std::move(name)};
  const Vector3 h = size * 0.5f;
  // Each face: its normal axis n with sign s, and the two axes u, v across it, wound outwards.
  for (int n = 0; n < 3; ++n) {
    for (const float s : {-1.0f, 1.0f}) {
      // Taken in cyclic order, so that u cross v points along +n for each of the three axes.
      const int u = (n + 1) % 3, v = (n + 2) % 3;
      // Faces share no vertices, so each one's indices start here. With 2 cuts a face has 3 x 3 =
      // 9 vertices and the box 54.
      const auto first = static_cast<std::uint32_t>(m.vertices.size());
      for (int j = 0; j <= cuts; ++j) {
        for (int i = 0; i <= cuts; ++i) {
          Vector3 p;
          p[n] = s * h[n];
          // Maps i from 0..cuts to -h..h: with 2 cuts, to -h, 0 and h.
          p[u] = h[u] * (2.0f * static_cast<float>(i) / static_cast<float>(cuts) - 1);
          p[v] = h[v] * (2.0f * static_cast<float>(j) / static_cast<float>(cuts) - 1);
          m.vertices.push_back(center + p);
        }
      }
      const auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (cuts + 1) + i); };
      for (int j = 0; j < cuts; ++j) {
        for (int i = 0; i < cuts; ++i) {
          const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
          // a, b, c turn about +n, which is outwards only on the positive side; the other side
          // swaps the order.
          if (s > 0) m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
          else m.triangles.insert(m.triangles.end(), {a, c, b, a, d, c});
        }
      }
    }
  }
  return m;
}

Mesh Mesh::Cylinder(std::string name, const Vector3& center, float radius, float width, int sides) {
  sides = std::max(sides, 3);
  Mesh m{.name = std::move(name)};
  const float hw = width * 0.5f;
  for (const float x : {-hw, hw}) {
    // Each end takes sides + 1 vertices, its middle first and then its ring; the two helpers below
    // count on this.
    m.vertices.push_back(center + Vector3(x, 0, 0));  // the end's middle
    for (int i = 0; i < sides; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
      m.vertices.push_back(center + Vector3(x, radius * std::cos(a), radius * std::sin(a)));
    }
  }
  // The modulo closes the ring. With 8 sides, ring(1, 0) is 9 + 1 + 0 = 10, and ring(1, 8) wraps
  // round to 10 too.
  const auto ring = [&](int end, int i) { return static_cast<std::uint32_t>(end * (sides + 1) + 1 + (i % sides)); };
  const auto middle = [&](int end) { return static_cast<std::uint32_t>(end * (sides + 1)); };
  for (int i = 0; i < sides; ++i) {
    // The ends wind opposite ways, as one faces -x and the other +x.
    m.triangles.insert(m.triangles.end(), {middle(0), ring(0, i + 1), ring(0, i)});
    m.triangles.insert(m.triangles.end(), {middle(1), ring(1, i), ring(1, i + 1)});
    m.triangles.insert(m.triangles.end(), {ring(0, i), ring(0, i + 1), ring(1, i + 1), ring(0, i), ring(1, i + 1), ring(1, i)});
  }
  return m;
}

}  // namespace engine
