/*
 * Forwards a component's calls to its object, its scene and the engine's routine and worker
 * services. The engine is reached through the scene pointer, so these calls need object_ and
 * scene_ set; both start null. Routines and workers are started with this component as their owner
 * and later addressed by handle or id.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return *scene_; }
Engine& Component::engine() const { return scene_->engine(); }
const Time& Component::time() const { return scene_->engine().time(); }
const std::string& Component::name() const { return object_->name(); }
bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again returns early, so RefreshComponent runs only on a real change.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scene().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!alive() || destroying_ || !object_->active_in_hierarchy()) {
    log::Warning("Routine on \"{}\" not started: its object is inactive or destroyed", name());
    return {};
  }
  // The routine runs now up to its first wait; what it destroys is freed only after it.
  Scene::WalkGuard guard(scene());
  // The guard must stay in scope across this call, since the routine's first stretch may destroy
  // this component or its object.
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(*this, handle); }
void Component::StopAllRoutines() { engine().routines().StopAllOf(*this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return engine().routines().IsRunning(handle); }

WorkerId Component::StartWorker(std::string name, WorkerBody body) {
  // Unlike a routine, a worker may start while the object is inactive; only destruction refuses
  // it.
  if (!alive() || destroying_) {
    log::Warning("Worker \"{}\" on \"{}\" not started: the component is destroyed", name, this->name());
    return {};
  }
  return engine().workers().Start(this, std::move(name), std::move(body));
}

void Component::StopWorker(WorkerId id) { engine().workers().Stop(id); }
bool Component::IsWorkerRunning(WorkerId id) const { return engine().workers().Running(id); }

}  // namespace engine
