#include "platform/render/draw_list.h"

#include <cmath>
#include <numbers>

namespace engine {

Matrix4x4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
  return Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
}

Matrix4x4 PerspectiveMatrix(float fov_degrees, float aspect, float near_clip, float far_clip) {
  const float f = 1.0f / std::tan(fov_degrees * std::numbers::pi_v<float> / 360.0f);
  Matrix4x4 p = Matrix4x4::Zero();
  p(0, 0) = f / aspect;
  p(1, 1) = f;
  p(2, 2) = (far_clip + near_clip) / (far_clip - near_clip);
  p(2, 3) = -2 * far_clip * near_clip / (far_clip - near_clip);
  p(3, 2) = 1;
  return p;
}

}  // namespace engine
