/*
 * Stores the creating player's name for a marker and, on each late update, turns the tag's
 * transform to face the main camera.
 */
#include "ui/text_mesh_lookat.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/math/vector3.h"
#include "platform/net/network_spawn_info.h"
#include "platform/render/camera.h"

namespace game {

engine::Transform& TextMeshLookat::Text() {
  if (engine::Transform* t = tm.get()) return *t;
  return transform();
}

void TextMeshLookat::OnNetworkCreated(const engine::NetworkSpawnInfo& info) { name = info.creator_name; }

void TextMeshLookat::LateUpdate() {
  const engine::SceneObject* camera = scene().FindWithTag(engine::kMainCameraTag);
  if (!camera) return;
  engine::Transform& text = Text();
  const engine::Vector3 to_camera = camera->transform().position() - text.position();
  // The length is squared, so the limit of 1e-10 means 0.00001 units; the tag then keeps the
  // rotation it had.
  if (to_camera.SqrMagnitude() < 1e-10f) return;  // at the camera: no way to face it
  text.LookAt(camera->transform().position());
  text.Rotate(engine::Vector3::Up(), 180);
}

}  // namespace game
