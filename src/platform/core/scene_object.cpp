/*
 * Holds one object's own state and passes on to the scene whatever affects more than the object
 * itself. Tag changes update the scene's index, SetActive lets the scene refresh the subtree, and
 * AttachComponent takes ownership of a component before the scene wakes it. The Send methods share
 * one path, SendToComponents, which picks the receivers and catches what they throw.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this, life()) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  // Must come before the assignment, because the scene finds the list to remove the object from by
  // the old tag.
  scene_->UnlistTag(*this, tag_);
  tag_ = std::move(tag);
  scene_->ListTag(*this, tag_);
}

Engine& SceneObject::engine() const { return scene_->engine(); }

bool SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Warning("Layer {} refused for \"{}\": layers are 0 to {}", layer, name_, kLayerCount - 1);
    return false;
  }
  if (layer != layer_) {
    layer_ = layer;
    // Counted only on a real change; setting the current layer again succeeds without making
    // followers of layer_changes look again.
    ++scene_->layer_changes_;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active || destroying_) return;
  active_self_ = active;
  scene_->RefreshActive(*this);
}

SceneObject* SceneObject::parent() const {
  return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

SceneObject& SceneObject::root() { return transform_.root().object(); }

// The flag goes on the root because Unload tests only roots, so keeping a child keeps its whole
// tree.
void SceneObject::KeepOnLoad() { root().kept_ = true; }

bool SceneObject::kept_on_load() const { return transform_.root().object().kept_; }

bool SceneObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t hook_mask, int execution_order) {
  if (destroying_ || !alive()) {
    log::Warning("AddComponent on destroyed object \"{}\" refused", name_);
    return false;
  }
  Component& c = *component;
  c.object_ = this;
  c.scene_ = scene_;
  c.hook_mask_ = hook_mask;
  c.execution_order_ = execution_order;
  components_.push_back(std::move(component));
  // Comes last because Awake may run inside it and needs the object, scene and hook mask in place.
  scene_->OnComponentAttached(c);
  return true;
}

std::vector<Component*> SceneObject::components() const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (c->alive()) out.push_back(c.get());
  return out;
}

void SceneObject::SendTriggerEnter(Collider& other) {
  scene_->SendToComponents(*this, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
}
void SceneObject::SendTriggerStay(Collider& other) {
  scene_->SendToComponents(*this, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
}
void SceneObject::SendTriggerExit(Collider& other) {
  scene_->SendToComponents(*this, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
}
void SceneObject::SendNetworkCreated(const NetworkSpawnInfo& info) {
  scene_->SendToComponents(*this, "OnNetworkCreated", [&](Component& c) { c.OnNetworkCreated(info); });
}

}  // namespace engine
