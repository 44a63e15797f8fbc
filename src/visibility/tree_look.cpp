#include "visibility/tree_look.h"

#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"

namespace game {

void TreeLook::Start() {
  update_timer.clear();
  bounds.clear();
  // The start timers only spread the turning over the frames: they come from a stream of their own,
  // seeded from the game's seed and the piece's place, so that scenery takes no draw from the
  // game's own source and leaves its sequence (and so the game's play) as it was.
  const engine::Vector3 at = transform().position();
  engine::Random stagger(engine().random().seed() ^ (static_cast<std::uint64_t>(std::llround(at.x)) << 32) ^
                         static_cast<std::uint64_t>(std::llround(at.z)) ^ 0x7EE5u);
  for (std::size_t i = 0; i < tree_children.size(); ++i) {
    update_timer.push_back(stagger.Range(0.0f, kFarPeriod));
    const engine::Collider* c = i < col.size() ? col[i].get() : nullptr;
    if (c) bounds.push_back(c->bounds());
    else bounds.push_back(i < volume_bounds.size() ? volume_bounds[i] : engine::Bounds());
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
