#pragma once
// A camera of the scene. The main camera is the first active, enabled camera on an object tagged
// "MainCamera"; headless it only tells where the player looks from.
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace engine {

inline constexpr std::string_view kMainCameraTag = "MainCamera";

class Camera : public Component {
 public:
  float field_of_view = 60;  // vertical, degrees
  float near_clip = 0.3f;    // metres
  float far_clip = 1000;     // metres
  float aspect = 16.0f / 9.0f;  // width over height of the picture; the window sets its own

  Vector3 position() const;

  // Where a world point falls in the picture: x from 0 (left) to 1 (right), y from 0 (bottom) to
  // 1 (top), z the depth in metres along the view direction (0 or less: beside or behind the
  // camera, where x and y mean nothing). Clip planes do not matter here.
  Vector3 WorldToViewportPoint(const Vector3& world) const;

  // Null when no camera qualifies.
  static Camera* main(const Scene& scene);
};

}  // namespace engine
