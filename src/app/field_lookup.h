#pragma once
// The field tile of a tile number in the running scene, for the console and the state.
#include "fields/field_controller.h"
#include "platform/core/engine.h"

namespace app {

// Null when no live tile has that number. Good for the current call.
inline game::FieldController* FindFieldTile(engine::Engine& engine, int tile) {
  for (game::FieldController* t : engine.scene().FindObjectsOfType<game::FieldController>(true))
    if (game::FieldTileNumberAt(t->map_offset.x + game::kTileCells / 2, t->map_offset.y + game::kTileCells / 2) == tile)
      return t;
  return nullptr;
}

}  // namespace app
