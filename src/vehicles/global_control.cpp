/*
 * Copies the scene's tire mark fields into one struct, holding the length at 2 or more, and looks
 * up the scene's GlobalControl.
 */
#include "vehicles/global_control.h"

#include "platform/core/scene.h"

namespace game {

TireMarkSettings GlobalControl::MarkSettings() const {
  TireMarkSettings s;
  s.length = tireMarkLength < 3 ? 2 : tireMarkLength;
  s.gap = tireMarkGap;
  s.height = tireMarkHeight;
  s.fadeTime = tireFadeTime;
  return s;
}

GlobalControl* GlobalControl::Of(const engine::Scene& scene) { return scene.FindObjectOfType<GlobalControl>(); }

}  // namespace game
