/*
 * Walks from the level to the driven vehicle, its hitches and the machines on them, and stops at
 * the first absent link, so that what lies beyond stays null.
 */
#include "ui/driven_rig.h"

#include "level/level_controller.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

Rig DrivenRig(const LevelController* level) {
  Rig r;
  if (!level || !level->is_driving) return r;
  r.vehicle = level->current_vehicle.get();
  if (!r.vehicle) return r;
  // Read before the hitch test, so a vehicle without hitches still gives it.
  r.own = r.vehicle->GetComponent<FeederHinge>();
  r.hitches = r.vehicle->hitching.get();
  if (!r.hitches) return r;
  r.implement = r.hitches->connected_implement.get();
  r.trailer = r.implement ? r.implement->connected_trailer.get() : nullptr;
  r.front = r.hitches->fh_connected_implement.get();
  r.loader = r.hitches->loader_attached ? r.hitches->loader_implement.get() : nullptr;
  return r;
}

}  // namespace game
