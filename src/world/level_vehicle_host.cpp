/*
 * Answers the machines' questions by forwarding them to the level and the interface, whose
 * references are set when the host is added. Values are read at the moment of the call and not
 * kept here. When a reference is empty, readings fall back to a neutral value and requests do
 * nothing.
 */
#include "world/level_vehicle_host.h"

#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/scene_object.h"
#include "ui/interface_controller.h"
#include "vehicles/vehicle_controller.h"

namespace game {

FieldController* LevelVehicleHost::FieldTile(int number) const {
  // The range is checked while the number is still signed; cast first, -1 would become a huge
  // index. A valid number can still give null if its slot is empty.
  if (!level || number < 0 || number >= LevelController::kFieldTileCount) return nullptr;
  return level->FieldControllers[static_cast<std::size_t>(number)].get();
}

// Without a level or its weather the clock reads noon.
float LevelVehicleHost::hour() const { return level && level->weather ? level->weather->Hour : 12.0f; }
bool LevelVehicleHost::is_winter() const { return level && level->is_winter; }
float LevelVehicleHost::global_moisture() const { return level ? level->globalMoisture : 0.0f; }
bool LevelVehicleHost::easy_mud() const { return level && level->easy_mud; }
bool LevelVehicleHost::highrange() const { return level && level->highrange; }
bool LevelVehicleHost::playing_multiplayer() const { return level && level->playing_multiplayer; }
bool LevelVehicleHost::is_driving() const { return level && level->is_driving; }
VehicleController* LevelVehicleHost::current_vehicle() const { return level ? level->current_vehicle.get() : nullptr; }

engine::Transform* LevelVehicleHost::player() const {
  engine::SceneObject* p = level ? level->Player.get() : nullptr;
  return p ? &p->transform() : nullptr;
}

engine::SceneObject* LevelVehicleHost::tow_rope_end(int end) const {
  if (!level) return nullptr;
  // Only 0 means the first end; any other number gives the second.
  return (end == 0 ? level->tp1 : level->tp2).get();
}

void LevelVehicleHost::ResetEquipmentHome(VehicleController& vehicle) {
  if (interface) interface->ResetEquipmentHome(&vehicle);
}

// Null once the interface is gone, so unlike the plain readings above this needs a check by the
// caller.
const GamepadMode* LevelVehicleHost::gamepad_mode() const { return interface.get(); }

void LevelVehicleHost::ShowCrossPromotion() {
  if (interface) interface->ShowCrossPromotion();
}

LevelVehicleHost& AddLevelVehicleHost(LevelController& level, InterfaceController& interface) {
  auto* host = level.object().AddComponent<LevelVehicleHost>();
  host->level = level;
  host->interface = interface;
  return *host;
}

}  // namespace game
