#pragma once
// Forward declarations and small value types of the engine core, for headers that only pass
// these around.
#include <cstdint>

namespace engine {

class Engine;
class Scene;
class SceneObject;
class Component;
class Transform;
class Time;
class Routine;
class TemplateRegistry;
class LayerTable;
class WorkerThreads;
class EngineSubsystem;
class RoutineScheduler;

// Defined by the physics module: the volume whose contact raised a trigger hook.
class Collider;
// Defined by the network layer: who created a networked object and when.
struct NetworkSpawnInfo;

// Reference frame of Transform::Rotate and Translate.
enum class Space { Self, World };

// Identifies a routine started by a component; 0 is no routine.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Identifies a worker thread; 0 is no worker.
struct WorkerId {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const WorkerId&) const = default;
};

}  // namespace engine
