#pragma once
// A livestock loading zone, or the volume on a livestock trailer that such a zone notices. Each
// physics step a trailer's volume stays in a zone, the zone's building raises the loading flag of
// that barn, pen or pasture and records the trailer (its TrailerController), which the livestock
// menus read; the building clears both after each frame, so they stand only while a trailer stays
// in the zone. A touching collider on an
// object whose name contains "Gate" is ignored (a trailer driven through a gate is not parked).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class BarnController;
class DairyFarmController;
class FeedLotController;
class HogBarnController;
class LivestockYardController;

class LivestockTrigger : public engine::Component {
 public:
  // --- Scene values.
  bool is_trailer = false;  // on a livestock trailer: it is only noticed
  // The building whose zone this is; the first one set is told.
  engine::Ref<DairyFarmController> DFC;
  engine::Ref<HogBarnController> HBC;
  engine::Ref<FeedLotController> FLC;
  engine::Ref<BarnController> BC;
  engine::Ref<LivestockYardController> LYC;
  int barn_number = 0;  // which barn, pen or pasture of the building, from 0

  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
