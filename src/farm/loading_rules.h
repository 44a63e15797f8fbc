#pragma once
// The arithmetic of the loading triggers that does not need a scene: the weighted moisture of a
// load, a mixer wagon's ration (what it takes, what it offers, its text), and the grain platform's
// feed out of corn and soybeans. GrainTriggers applies these to the machines and buildings.
#include <string>
#include <string_view>

#include "fields/crop_type.h"

namespace game::loading {

// Units one giving trigger offers per physics step.
inline constexpr int kGrainQuantum = 125;
inline constexpr int kMilkQuantum = 250;
// A hay or straw bale's load, and the feed the elevator sells a feed wagon at a time.
inline constexpr int kBaleUnits = 8000;
inline constexpr int kFeedPurchase = 20;

// (amount × offered + old_moisture × old_storage) / (amount + old_storage), in single precision;
// the old moisture when nothing is added to nothing.
float WeightedMoisture(int old_storage, float old_moisture, int amount, float offered_moisture);

// A mixer wagon's load: four fractions of its capacity, each 0 to 1.
struct MixerRation {
  float hay = 0, straw = 0, feed = 0, silage = 0;
};

// "hay:straw:feed:silage", each with three decimals.
std::string RationText(const MixerRation& r);
// Units a mixer wagon offers a feed mound per step: 3 for each of hay, straw and feed in the mix,
// 6 for silage.
int MixerQuantum(const MixerRation& r);
// What one offered step takes out of each part in the mix (3 or 6 units of `max_storage`).
void DrainMixer(MixerRation& r, int max_storage);
// Whether the wagon takes `amount` of `crop` under `instruction` ("feedlot", "dairy" or another),
// and if so the part that crop feeds grows by amount / max_storage up to its cap.
bool MixerTake(MixerRation& r, CropType crop, int amount, int max_storage, std::string_view instruction);

// What the grain platform gives a trailer that holds feed, out of its corn and soybean stores.
struct PlatformFeed {
  int offer = 0;          // feed units offered; 0 when there is nothing to make it of
  int corn_used = 0;      // taken from the stores once the trailer took the offer
  int soybeans_used = 0;
};
PlatformFeed PlatformFeedFrom(int corn, int soybeans);

}  // namespace game::loading
