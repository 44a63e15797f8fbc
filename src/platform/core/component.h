#pragma once
// Base class of everything that gives a scene object behaviour. Subclasses hold their state in
// public fields and override the hooks they need; the engine calls them:
//   Awake       once, when the component first sits in an active hierarchy (at once for an object
//               created active; for a template or a scene, after the whole tree is built);
//   OnEnable    each time it becomes enabled in an active hierarchy (right after Awake the first time);
//   Start       once, at the start of the next frame after its first OnEnable, before any Update;
//   FixedUpdate each fixed step; Update each frame; LateUpdate each frame after the routines;
//   OnDisable   when it stops being enabled in an active hierarchy (also before OnDestroy);
//   OnDestroy   when it or its object is destroyed, if Awake ran;
//   OnTrigger*  from the physics step, with the other collider;
//   OnNetworkCreated when the network layer created its object on this device.
// A disabled component or one on an inactive object gets no hooks. Objects and components created
// or destroyed inside a hook are applied safely: memory is freed only between engine phases.
//
// Execution order: a class may declare `static constexpr int kExecutionOrder` (a subclass inherits
// its base's; 0 when none is declared). Awake and OnEnable of a built scene or template, Start,
// FixedUpdate, Update and LateUpdate run lower orders first and, within one order, in creation
// order, so a scene built in another sequence (a loaded game, a remote copy) runs the same order.
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

using WorkerBody = std::function<void(std::stop_token)>;

class Component : public RefTarget {
 public:
  Component() = default;
  virtual ~Component() = default;

  // Hooks. Public so that the engine can tell which ones a class overrides; only the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnNetworkCreated(const NetworkSpawnInfo& info) { (void)info; }

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  // The component's own switch; hooks also need its object active in the hierarchy.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an active object, and past OnEnable: it gets hooks.
  bool is_active_and_enabled() const { return notified_; }
  // Its class's kExecutionOrder (see above).
  int execution_order() const { return execution_order_; }

  // Lookups on this component's object (see SceneObject).
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T> T* GetComponentInParent(bool include_inactive = false) const;

  // Runs `routine` at once up to its first wait, then resumes it between frames until it ends,
  // its object becomes inactive or is destroyed, or it is stopped. Refused (logged, empty handle)
  // when this component's object is inactive or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  // Ends a routine this component started; a routine may stop itself (it ends at its next wait).
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Starts a worker thread owned by this component. `body` must return soon after its stop token
  // is signalled: the engine signals and joins it when this component is destroyed (with its
  // object, on a scene load) and when the engine shuts down. Workers never touch the scene.
  WorkerId StartWorker(std::string name, WorkerBody body);
  // Signals the worker to stop and waits for it.
  void StopWorker(WorkerId id);
  // True until the worker's body has returned.
  bool IsWorkerRunning(WorkerId id) const;

 private:
  friend class Scene;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  Scene* scene_ = nullptr;  // its object's, kept here so a hook's time and engine need no read of the object
  int execution_order_ = 0;
  std::uint8_t hook_mask_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool notified_ = false;  // OnEnable delivered and not yet followed by OnDisable
  bool started_ = false;
  bool start_queued_ = false;
  bool destroying_ = false;
};

namespace detail {
enum HookBits : std::uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4 };

// A class keeps the base hook when `&T::Hook` still names Component's. An overriding class (or one
// whose override is not public, which cannot be checked) gets the hook called.
template <class T> inline constexpr bool kKeepsUpdate =
    requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
template <class T> inline constexpr bool kKeepsFixedUpdate =
    requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
template <class T> inline constexpr bool kKeepsLateUpdate =
    requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; })
    return T::kExecutionOrder;
  else
    return 0;
}

template <class T>
constexpr std::uint8_t HookMaskOf() {
  return static_cast<std::uint8_t>((kKeepsUpdate<T> ? 0 : kHookUpdate) |
                                   (kKeepsFixedUpdate<T> ? 0 : kHookFixedUpdate) |
                                   (kKeepsLateUpdate<T> ? 0 : kHookLateUpdate));
}
}  // namespace detail

}  // namespace engine

// The lookup templates above are defined with SceneObject.
#include "platform/core/scene_object.h"
