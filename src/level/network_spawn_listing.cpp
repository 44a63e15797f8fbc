/*
 * Adds a network-created vehicle or implement to the level controller's equipment lists on clients
 * other than the master, looking the controller up by its tag at that moment.
 */
#include "level/network_spawn_listing.h"

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/network_scene.h"

namespace game {

void NetworkSpawnListing::OnNetworkCreated(const engine::NetworkSpawnInfo&) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  // Without a network scene there is no client role to ask for, so the object stays unlisted here,
  // as on the master.
  if (!net || net->client().IsMasterClient()) return;
  const bool vehicle = kind == Kind::vehicle;
  if (vehicle) engine::log::Info("Spawned Vehicle");
  else engine::log::Info("Spawned Implement");
  engine::SceneObject* lc = scene().FindWithTag(kLevelControllerTag);
  LevelController* level = lc ? lc->GetComponent<LevelController>() : nullptr;
  if (!level) {
    engine::log::Warning("{} \"{}\" is in no equipment list: the scene has no level controller",
                         vehicle ? "Vehicle" : "Implement", object().name());
    return;
  }
  if (vehicle) level->AddVehicle(object());
  else level->AddImplement(object());
}

}  // namespace game
