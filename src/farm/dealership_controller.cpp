/*
 * Answers for the dealership's door, its showroom camera and its free lot spaces. Awake records
 * the camera's pose once, so it has to run before SetupCamera first moves the camera, or
 * ResetCamera has no home to return to. Update refreshes the door flag each frame and turns the
 * money sign.
 */
#include "farm/dealership_controller.h"

#include "farm/market_walk.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/net/network_scene.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace game {

LevelController* DealershipController::Level() {
  if (!LC)
    if (engine::SceneObject* o = scene().FindWithTag(kLevelControllerTag)) LC = o->GetComponent<LevelController>();
  return LC.get();
}

engine::Transform* DealershipController::FindLotSpace() const {
  if (!dealershipLotSpaces) return nullptr;
  engine::Physics& physics = engine::Physics::Of(engine());
  for (engine::Transform* space : dealershipLotSpaces->children()) {
    const engine::Vector3 centre = space->position() + engine::Vector3::Up() * kLotLift;
    if (!physics.CheckBox(centre, kLotHalfExtents, engine::Quaternion::Identity(), engine::kDefaultRaycastLayers))
      return space;
  }
  return nullptr;
}

void DealershipController::SetupCamera(engine::Transform& equipment, const engine::Vector3& cam_pos,
                                       const engine::Vector3& cam_rotation) {
  if (!camera) return;
  engine::Transform& t = camera->transform();
  // Parenting to the equipment first makes the local pose relative to it. Handing the camera back
  // afterwards keeps that world pose but stops it following the equipment.
  t.SetParent(&equipment, true);
  t.SetLocalPosition(cam_pos);
  t.SetLocalRotation(engine::Quaternion::Euler(cam_rotation));
  t.SetParent(&transform(), true);
}

void DealershipController::ResetCamera() {
  if (camera) camera->transform().SetPositionAndRotation(cam_start_pos, cam_start_rot);
}

void DealershipController::Awake() {
  Level();
  if (camera) {
    cam_start_pos = camera->transform().position();
    cam_start_rot = camera->transform().rotation();
  }
}

void DealershipController::Update() {
  LevelController* level = Level();
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (level && level->playing_multiplayer && net && net->client().InRoom() && !net->client().IsMasterClient()) {
    if (money_symbol) money_symbol->object().SetActive(false);
    SetEnabled(false);  // for good: the door flag keeps this frame's value
    return;
  }
  TurnMoneySign(money_symbol.get(), time().delta_time());
  // Recomputed every frame, so the flag drops by itself when the player walks off, starts driving
  // or any reference is null.
  showDealershipButton = level && !level->is_driving && level->Player && dealershipDoorTrigger &&
                         engine::Vector3::Distance(level->Player->transform().position(),
                                                   dealershipDoorTrigger->position()) < kDoorReach;
}

}  // namespace game
