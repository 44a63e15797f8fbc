/*
 * Computes a frame's geometry: a view matrix that undoes the camera's placement, a projection that
 * leaves depth in w for the perspective divide, and the turned corners of an overlay rectangle.
 */
#include "platform/render/draw_list.h"

#include <cmath>
#include <numbers>

namespace engine {

Matrix4x4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
  return Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
}

Matrix4x4 PerspectiveMatrix(float fov_degrees, float aspect, float near_clip, float far_clip) {
  // Dividing by 360 halves the angle and turns degrees into radians at once; 90 degrees gives f =
  // 1.
  const float f = 1.0f / std::tan(fov_degrees * std::numbers::pi_v<float> / 360.0f);
  Matrix4x4 p = Matrix4x4::Zero();
  p(0, 0) = f / aspect;
  p(1, 1) = f;
  // With near 1 and far 3 this is 2 and the next term -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 /
  // 3 = 1.
  p(2, 2) = (far_clip + near_clip) / (far_clip - near_clip);
  p(2, 3) = -2 * far_clip * near_clip / (far_clip - near_clip);
  p(3, 2) = 1;
  return p;
}

std::array<ScreenCorner, 4> CornersOf(const ScreenRect& r) {
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;
  std::array<ScreenCorner, 4> c{{{-hw, -hh, 0, 1}, {hw, -hh, 1, 1}, {hw, hh, 1, 0}, {-hw, hh, 0, 0}}};
  // Screen y runs down, so a turn counter-clockwise as seen is (x, y) -> (x cos + y sin, y cos - x sin).
  const float a = r.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cs = r.rotation == 0 ? 1 : std::cos(a), sn = r.rotation == 0 ? 0 : std::sin(a);
  for (ScreenCorner& k : c) {
    // Both old coordinates are kept, because k.x is overwritten before k.y is computed from it.
    const float x = k.x, y = k.y;
    k.x = cx + x * cs + y * sn;
    k.y = cy + y * cs - x * sn;
  }
  return c;
}

}  // namespace engine
