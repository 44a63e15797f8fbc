#pragma once
// The physics layer "LoadingTriggers" that the loading triggers move their objects to at creation.
namespace engine {
class SceneObject;
}

namespace game {

inline constexpr char kLoadingTriggersLayerName[] = "LoadingTriggers";
// The layer's number when nothing else has named it.
inline constexpr int kLoadingTriggersLayerDefault = 10;

// Moves `object` to the layer, naming the layer first when the game has not.
void MoveToLoadingTriggersLayer(engine::SceneObject& object);

}  // namespace game
