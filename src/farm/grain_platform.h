#pragma once
// The farm's grain storage: four stores (corn, wheat, soybeans, barley), each with the weighted
// moisture of what came in and no capacity limit. Wet grain dries while the player pays for it;
// an empty trailer of the driven machine standing under the unloading volume raises the fill
// buttons of the stores that hold grain, and a fill puts the first few units of that crop in the
// trailer, after which the platform's unloading trigger fills it (see GrainTriggers).
#include <cstdint>

#include "fields/crop_type.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class GrainTriggers;
class LevelController;

class GrainPlatform : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kMarket;
  // Moisture at or below this is dry; a paid drying step keeps a store within kDry..kWettest.
  static constexpr float kDry = 15, kWettest = 40;
  // Money a second for each wet store.
  static constexpr float kDryingCost = 2.2222f;
  // Units a fill button puts into an empty trailer.
  static constexpr int kFillUnits = 5;

  std::int32_t storage_corn = 0, storage_wheat = 0, storage_soybeans = 0, storage_barley = 0;  // saved
  float moisture_corn = 0, moisture_wheat = 0, moisture_soybeans = 0, moisture_barley = 0;     // percent; saved
  // Scene value: a store dries by drying_speed / units stored percentage points a second.
  float drying_speed = 5;
  bool show_load_corn = false, show_load_wheat = false, show_load_soybeans = false, show_load_barley = false;
  bool show_load_feed = false;  // cleared with the others; no rule raises it
  engine::Ref<GrainTriggers> gt;  // the empty trailer's receiving trigger seen this frame
  engine::Ref<LevelController> LC;

  // The store of one of the four grains, null for any other crop.
  std::int32_t* Store(CropType crop);
  float* Moisture(CropType crop);
  // What came in through a loading trigger: one of the four grains is added at the weighted
  // moisture and taken; anything else is refused (false). A non-positive amount is refused.
  bool AddGrain(CropType crop, float moisture, int amount);

  // Records the trailer and raises the load flag of each store holding at least one unit.
  void UpdateButtons(GrainTriggers& other_GT);
  // The fill buttons: with a recorded trailer that is empty and a store holding grain, the
  // trailer is offered min(store, kFillUnits) of it; the store keeps its units.
  void FillCorn() { Fill(CropType::corn); }
  void FillWheat() { Fill(CropType::wheat); }
  void FillSoybeans() { Fill(CropType::soybeans); }
  void FillBarley() { Fill(CropType::barley); }
  void FillFeed() {}
  // Whether the fill of `crop` put grain in the trailer.
  bool Fill(CropType crop);

  // Dries the wet stores over `dt` seconds, each only when its charge is paid.
  void Dry(float dt);
  // At the end of the frame: the recorded trailer and the flags go.
  engine::Routine ResetButtons();

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
};

}  // namespace game
