#pragma once
// Picks the level of every enabled LodObject by its distance to the main camera, once a frame
// after the frame's hooks and routines (EndFrame), so the levels follow where the camera and the
// objects ended the frame. Objects excluded from its control are left alone. Without a main camera
// nothing changes. One manager per engine (made on first use). Main thread.
#include <vector>

#include "platform/core/engine_subsystem.h"
#include "platform/core/ref.h"

namespace engine {

class Engine;
class LodObject;

class LodManager final : public EngineSubsystem {
 public:
  explicit LodManager(Engine& engine) : engine_(engine) {}
  static LodManager& Of(Engine& engine);

  // Distances are divided by it: at 2 every level reaches twice as far. Values at or below 0 are
  // taken as 1.
  float distance_multiplier = 1;

  void Register(LodObject& object);
  void Unregister(LodObject& object);
  int registered_count() const;

  // Measures every object under control and hands it its distance.
  void Evaluate();
  void EndFrame() override { Evaluate(); }

 private:
  Engine& engine_;
  std::vector<Ref<LodObject>> objects_;
  bool evaluating_ = false;
};

}  // namespace engine
