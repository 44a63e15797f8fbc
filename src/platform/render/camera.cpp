#include "platform/render/camera.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace engine {

Vector3 Camera::position() const { return transform().position(); }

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
