/*
 * Moves the player into and out of a hunting stand and keeps the level's and the stand's flags in
 * step. EnterStand picks a stand and stores it as the level's active one, which ExitStand then
 * reads to undo the changes. The three rifle actions only log and return false.
 */
#include "farm/deer_stand_seat.h"

#include "farm/deer_stand.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace game {
namespace {

constexpr float kNormalFieldOfView = 60;

bool HuntNotBuilt(const char* operation) {
  engine::log::Info("{}: the deer hunt is not built yet; nothing happens", operation);
  return false;
}

void MovePlayer(LevelController& level, const engine::Transform* to) {
  engine::SceneObject* player = level.Player.get();
  if (player && to) player->transform().SetPosition(to->position());
}

}  // namespace

bool EnterStand(LevelController& level) {
  // One stand at a time: replacing the active one here would leave the old stand's `in_stand` set.
  if (level.active_deer_stand) return false;
  const engine::SceneObject* player = level.Player.get();
  if (!player) return false;
  DeerStand* chosen = nullptr;
  for (const auto& ref : level.deer_stands) {
    DeerStand* stand = ref.get();
    if (stand && stand->entrance &&
        engine::Vector3::Distance(stand->entrance->position(), player->transform().position()) < kStandEntranceReach) {
      chosen = stand;
      // List order decides, not distance: with entrances 0.9 and 0.2 away, the one listed first
      // wins.
      break;
    }
  }
  if (!chosen) return false;
  level.active_deer_stand = chosen;
  level.in_deer_stand = true;
  MovePlayer(level, chosen->interior.get());
  chosen->in_stand = true;
  if (engine::SceneObject* gun = level.gun.get()) gun->SetActive(true);
  return true;
}

bool ExitStand(LevelController& level) {
  // The pointer is taken before the level's reference is cleared below, since the exit position
  // comes from this stand.
  DeerStand* stand = level.active_deer_stand.get();
  if (!stand) return false;
  stand->in_stand = false;
  MovePlayer(level, stand->entrance.get());
  if (engine::SceneObject* camera = level.PlayerCamera.get())
    if (auto* c = camera->GetComponent<engine::Camera>()) c->field_of_view = kNormalFieldOfView;
  level.in_deer_stand = false;
  level.active_deer_stand = nullptr;
  if (engine::SceneObject* gun = level.gun.get()) gun->SetActive(false);
  return true;
}

bool ShootDeer(LevelController&) { return HuntNotBuilt("ShootDeer"); }
bool ZoomGun(LevelController&) { return HuntNotBuilt("ZoomGun"); }
bool HarvestDeer(LevelController&) { return HuntNotBuilt("HarvestDeer"); }

}  // namespace game
