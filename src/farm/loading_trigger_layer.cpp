/*
 * Finds the layer by its name and, when no layer has it, gives the name to the default number only
 * if that number is still unnamed, so a name the game has put there is not overwritten.
 */
#include "farm/loading_trigger_layer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace game {

void MoveToLoadingTriggersLayer(engine::SceneObject& object) {
  engine::LayerTable& layers = object.scene().engine().layers();
  int layer = layers.NameToLayer(kLoadingTriggersLayerName);
  if (layer < 0 && layers.LayerToName(kLoadingTriggersLayerDefault).empty() &&
      layers.SetName(kLoadingTriggersLayerDefault, kLoadingTriggersLayerName))
    layer = kLoadingTriggersLayerDefault;
  // Reached when the default number belongs to another name or refused the new one.
  if (layer < 0) {
    engine::log::Warning("{} stays on its layer: layer {} is \"{}\", not \"{}\"", object.name(), kLoadingTriggersLayerDefault,
                         layers.LayerToName(kLoadingTriggersLayerDefault), kLoadingTriggersLayerName);
    return;
  }
  object.SetLayer(layer);
}

}  // namespace game
