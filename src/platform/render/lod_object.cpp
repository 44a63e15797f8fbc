/*
 * Keeps repeated levels from running the change hook and ties registration with the LodManager to
 * the component being enabled.
 */
#include "platform/render/lod_object.h"

#include "platform/render/lod_manager.h"

namespace engine {

void LodObject::SetCurrentLevel(int level) {
  if (level == current_level_) return;
  // Stored first, so the hook reads the new level.
  current_level_ = level;
  OnLodLevelChanged();
}

void LodObject::OnEnable() { LodManager::Of(engine()).Register(*this); }
void LodObject::OnDisable() { LodManager::Of(engine()).Unregister(*this); }

}  // namespace engine
