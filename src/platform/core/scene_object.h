#pragma once
// An object of the scene: name, tag, layer, active flag, its Transform and its components.
// Created and owned by its Scene (Scene::CreateObject, Scene::Instantiate); raw pointers to it
// are good for the current call only, Ref<SceneObject> beyond.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace engine {

inline constexpr std::string_view kUntagged = "Untagged";

class SceneObject final : public RefTarget {
 public:
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // 0..31; anything else is refused (logged, false).
  bool SetLayer(int layer);

  // Own flag, and whether it and every parent are active (only then do its components get hooks).
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const;
  SceneObject& root();
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  // Kept when the scene is loaded again (applies to this object's whole tree, from its root).
  void KeepOnLoad();
  bool kept_on_load() const;

  // Constructs a T on this object; Awake and OnEnable run at once when the object is active
  // (after the build when inside a template or scene build). Refused (nullptr) on a destroyed object.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    return AttachComponent(std::move(owned), detail::HookMaskOf<T>(), detail::ExecutionOrderOf<T>()) ? raw : nullptr;
  }

  // Lookups skip components already destroyed. Disabled components are found; components of
  // inactive objects only where `include_inactive` says so (GetComponent(s) on this object
  // always finds them). InChildren starts with this object and goes depth first in child order;
  // InParent starts with this object and goes up.
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T> T* GetComponentInParent(bool include_inactive = false) const;
  template <class T> std::vector<T*> GetComponentsInParent(bool include_inactive = false) const;
  // Every live component, in the order added.
  std::vector<Component*> components() const;

  // Hooks sent by the physics step and the network layer to every component that gets hooks.
  void SendTriggerEnter(Collider& other);
  void SendTriggerStay(Collider& other);
  void SendTriggerExit(Collider& other);
  void SendNetworkCreated(const NetworkSpawnInfo& info);

 private:
  friend class Scene;
  friend class Transform;
  SceneObject(Scene& scene, std::string name);
  bool AttachComponent(std::unique_ptr<Component> component, std::uint8_t hook_mask, int execution_order);

  Scene* scene_;
  std::string name_;
  std::string tag_{kUntagged};
  std::uint64_t creation_ = 0;  // its place in the scene's creation order
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool building_ = false;    // inside a template or scene build: hooks wait for its end
  bool kept_ = false;        // roots only
  bool destroying_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- lookup templates

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (c->alive())
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->alive())
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Transform* child : transform_.children())
    if (T* t = child->object().GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy_) return out;
  out = GetComponents<T>();
  for (const Transform* child : transform_.children()) {
    std::vector<T*> more = child->object().GetComponentsInChildren<T>(include_inactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool include_inactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const SceneObject& o = t->object();
    if (!include_inactive && !o.active_in_hierarchy_) continue;
    if (T* c = o.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool include_inactive) const {
  std::vector<T*> out;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const SceneObject& o = t->object();
    if (!include_inactive && !o.active_in_hierarchy_) continue;
    std::vector<T*> more = o.GetComponents<T>();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return object_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool include_inactive) const {
  return object_->GetComponentInChildren<T>(include_inactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool include_inactive) const {
  return object_->GetComponentsInChildren<T>(include_inactive);
}
template <class T> T* Component::GetComponentInParent(bool include_inactive) const {
  return object_->GetComponentInParent<T>(include_inactive);
}

}  // namespace engine
