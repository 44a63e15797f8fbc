/*
 * Keeps the moisture of the four grain stores and starts the loading of an empty trailer. A
 * loading volume hands incoming grain to AddGrain and reports an empty trailer through
 * UpdateButtons; a fill then gives that trailer its crop, which lets the volume's own transfers
 * draw on the store. The recorded trailer lasts only until the end of the frame, so it has to be
 * reported again while it stands there.
 */
#include "farm/grain_platform.h"

#include <algorithm>

#include "farm/grain_triggers.h"
#include "farm/livestock_level.h"
#include "farm/loading_rules.h"
#include "level/level_controller.h"
#include "platform/core/time.h"

namespace game {

LevelController* GrainPlatform::Level() { return FindLevelController(*this, LC); }

std::int32_t* GrainPlatform::Store(CropType crop) {
  switch (crop) {
    case CropType::corn: return &storage_corn;
    case CropType::wheat: return &storage_wheat;
    case CropType::soybeans: return &storage_soybeans;
    case CropType::barley: return &storage_barley;
    default: return nullptr;
  }
}

float* GrainPlatform::Moisture(CropType crop) {
  switch (crop) {
    case CropType::corn: return &moisture_corn;
    case CropType::wheat: return &moisture_wheat;
    case CropType::soybeans: return &moisture_soybeans;
    case CropType::barley: return &moisture_barley;
    default: return nullptr;
  }
}

bool GrainPlatform::AddGrain(CropType crop, float moisture, int amount) {
  std::int32_t* store = Store(crop);
  if (!store || amount <= 0) return false;
  float& m = *Moisture(crop);
  // The weighting needs the store as it was, so it comes before the amount is added.
  m = loading::WeightedMoisture(*store, m, amount, moisture);
  *store += amount;
  return true;
}

void GrainPlatform::UpdateButtons(GrainTriggers& other_GT) {
  gt = other_GT;
  if (storage_corn >= 1) show_load_corn = true;
  if (storage_wheat >= 1) show_load_wheat = true;
  if (storage_soybeans >= 1) show_load_soybeans = true;
  if (storage_barley >= 1) show_load_barley = true;
}

bool GrainPlatform::Fill(CropType crop) {
  GrainTriggers* trailer = gt.get();
  const std::int32_t* store = Store(crop);
  // A trailer counts as empty when its crop is none, whatever its storage says.
  if (!trailer || !store || trailer->GetCropType() != CropType::none || *store < 1) return false;
  return trailer->ReceiveGrain(crop, *Moisture(crop), std::min(*store, kFillUnits));
}

void GrainPlatform::Dry(float dt) {
  LevelController* level = Level();
  for (CropType crop : {CropType::corn, CropType::wheat, CropType::soybeans, CropType::barley}) {
    float& m = *Moisture(crop);
    // A NaN moisture fails this comparison too, so it is skipped and not charged.
    if (!(m > kDry)) continue;
    if (!level || !level->SubtractMoney(dt * kDryingCost)) continue;
    const std::int32_t units = *Store(crop);
    // An empty store has nothing to hold the moisture: it reads dry at once.
    const float drop = units > 0 ? dt * drying_speed / static_cast<float>(units) : m;
    // At drying_speed 5, 100 units lose 0.05 points a second. An empty store at 20 falls to 0 and
    // is raised to 15.
    m = std::clamp(m - drop, kDry, kWettest);
  }
}

engine::Routine GrainPlatform::ResetButtons() {
  // The wait keeps the trailer and the flags readable for the rest of the frame.
  co_await engine::EndOfFrame();
  gt = nullptr;
  show_load_corn = show_load_wheat = show_load_soybeans = show_load_barley = show_load_feed = false;
}

void GrainPlatform::Awake() { Level(); }

void GrainPlatform::Update() {
  StartRoutine(ResetButtons());
  Dry(time().delta_time());
}

}  // namespace game
