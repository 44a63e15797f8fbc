#pragma once
// The objects of one engine. Owns every SceneObject; finds them by tag, name and component type;
// applies creations and destructions safely while hooks run; holds the objects kept across a
// scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  // Name of the scene last loaded (empty before any load).
  const std::string& name() const { return name_; }

  // A new active object at the origin, last among `parent`'s children (a root when null).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Builds the template registered under `path` ("Vehicles/...", or a bare name), places its root
  // at the world pose (under `parent` when given) and then runs Awake and OnEnable over the whole
  // tree; Start follows at the next frame, so values set on the result right away are seen by
  // Start. nullptr (logged) for an unknown template or a factory that fails.
  SceneObject* Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                           Transform* parent = nullptr);

  // Destroys at the end of the current frame (or of the first frame at least `delay` scaled
  // seconds later), with its children. Refs read null from then on. Null is ignored.
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Destroys now: OnDisable and OnDestroy run and Refs read null on return. Memory is freed
  // once no hook is running.
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);

  // Active objects only, in creation order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  SceneObject* Find(std::string_view name) const;
  template <class T> T* FindObjectOfType(bool include_inactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool include_inactive = false) const;
  // Live objects (destroyed ones leave at once), in creation order.
  std::vector<SceneObject*> objects() const;
  std::vector<SceneObject*> roots() const;
  std::size_t object_count() const;

  // While on, every transform whose local values or parent change, with a physics slot at or
  // below it (Transform::physics_below), is listed (once) until the list is taken, so that a
  // cache of world poses (the physics module's) visits only what moved and what hangs below it.
  void TrackTransformChanges(bool on);
  bool has_changed_transforms() const { return !changed_transforms_.empty(); }
  // Counts the changes of any object's layer, so that what follows layers (the physics) looks
  // at its objects only after one.
  std::uint64_t layer_changes() const { return layer_changes_; }
  // Moves the list into `out` (replacing its contents); an entry destroyed since is null.
  void TakeChangedTransforms(std::vector<Transform*>& out);

  // True while a hook, routine or subsystem step runs (structural changes are then deferred).
  bool walking() const { return walk_depth_ > 0; }
  // Checks the hierarchy of every object; for tests and debug checks.
  bool Validate() const;

  // Runs `build` with hooks held back: objects created in it get Awake and OnEnable after it
  // returns, in creation order, so each sees the whole tree. Nests.
  void Build(const std::function<void(Scene&)>& build);

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct WalkGuard {
    explicit WalkGuard(const Scene& s) : scene(s) { ++scene.walk_depth_; }
    ~WalkGuard() { --scene.walk_depth_; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
    const Scene& scene;
  };
  struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double at = 0;  // scaled time
  };

  // Engine phases.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void ApplyDeferredDestroys();
  // Destroys every object not kept on load (hooks run).
  void Unload();
  // Destroys every object (on shutdown).
  void DestroyAll();
  // Frees what was destroyed; does nothing while walking or building.
  void Flush();

  void BeginBuild();
  void EndBuild();
  void OnComponentAttached(Component& c);
  void RefreshActive(SceneObject& o);
  void RefreshComponent(Component& c);
  void DestroyObjectNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void EndComponent(Component& c);
  void MergeAddedComponents();
  void Walk(int list, std::uint8_t bit, void (Component::*hook)(), const char* hook_name);
  void SendToComponents(SceneObject& o, const char* hook, const std::function<void(Component&)>& call);
  template <class F>
  void CallHook(Component& c, const char* hook, F&& call);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; destroyed ones until Flush
  // The objects of objects_ that carry each tag other than the default, in creation order, so
  // that a search by tag (the main camera, asked for every frame) looks at those alone.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<SceneObject*>, TagHash, std::equal_to<>> tagged_;
  std::uint64_t created_ = 0;  // objects created so far: the next one's creation number
  std::uint64_t layer_changes_ = 0;
  void ListTag(SceneObject& o, std::string_view tag);
  void UnlistTag(const SceneObject& o, std::string_view tag);
  // The tagged objects to search, in creation order; null for the default tag (search them all).
  const std::vector<SceneObject*>* TaggedList(std::string_view tag) const;
  // The walk list: by execution order, then creation order. Components attached since the last
  // walk wait in added_components_, so that no walk sees its list change under it.
  std::vector<Component*> components_;
  std::vector<Component*> added_components_;
  // The walk list cut down to the components of each hook (FixedUpdate, Update, LateUpdate), in
  // its order; cut again after the walk list changed.
  std::vector<Component*> hooked_[3];
  bool hooked_stale_ = true;
  std::vector<Component*> pending_starts_;
  std::vector<SceneObject*> build_objects_;
  std::vector<PendingDestroy> pending_destroys_;
  int build_depth_ = 0;
  mutable int walk_depth_ = 0;
  bool track_transform_changes_ = false;
  // Plain pointers: a destroyed object's entry is cleared when it is destroyed, so listing a
  // transform touches nothing but the list.
  std::vector<Transform*> changed_transforms_;
  bool needs_flush_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool include_inactive) const {
  for (const auto& o : objects_) {
    if (!o->alive() || (!include_inactive && !o->active_in_hierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool include_inactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o->alive() || (!include_inactive && !o->active_in_hierarchy())) continue;
    std::vector<T*> more = o->GetComponents<T>();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

}  // namespace engine
