#pragma once
// The manure loading triggers. Goods move only while two volumes overlap, on every device where
// they do, a quantum per physics step (OnTriggerStay):
//  - LiquidManureLoadTrigger: a hitched pump draws from the hog barns' pit, else the feedlot's,
//    into the tank whose trigger it touches; a tanker's outlet passes its load on to another tank.
//  - SolidManureLoadTrigger: a loader bucket driven level into the dairy's or a feedlot pen's
//    bunk pile scoops from it.
//  - ManureTrigger: a manure spreader takes what a bucket tipped over it dumps.
// What moves never exceeds what the giving side holds or the taking side has room for: a pit or
// pile does not go below empty, a tank not above its capacity, and a spreader gets only what left
// the bucket.
#include <cstdint>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class BucketController;
class DairyFarmController;
class FeedLotController;
class HogBarnController;
class ImplementController;

class LiquidManureLoadTrigger : public engine::Component {
 public:
  static constexpr int kQuantum = 10;  // units a physics step
  static constexpr float kStreamSeconds = 1;  // the stream shows this long after a transfer
  static constexpr float kStreamRate = 100;   // the stream's full emission

  // --- Scene values.
  engine::Ref<HogBarnController> HBC;  // the pit a pump draws from first, or none
  engine::Ref<FeedLotController> FLC;  // the pit it draws from when the hog barns' is empty, or none
  engine::Ref<ImplementController> IC;  // the pump or tank implement that carries this trigger
  bool is_pump = false;
  bool is_manure_tanker = false;

  // --- Runtime state: the stream effect as a window would draw it.
  float PS_timer = 0;
  bool stream_playing = false;
  float stream_rate = 0;

  // Takes up to `amount` into IC's tank, as much as it has room for; returns what it took (0
  // without IC or room).
  int ReceiveManure(int amount = kQuantum);

  void Awake() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;
};

class SolidManureLoadTrigger : public engine::Component {
 public:
  static constexpr int kQuantum = 10;
  // The bucket's inside volume is known by its object's name.
  static constexpr char kBucketTriggerName[] = "BucketTrigger";

  // --- Scene values.
  engine::Ref<DairyFarmController> DFC;  // the dairy whose pile this is, or none
  engine::Ref<FeedLotController> FLC;    // the feedlot whose pen piles this serves, or none
  engine::Ref<ImplementController> IC;   // unused by the rules
  bool is_bunk = false;                  // unused by the rules
  bool flc_pile_1 = false, flc_pile_2 = false;

  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
};

class ManureTrigger : public engine::Component {
 public:
  engine::Ref<ImplementController> IC;  // the manure spreader that fills

  // Units a step at a bucket angle of `bucket_angle` degrees over `step` seconds: the step's time
  // times the square of how far the angle is past 120 degrees per 50, rounded up.
  static int DumpQuantum(float bucket_angle, float step);

  void OnTriggerStay(engine::Collider& other) override;

 private:
  // A bucket whose several colliders stay in the volume empties once a step.
  engine::Ref<BucketController> last_bucket_;
  std::int64_t last_step_ = -1;
};

}  // namespace game
