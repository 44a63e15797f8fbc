/*
 * Works out loads as plain arithmetic on numbers passed in, with nothing kept between calls. A
 * mixer wagon's ration is filled one crop part at a time by MixerTake, offered in the units
 * MixerQuantum counts and emptied by DrainMixer; both of these look only at which parts are above
 * 0, so the offer and the drain agree on 3 or 6 units a part. The caller applies the results to
 * its stores.
 */
#include "farm/loading_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace game::loading {

float WeightedMoisture(int old_storage, float old_moisture, int amount, float offered_moisture) {
  const float total = static_cast<float>(amount) + static_cast<float>(old_storage);
  if (!(total > 0)) return old_moisture;
  // Example: 125 units at 11 added to 1000 units at 20 give (1375 + 20000) / 1125 = 19.
  return (static_cast<float>(amount) * offered_moisture + old_moisture * static_cast<float>(old_storage)) / total;
}

std::string RationText(const MixerRation& r) {
  return fmt::format("{:.3f}:{:.3f}:{:.3f}:{:.3f}", r.hay, r.straw, r.feed, r.silage);
}

int MixerQuantum(const MixerRation& r) {
  int m = 0;
  for (float part : {r.hay, r.straw, r.feed}) m += part > 0 ? 3 : 0;
  return m + (r.silage > 0 ? 6 : 0);
}

void DrainMixer(MixerRation& r, int max_storage) {
  if (max_storage <= 0) return;
  const float cap = static_cast<float>(max_storage);
  // With a capacity of 3000, 3 units take 0.001 off a part; the clamp stops a part smaller than
  // that at 0.
  auto drain = [&](float& part, float units) {
    if (part > 0) part = std::clamp(part - units / cap, 0.0f, 1.0f);
  };
  drain(r.hay, 3);
  drain(r.straw, 3);
  drain(r.feed, 3);
  drain(r.silage, 6);
}

bool MixerTake(MixerRation& r, CropType crop, int amount, int max_storage, std::string_view instruction) {
  if (max_storage <= 0 || amount <= 0) return false;
  const bool feedlot = instruction == "feedlot", dairy = instruction == "dairy";
  float* part = nullptr;
  float cap = 0;
  switch (crop) {
    case CropType::hay: part = &r.hay, cap = 1.0f / 3; break;
    case CropType::straw_mound: part = &r.straw, cap = 1.0f / 3; break;
    case CropType::silage:
      if (!(feedlot || dairy) || !(r.hay < 1 && r.straw < 1)) return false;
      part = &r.silage, cap = feedlot ? 1.0f / 3 : 2.0f / 3;
      break;
    case CropType::feed:
      if (!(feedlot || dairy)) return false;
      part = &r.feed, cap = feedlot ? 2.0f / 3 : 1.0f / 3;
      break;
    default: return false;
  }
  if (!(*part < cap)) return false;
  *part = std::clamp(*part + static_cast<float>(amount) / static_cast<float>(max_storage), 0.0f, cap);
  return true;
}

PlatformFeed PlatformFeedFrom(int corn, int soybeans) {
  if (corn >= 1 && soybeans >= 1)
    return {std::min(corn, kGrainQuantum), std::min(corn, kGrainQuantum), std::min(soybeans, kGrainQuantum)};
  // One grain alone makes feed at two units of grain for one, the last of a store less dearly.
  if (corn >= 1) return {std::min(corn, 2 * kGrainQuantum), std::min(corn, 4 * kGrainQuantum), 0};
  // Example: 1000 soybeans give 250 feed for 500 used, while a last 300 still give 250 feed and
  // are all used.
  if (soybeans >= 1) return {std::min(soybeans, 2 * kGrainQuantum), 0, std::min(soybeans, 4 * kGrainQuantum)};
  return {};
}

}  // namespace game::loading
