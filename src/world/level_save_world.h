#pragma once
// The save files' view of the running game (SaveWorld) on the level controller's object: spawning
// through the network layer and the interface's home lot spaces.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "save/save_world.h"

namespace game {

class InterfaceController;
class LevelController;

class LevelSaveWorld final : public engine::Component, public SaveWorld {
 public:
  engine::Ref<InterfaceController> interface;

  // In a room (the offline one of single player too) through the network layer, else locally.
  engine::SceneObject* NetworkSpawn(std::string_view path) override;
  engine::SceneObject* LocalSpawn(std::string_view path) override;
  engine::Transform* FindHomeLotSpace() override;
};

// Puts one on the level controller's object; returns it.
LevelSaveWorld& AddLevelSaveWorld(LevelController& level, InterfaceController& interface);

}  // namespace game
