/*
 * Moves manure while trigger volumes overlap, in the physics callbacks. Each transfer first works
 * out an offer limited by the source, lets the receiver take what it has room for, and then
 * charges the source with what was really taken, so a refused or partly accepted offer loses
 * nothing. For liquid manure the giving trigger calls ReceiveManure on the trigger it touches,
 * while buckets are found at the root of the touching object.
 */
#include "farm/manure_triggers.h"

#include <algorithm>
#include <cmath>

#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/hog_barn_controller.h"
#include "farm/loading_trigger_layer.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "vehicles/bucket_controller.h"
#include "vehicles/implement_controller.h"

namespace game {

namespace {

// What a pit or pile of `level` can give of a quantum: whole units, nothing at or below empty.
int Offer(double level, int quantum) {
  // Rounding down keeps a fractional store from being overdrawn: with a quantum of 10, a level of
  // 7.6 offers 7 and a level of 0.4 offers 0.
  return level > 0 ? static_cast<int>(std::min<double>(quantum, std::floor(level))) : 0;
}

}  // namespace

// ---- LiquidManureLoadTrigger --------------------------------------------------------------------

void LiquidManureLoadTrigger::Awake() { MoveToLoadingTriggersLayer(object()); }

int LiquidManureLoadTrigger::ReceiveManure(int amount) {
  ImplementController* ic = IC.get();
  if (!ic || amount <= 0 || ic->storage >= ic->max_storage) return 0;
  // Example: a tank at 4995 of 5000 offered 10 takes 5, and the giver must subtract that 5, not
  // the 10.
  const int taken = std::min(amount, ic->max_storage - ic->storage);
  ic->storage += taken;
  return taken;
}

void LiquidManureLoadTrigger::Update() {
  if (!is_pump && !is_manure_tanker) return;
  PS_timer -= time().delta_time();
  if (PS_timer > 0) {
    stream_playing = true;
    // Closes a share of the gap to full emission that grows as the timer runs down: with 0.75 s
    // left and a rate of 0, a quarter of the gap is closed and the rate becomes 25. Each transfer
    // puts the timer back to a full second.
    stream_rate += (kStreamRate - stream_rate) * std::clamp(1 - PS_timer, 0.0f, 1.0f);
  } else {
    stream_playing = false;
    stream_rate = 0;
  }
}

void LiquidManureLoadTrigger::OnTriggerStay(engine::Collider& other) {
  LiquidManureLoadTrigger* side = other.object().GetComponent<LiquidManureLoadTrigger>();
  // The object touched must carry a trigger of this kind, and another one than this, or a tank
  // could be offered its own load.
  if (!side || side == this) return;
  const ImplementController* ic = IC.get();
  if (is_pump && ic && ic->connected_vehicle) {
    // The hog barns' pit first; while it holds manure the feedlot's is not tried, even when the
    // tank refused.
    if (HogBarnController* barns = HBC.get(); barns && barns->manure_level > 0) {
      if (const int taken = side->ReceiveManure(Offer(barns->manure_level, kQuantum)); taken > 0) {
        barns->manure_level -= taken;
        PS_timer = kStreamSeconds;
      }
    } else if (FeedLotController* lot = FLC.get(); lot && lot->manure_level > 0) {
      if (const int taken = side->ReceiveManure(Offer(lot->manure_level, kQuantum)); taken > 0) {
        lot->manure_level -= static_cast<float>(taken);
        PS_timer = kStreamSeconds;
      }
    }
  }
  // A tank holding fewer than 10 units passes nothing on. As the receiver takes at most the
  // quantum, the subtraction below cannot bring the storage under 0.
  if (ImplementController* tank = IC.get(); is_manure_tanker && tank && tank->storage >= kQuantum) {
    if (const int taken = side->ReceiveManure(kQuantum); taken > 0) {
      tank->storage -= taken;
      PS_timer = kStreamSeconds;
    }
  }
}

// ---- SolidManureLoadTrigger ---------------------------------------------------------------------

void SolidManureLoadTrigger::Awake() { MoveToLoadingTriggersLayer(object()); }

void SolidManureLoadTrigger::OnTriggerStay(engine::Collider& other) {
  if (other.object().name() != kBucketTriggerName) return;
  BucketController* bucket = other.object().root().GetComponent<BucketController>();
  if (!bucket) return;
  // The bucket takes a quantum, or what the pile has left, as far as it has room; the pile loses
  // what the bucket took.
  const auto scoop = [&](float& pile) {
    const int offer = Offer(pile, kQuantum);
    const float before = bucket->bucket_fill;
    // The loss is read from the change in bucket_fill, since the call's result only tells whether
    // manure was taken: a fill going from 96 to 100 lowers a pile of 25.5 to 21.5, even though 10
    // were offered.
    if (offer > 0 && bucket->ReceiveManure(offer)) pile = std::max(0.0f, pile - (bucket->bucket_fill - before));
  };
  // One pile at most is scooped per call, the dairy's before pen 1's and that before pen 2's. The
  // lot declared in the second condition is still in scope for the third.
  if (DairyFarmController* dairy = DFC.get(); dairy && dairy->manure_bunk_pile_lvl > 0) {
    scoop(dairy->manure_bunk_pile_lvl);
  } else if (FeedLotController* lot = FLC.get(); lot && flc_pile_1 && lot->manure_bunk_pile_lvl[0] > 0) {
    scoop(lot->manure_bunk_pile_lvl[0]);
  } else if (lot && flc_pile_2 && lot->manure_bunk_pile_lvl[1] > 0) {
    scoop(lot->manure_bunk_pile_lvl[1]);
  }
}

// ---- ManureTrigger ------------------------------------------------------------------------------

int ManureTrigger::DumpQuantum(float bucket_angle, float step) {
  // At 170 degrees k is 1 and at 120 it is 0. Rounding up makes a short step count: 0.02 s at 170
  // degrees gives ceil(0.02) = 1 unit, where rounding down would give none.
  const float k = 1 - (170 - bucket_angle) / 50;
  return static_cast<int>(std::ceil(step * k * k));
}

void ManureTrigger::OnTriggerStay(engine::Collider& other) {
  ImplementController* spreader = IC.get();
  if (!spreader || spreader->storage >= spreader->max_storage) return;
  BucketController* bucket = other.object().root().GetComponent<BucketController>();
  if (!bucket || !bucket->dumping) return;
  const std::int64_t step = time().fixed_step_count();
  // The callback can come several times in one physics step for the same bucket, so bucket and
  // step are compared together; a different bucket in the same step still gets its turn.
  if (last_bucket_ == bucket && last_step_ == step) return;
  last_bucket_ = bucket;
  last_step_ = step;
  const int q = std::min(DumpQuantum(bucket->bucket_angle, time().delta_time()), spreader->max_storage - spreader->storage);
  if (q <= 0) return;
  // The spreader gets what left the bucket, in whole units.
  const float before = bucket->bucket_fill;
  bucket->bucket_fill = std::clamp(before - static_cast<float>(q), 0.0f, bucket->bucket_size);
  // A nearly empty bucket gives less than q. Since q was already cut to the free room, the rounded
  // difference does not push a spreader past its capacity while the bucket's fill lies between 0
  // and its size.
  spreader->storage += static_cast<int>(std::lround(before - bucket->bucket_fill));
}

}  // namespace game
