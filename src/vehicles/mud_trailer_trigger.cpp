/*
 * Keeps the hitches' record of the nearby trailer or mud patch current: entering a volume with the
 * matching name fills it, leaving one empties it. While no hitches component is set, both events
 * do nothing.
 */
#include "vehicles/mud_trailer_trigger.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

void MudTrailerTrigger::Start() {
  if (!VC) VC = object().root().GetComponent<VehicleHitches>();
}

void MudTrailerTrigger::OnTriggerEnter(engine::Collider& other) {
  VehicleHitches* vc = VC.get();
  if (!vc) return;
  if (is_mud_trigger) {
    if (other.object().name() == kMudTriggerName) vc->nearby_mud = other.object();
  } else if (other.object().name() == kTrailerTriggerName) {
    // The named volume may sit deep inside the trailer, so the root object is recorded.
    vc->nearby_trailer = other.object().root();
  }
}

void MudTrailerTrigger::OnTriggerExit(engine::Collider& other) {
  VehicleHitches* vc = VC.get();
  if (!vc) return;
  // Any such object leaving empties the record, as the trigger keeps one only.
  if (is_mud_trigger) {
    if (other.object().name() == kMudTriggerName) vc->nearby_mud.Reset();
  } else if (other.object().name() == kTrailerTriggerName) {
    vc->nearby_trailer.Reset();
  }
}

}  // namespace game
