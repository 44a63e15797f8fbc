#include "save/gift_vehicle.h"

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/prefs/preferences.h"
#include "save/save_world.h"

namespace game {

namespace {
constexpr float kLotLift = 0.1f;  // m above the space, so it settles onto its wheels
}

bool GiveGiftVehicle(LevelController& level, SaveWorld& world) {
  engine::Preferences& prefs = engine::Preferences::Of(level.engine());
  if (prefs.GetInt(kGiftSpawnedKey, 0) != 0) return false;
  engine::SceneObject* gift = world.LocalSpawn(kGiftVehiclePath);
  if (!gift) {
    // Tried again at the next load rather than marked as given.
    engine::log::Error("The gift machine \"{}\" could not be created", kGiftVehiclePath);
    return false;
  }
  level.AddVehicle(*gift);
  if (engine::Transform* space = world.FindHomeLotSpace())
    gift->transform().SetPositionAndRotation(space->position() + engine::Vector3::Up() * kLotLift, space->rotation());
  prefs.SetInt(kGiftSpawnedKey, 1);
  prefs.Save();
  return true;
}

}  // namespace game
