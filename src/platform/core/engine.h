#pragma once
// One running game: its scene, time, routines, worker threads, templates, layers, subsystems,
// random source and data folder (its preferences are engine::Preferences::Of(engine)). Nothing
// here is global, so several games can run side by side in one process; a component reaches its
// engine through engine().
//
// Engine::Step(dt) advances one rendered frame of `dt` real seconds:
//   subsystems' BeginFrame; Start of newly enabled components;
//   for each fixed step owed by the scaled time: FixedUpdate hooks, subsystems' FixedStep (physics),
//     their DeliverFixedStepEvents (trigger hooks), routines waiting for a fixed step;
//   Start of components enabled since; Update hooks; routines (waits, next frame, predicates);
//   LateUpdate hooks; end-of-frame routines; deferred destroys; a requested scene load;
//   subsystems' EndFrame; finished worker threads joined.
// Hooks run by their classes' execution order, then in creation order (see component.h).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/engine_subsystem.h"
#include "platform/core/layer_table.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/template_registry.h"
#include "platform/core/time.h"
#include "platform/core/worker_threads.h"
#include "platform/random/random.h"

namespace engine {

// Fills the scene with a level's objects. Runs inside Scene::Build, so every object's Awake sees
// the whole level.
using SceneBuilder = std::function<void(Scene& scene)>;

// The folder of save files and preferences when none is set: $XDG_DATA_HOME/farm, else
// ~/.local/share/farm, else "farm" in the working folder.
std::filesystem::path DefaultDataFolder();

class Engine {
 public:
  Engine();
  // Signals every worker, ends the routines, destroys every object (OnDisable and OnDestroy run)
  // and joins the workers.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Advances one frame of `dt` unscaled seconds. Refused (logged) from inside a step.
  void Step(float dt);

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  TemplateRegistry& templates() { return templates_; }
  const TemplateRegistry& templates() const { return templates_; }
  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }
  RoutineScheduler& routines() { return routines_; }
  WorkerThreads& workers() { return workers_; }
  bool in_step() const { return in_step_; }

  // This game's random source (starts at Random::kDefaultSeed; the runner seeds it). Main thread
  // only: a worker thread keeps a source of its own.
  Random& random() { return random_; }
  // The folder of this game's save files and preferences (DefaultDataFolder() until set).
  const std::filesystem::path& data_folder() const { return data_folder_; }
  void SetDataFolder(std::filesystem::path folder) { data_folder_ = std::move(folder); }

  // Takes a subsystem; they run in the order added.
  template <class T>
  T* AddSubsystem(std::unique_ptr<T> subsystem) {
    T* raw = subsystem.get();
    subsystems_.push_back(std::move(subsystem));
    return raw;
  }
  // The first subsystem of type T, or nullptr.
  template <class T>
  T* GetSubsystem() const {
    for (const auto& s : subsystems_)
      if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Scenes by name. A load destroys every object not kept on load (their routines end and
  // their workers are signalled and joined), then builds the named scene. Requested inside a
  // step or a hook, it happens at the end of the frame; otherwise at once. False (logged) for an
  // unknown name.
  bool RegisterScene(std::string name, SceneBuilder builder);
  bool LoadScene(std::string_view name);
  // Loads the current scene again.
  bool ReloadScene();

  // Asks the runner to stop after this frame.
  void RequestQuit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  void DoLoadScene(const std::string& name);

  Time time_;
  LayerTable layers_;
  TemplateRegistry templates_;
  WorkerThreads workers_;
  RoutineScheduler routines_;
  Random random_;
  std::filesystem::path data_folder_;
  std::vector<std::unique_ptr<EngineSubsystem>> subsystems_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::unique_ptr<Scene> scene_;
  std::string pending_load_;
  bool load_pending_ = false;
  bool in_step_ = false;
  bool quit_requested_ = false;
};

}  // namespace engine
