/*
 * Reports a trailer standing in a loading zone to the zone's building. On each physics step
 * OnTriggerStay filters the touching collider, then sets the building's flag and trailer
 * reference; clearing them is left to the building.
 */
#include "farm/livestock_trigger.h"

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_yard_controller.h"
#include "farm/loading_trigger_layer.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "vehicles/trailer_controller.h"

namespace game {

namespace {

// Raises flag `number` of a building's row of flags; a number beyond the row raises none.
template <class Flags>
void Raise(Flags& flags, int number) {
  // The hog barns have two flags, so there 0 and 1 raise one and 2 does nothing.
  if (number >= 0 && static_cast<std::size_t>(number) < flags.size()) flags[static_cast<std::size_t>(number)] = true;
}

}  // namespace

void LivestockTrigger::Awake() { MoveToLoadingTriggersLayer(object()); }

void LivestockTrigger::OnTriggerStay(engine::Collider& other) {
  if (is_trailer || other.object().name().find("Gate") != std::string::npos) return;
  // The other collider's own object must carry this component, so other bodies passing through
  // raise nothing.
  if (!other.object().GetComponent<LivestockTrigger>()) return;
  // Looked up on the root because the volume may sit on a child of the trailer.
  TrailerController* trailer = other.object().root().GetComponent<TrailerController>();
  // The dairy farm and the yard have a single flag, so `barn_number` matters only to the other
  // three.
  if (DairyFarmController* dairy = DFC.get()) {
    dairy->show_load_trigger = true;
    dairy->TC = trailer;
  } else if (HogBarnController* barns = HBC.get()) {
    Raise(barns->show_load_trigger, barn_number);
    barns->TC = trailer;
  } else if (FeedLotController* lot = FLC.get()) {
    Raise(lot->show_load_trigger, barn_number);
    lot->TC = trailer;
  } else if (BarnController* pastures = BC.get()) {
    Raise(pastures->show_load_trigger, barn_number);
    pastures->TC = trailer;
  } else if (LivestockYardController* yard = LYC.get()) {
    yard->show_load_trigger = true;
    yard->TC = trailer;
  }
}

}  // namespace game
