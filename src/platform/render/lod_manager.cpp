/*
 * Keeps the registered LodObjects and hands those under its control their distance to the main
 * camera. Handing one out can enable or disable objects in mid-walk, so during the walk joiners
 * are appended and leavers only cleared; cleared entries are dropped before and after it.
 */
#include "platform/render/lod_manager.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/lod_object.h"

namespace engine {

LodManager& LodManager::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<LodManager>()) return *held;
  return *engine.AddSubsystem(std::make_unique<LodManager>(engine));
}

void LodManager::Register(LodObject& object) {
  // A second registration is ignored, so an object is measured once a walk.
  if (std::find(objects_.begin(), objects_.end(), &object) == objects_.end()) objects_.emplace_back(&object);
}

void LodManager::Unregister(LodObject& object) {
  auto it = std::find(objects_.begin(), objects_.end(), &object);
  if (it == objects_.end()) return;
  // While walking the list an entry is only cleared; the walk drops it.
  if (evaluating_) it->Reset();
  else objects_.erase(it);
}

int LodManager::registered_count() const {
  // Entries cleared but not yet dropped do not count.
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const Ref<LodObject>& o) { return bool(o); }));
}

void LodManager::Evaluate() {
  std::erase_if(objects_, [](const Ref<LodObject>& o) { return !o; });
  const Camera* camera = Camera::main(engine_.scene());
  if (!camera) return;
  const Vector3 eye = camera->position();
  const float multiplier = distance_multiplier > 0 ? distance_multiplier : 1.0f;
  evaluating_ = true;
  // By index: a level change may enable another object, which joins at the end.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Fetched anew by index on each turn, since an append during the walk may move the vector's
    // storage and leave references into it dangling.
    LodObject* o = objects_[i].get();
    if (!o || o->excluded_from_manager() || !o->is_active_and_enabled()) continue;
    const float d = Vector3::Distance(eye, o->transform().position());
    // Set first, so an override of SetNewRelativeDistance can already read it. At 100 m with a
    // multiplier of 2 the object gets 100 here and 50 below.
    o->set_absolute_distance(d);
    o->SetNewRelativeDistance(d / multiplier);
  }
  evaluating_ = false;
  std::erase_if(objects_, [](const Ref<LodObject>& o) { return !o; });
}

}  // namespace engine
