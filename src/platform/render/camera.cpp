#include "platform/render/camera.h"

#include <cmath>
#include <numbers>

#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace engine {

Vector3 Camera::position() const { return transform().position(); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = transform();
  const Vector3 view = Quaternion::Inverse(t.rotation()) * (world - t.position());
  const float half_height = view.z * std::tan(field_of_view * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float half_width = half_height * aspect;
  return {0.5f + 0.5f * view.x / half_width, 0.5f + 0.5f * view.y / half_height, view.z};
}

Camera* Camera::main(const Scene& scene) {
  // Asked every frame by many components: the usual case, a first tagged object with its camera
  // on, is found without building the full list.
  if (SceneObject* first = scene.FindWithTag(kMainCameraTag))
    for (Camera* c : first->GetComponents<Camera>())
      if (c->is_active_and_enabled()) return c;
  for (SceneObject* o : scene.FindAllWithTag(kMainCameraTag))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->is_active_and_enabled()) return c;
  return nullptr;
}

}  // namespace engine
