/*
 * Creates objects for the save code, through the network or locally, and asks the interface for a
 * home lot space. Both kinds of spawn put the object at the world origin without rotation, so
 * placing it is left to the caller.
 */
#include "world/level_save_world.h"

#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/math/quaternion.h"
#include "platform/net/network_scene.h"
#include "ui/interface_controller.h"

namespace game {

engine::SceneObject* LevelSaveWorld::NetworkSpawn(std::string_view path) {
  const engine::Vector3 origin = engine::Vector3::Zero();
  const engine::Quaternion none = engine::Quaternion::Identity();
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  // A missing network scene is treated like being outside a room and falls through to the local
  // spawn.
  if (net && net->client().InRoom()) return net->Instantiate(path, origin, none);
  return scene().Instantiate(path, origin, none);
}

engine::SceneObject* LevelSaveWorld::LocalSpawn(std::string_view path) {
  return scene().Instantiate(path, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

engine::Transform* LevelSaveWorld::FindHomeLotSpace() {
  const InterfaceController* ic = interface.get();
  // Null also when the interface is gone, so callers must be ready for no space.
  return ic ? ic->FindHomeLotSpace() : nullptr;
}

LevelSaveWorld& AddLevelSaveWorld(LevelController& level, InterfaceController& interface) {
  auto* world = level.object().AddComponent<LevelSaveWorld>();
  world->interface = &interface;
  return *world;
}

}  // namespace game
