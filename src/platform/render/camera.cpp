#include "platform/render/camera.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace engine {

Vector3 Camera::position() const { return transform().position(); }

Camera* Camera::main(const Scene& scene) {
  for (SceneObject* o : scene.FindAllWithTag(kMainCameraTag))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->is_active_and_enabled()) return c;
  return nullptr;
}

}  // namespace engine
