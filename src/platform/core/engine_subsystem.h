#pragma once
// A part of the engine that runs at fixed points of Engine::Step (physics, the network layer).
// Registered with Engine::AddSubsystem; called in registration order. Hooks that a subsystem
// sends to components (trigger contacts, network notices) go through SceneObject::Send*.
#include "platform/core/core_types.h"

namespace engine {

class EngineSubsystem {
 public:
  virtual ~EngineSubsystem() = default;

  // Once a frame, before the frame's Start hooks and fixed steps (incoming network messages).
  virtual void BeginFrame() {}
  // Once per fixed step, after every FixedUpdate hook; `dt` is the fixed step, never 0.
  virtual void FixedStep(float dt) { (void)dt; }
  // After FixedStep of every subsystem: send the contacts collected in the step (OnTrigger*).
  virtual void DeliverFixedStepEvents() {}
  // Once a frame, after the end-of-frame routines, deferred destroys and a scene load.
  virtual void EndFrame() {}
  // Before a scene load destroys the objects not kept (the load's OnDestroy hooks follow).
  virtual void BeforeSceneUnload() {}
};

}  // namespace engine
