#include "visibility/tree_look.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace game {

void TreeLook::Start() {
  update_timer.clear();
  bounds.clear();
  for (std::size_t i = 0; i < tree_children.size(); ++i) {
    update_timer.push_back(engine().random().Range(0.0f, kFarPeriod));
    const engine::Collider* c = i < col.size() ? col[i].get() : nullptr;
    bounds.push_back(c ? c->bounds() : engine::Bounds());
  }
}

void TreeLook::Update() {
  const engine::Camera* camera = engine::Camera::main(scene());
  if (!camera) return;
  const engine::Vector3 eye = camera->position();
  const engine::Vector3 middle = transform().position() + engine::Vector3(kSquare / 2, 0, kSquare / 2);
  const bool near_square = engine::Vector3::Distance(eye, middle) < kNearDistance;
  const float dt = time().delta_time();

  for (std::size_t i = 0; i < tree_children.size() && i < bounds.size(); ++i) {
    engine::SceneObject* group = tree_children[i].get();
    if (!group) continue;
    update_timer[i] += dt;
    if (!bounds[i].Contains(eye)) {
      if (group->active_self()) group->SetActive(false);
      continue;
    }
    if (!group->active_self()) group->SetActive(true);
    const bool due = (update_timer[i] > kNearPeriod && near_square) || update_timer[i] > kFarPeriod;
    if (!due) continue;
    update_timer[i] = 0;
    for (engine::Transform* tree : group->transform().children()) {
      const engine::Vector3 at = tree->position();
      if (engine::Vector3::Distance(at, eye) > rotate_start_distance) tree->LookAt({eye.x, at.y, eye.z});
    }
  }
}

}  // namespace game
