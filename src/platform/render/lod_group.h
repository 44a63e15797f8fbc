#pragma once
// The engine's level-of-detail group: levels of renderers, each shown while the main camera is
// nearer than its distance; beyond the last level nothing is drawn. Each frame (LateUpdate) it
// enables the renderers of the chosen level and disables the others. A forced level holds
// whatever the distance. A disabled group leaves its renderers as they were last set.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"

namespace engine {

struct LodGroupLevel {
  float distance = 0;  // metres: the level applies while the camera is nearer than this
  std::vector<Ref<Renderer>> renderers;
};

class LodGroup : public Component {
 public:
  static constexpr int kNoLevel = -1;

  std::vector<LodGroupLevel> levels;  // nearest first

  // Holds `level` (kNoLevel: nothing drawn) until ReleaseLevel. A level beyond the last is
  // refused (logged, false).
  bool ForceLevel(int level);
  void ReleaseLevel() { forced_ = false; }
  bool forced() const { return forced_; }
  // The level shown after the last frame; kNoLevel before the first.
  int current_level() const { return current_level_; }

  // The level for a camera `distance` metres away: the first whose distance exceeds it.
  int LevelForDistance(float distance) const;
  // Chooses the level now and switches the renderers.
  void Apply();

  void LateUpdate() override { Apply(); }

 private:
  int current_level_ = kNoLevel;
  int forced_level_ = kNoLevel;
  bool forced_ = false;
};

}  // namespace engine
