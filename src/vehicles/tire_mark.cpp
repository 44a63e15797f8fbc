/*
 * Counts fadeTime down, then lowers the alpha of the strip's colours by one per second and
 * destroys the mark's object when its own alpha runs out.
 */
#include "vehicles/tire_mark.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void TireMark::Update() {
  const float dt = time().delta_time();
  if (!fading) {
    fadeTime = std::max(0.0f, fadeTime - dt);
    if (fadeTime <= 0) fading = true;
    return;
  }
  alpha -= dt;
  for (engine::Color& c : colors) c.a = std::max(0.0f, c.a - dt);
  mesh.colors = colors;
  if (alpha <= 0) scene().Destroy(&object());
}

}  // namespace game
