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

  Vector3 position() const;

  // Null when no camera qualifies.
  static Camera* main(const Scene& scene);
};

}  // namespace engine
