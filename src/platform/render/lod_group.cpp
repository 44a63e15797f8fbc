/*
 * Picks one level, from the forced value or the distance between the main camera and the group,
 * and switches the renderers to match. ForceLevel and ReleaseLevel only record the choice; the
 * next Apply acts on it.
 */
#include "platform/render/lod_group.h"


#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace engine {

bool LodGroup::ForceLevel(int level) {
  // A refusal leaves an earlier forced level in force.
  if (level < kNoLevel || level >= static_cast<int>(levels.size())) {
    log::Error("LOD group \"{}\": no level {} to force ({} levels)", name(), level, levels.size());
    return false;
  }
  forced_ = true;
  forced_level_ = level;
  return true;
}

int LodGroup::LevelForDistance(float distance) const {
  // The first match wins, so the order matters: with distances 10 and 30, a camera at 10 gets
  // level 1 and one at 30 gets kNoLevel.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].distance > distance) return static_cast<int>(i);
  return kNoLevel;
}

void LodGroup::Apply() {
  // With neither a forced level nor a main camera, the previous level is applied again.
  int level = current_level_;
  if (forced_) {
    level = forced_level_;
  } else if (const Camera* camera = Camera::main(scene())) {
    level = LevelForDistance(Vector3::Distance(camera->position(), transform().position()));
  }
  current_level_ = level;
  // Disable first, then enable the chosen level's, so a renderer shared by two levels stays on.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (static_cast<int>(i) != level)
      for (const Ref<Renderer>& r : levels[i].renderers)
        if (r) r->SetEnabled(false);
  // kNoLevel enables nothing. The upper bound is needed because `levels` is public and may have
  // shrunk since the level was chosen.
  if (level >= 0 && level < static_cast<int>(levels.size()))
    for (const Ref<Renderer>& r : levels[static_cast<std::size_t>(level)].renderers)
      if (r) r->SetEnabled(true);
}

}  // namespace engine
