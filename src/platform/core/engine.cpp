/*
 * Drives one game frame by frame and owns what a frame needs. Step is the one entry point for
 * time: it passes control between the scene's hooks, the subsystems and the routines in a fixed
 * order and flushes the scene between stages. LoadScene either replaces the level at once or
 * leaves a request that Step picks up near its end.
 */
#include "platform/core/engine.h"

#include <cstdlib>

#include "platform/core/log.h"

namespace engine {

std::filesystem::path DefaultDataFolder() {
  constexpr std::string_view kGameFolder = "farm";
  // The *xdg test skips a variable that is set but empty, which would otherwise give a path
  // relative to the working folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / kGameFolder;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
  return std::filesystem::current_path() / kGameFolder;
}

Engine::Engine() : routines_(time_), data_folder_(DefaultDataFolder()), scene_(std::make_unique<Scene>(*this)) {}

// Workers are signalled first, so they can wind down while routines and objects are taken apart,
// and joined last. Routines end before the objects because their tasks point at owning components.
Engine::~Engine() {
  workers_.SignalAll();
  routines_.StopAll();
  scene_->DestroyAll();
  workers_.StopAll();
}

void Engine::Step(float dt) {
  if (in_step_) {
    log::Error("Engine::Step refused: a step is already running");
    return;
  }
  in_step_ = true;
  Scene& scene = *scene_;
  time_.BeginFrame(dt);
  // By index: a hook may add a subsystem (the first object of a kind met in a network message).
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->BeginFrame();
  scene.RunStarts();
  scene.Flush();

  // Runs zero, one or several times a frame, depending on how much scaled time is owed.
  while (time_.BeginFixedStep()) {
    scene.RunFixedUpdate();
    {
      // This scope closes before the Flush below, so the scene is flushed only after the contact
      // hooks and routines have finished.
      Scene::WalkGuard guard(scene);
      for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(time_.fixed_delta_time());
      for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->DeliverFixedStepEvents();
      routines_.Resume(RoutineScheduler::Phase::FixedStep);
    }
    time_.EndFixedStep();
    scene.Flush();
  }

  scene.RunStarts();
  scene.RunUpdate();
  {
    Scene::WalkGuard guard(scene);
    routines_.Resume(RoutineScheduler::Phase::Frame);
  }
  scene.RunLateUpdate();
  {
    Scene::WalkGuard guard(scene);
    routines_.Resume(RoutineScheduler::Phase::EndOfFrame);
  }
  scene.ApplyDeferredDestroys();
  scene.Flush();
  if (load_pending_) {
    load_pending_ = false;
    DoLoadScene(pending_load_);
  }
  for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->EndFrame();
  scene.Flush();
  workers_.Reap();
  in_step_ = false;
}

bool Engine::RegisterScene(std::string name, SceneBuilder builder) {
  if (name.empty() || !builder) {
    log::Error("Scene \"{}\" refused: it needs a name and a builder", name);
    return false;
  }
  auto [it, added] = scenes_.try_emplace(std::move(name), std::move(builder));
  // Reads the stored key, since name was already handed over with std::move.
  if (!added) log::Error("Scene \"{}\" is already registered; the first one stays", it->first);
  return added;
}

bool Engine::LoadScene(std::string_view name) {
  if (!scenes_.contains(name)) {
    log::Error("Unknown scene \"{}\"", name);
    return false;
  }
  // True then means accepted, not loaded. A second request before the end of the frame replaces
  // the first.
  if (in_step_ || scene_->walking()) {
    // Never under a running hook: the load happens at the end of the (next) frame.
    pending_load_ = std::string(name);
    load_pending_ = true;
  } else {
    DoLoadScene(std::string(name));
  }
  return true;
}

bool Engine::ReloadScene() {
  if (scene_->name().empty()) {
    log::Error("ReloadScene refused: no scene was loaded");
    return false;
  }
  return LoadScene(scene_->name());
}

void Engine::DoLoadScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  // Subsystems hear of the unload while the old objects still exist. The name changes only after
  // the unload is flushed, and before Build, so the builder already sees the new one.
  for (auto& s : subsystems_) s->BeforeSceneUnload();
  scene_->Unload();
  scene_->Flush();
  scene_->name_ = name;
  time_.MarkLevelLoad();
  scene_->Build(it->second);
  scene_->Flush();
}

}  // namespace engine
