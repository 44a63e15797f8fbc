// The manure and livestock triggers on bare volumes stepped by the physics: a pump hitched at a
// tanker draws the hog barns' pit, then the feedlot's, 10 units a step; a tanker passes its load
// on; a bucket driven level into a manure pile scoops it; a spreader takes what a tipped bucket
// dumps; a livestock zone raises its building's flag and records the trailer while the trailer's
// volume stays in it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_trigger.h"
#include "farm/livestock_yard_controller.h"
#include "farm/manure_triggers.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "support/test_implement_host.h"
#include "vehicles/bucket_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {
namespace {

using engine::Vector3;

// Common rig for the trigger tests. The fixture is built anew for each test, but the rows inside
// one test share its engine, so they are set 20 m apart and switched off when done.
class TriggerRig : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one physics step a frame

  void SetUp() override { test::AddTestImplementHost(engine.scene()); }

  // An object at `at` with a trigger box of 2 m and a body that neither falls nor is pushed.
  engine::SceneObject* Volume(const std::string& name, const Vector3& at) {
    // The box reaches 1 m each way from `at`, so volumes placed 1 m apart overlap and those of
    // neighbouring rows do not. The position is set before the body and collider are added, so
    // both start in place.
    engine::SceneObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    rb->SetKinematic(true);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    return o;
  }
  // A tank implement of `capacity` holding `storage`, with a manure trigger volume.
  LiquidManureLoadTrigger* Tank(const Vector3& at, int storage, int capacity) {
    // The role flags stay at their defaults; the caller sets is_pump or is_manure_tanker. IC is
    // linked by hand, as the trigger moves load in and out of that implement's storage.
    engine::SceneObject* o = Volume("Tank", at);
    auto* ic = o->AddComponent<ImplementController>();
    ic->max_storage = capacity;
    ic->storage = storage;
    auto* t = o->AddComponent<LiquidManureLoadTrigger>();
    t->IC = ic;
    return t;
  }
  // A vehicle for implements to hang on.
  VehicleHitches* Vehicle() {
    // Nothing but a VehicleHitches: for the pump it is enough that connected_vehicle is set.
    engine::SceneObject* o = engine.scene().CreateObject("Vehicle");
    return o->AddComponent<VehicleHitches>();
  }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Step(kDt);
  }

  engine::Engine engine;
};

// A step draws from one pit only. With 25 in the hog barns' pit, five steps move 10, 10 and 5 from
// it, then 10 and 10 from the feedlot's: 45 in the tank and 80 left in the second pit. The third
// step is not topped up from the other pit.
TEST_F(TriggerRig, APumpDrawsThePitsIntoATank) {
  struct Case {
    const char* what;
    bool hitched;
    double hog_pit;
    float feedlot_pit;
    int tank, capacity, steps;
    double hog_after;
    float feedlot_after;
    int tank_after;
    bool stream;
  } cases[] = {
      {"an unhitched pump draws nothing", false, 100, 100, 0, 1000, 3, 100, 100, 0, false},
      {"a full tank takes nothing and no stream shows", true, 100, 100, 1000, 1000, 3, 100, 100, 1000, false},
      {"10 a step from the hog barns", true, 100, 100, 0, 1000, 3, 70, 100, 30, true},
      {"the hog barns' pit first, then the feedlot's", true, 25, 100, 0, 1000, 5, 0, 80, 45, true},
      {"the tank's room caps what moves", true, 100, 100, 995, 1000, 3, 95, 100, 1000, true},
      {"empty pits give nothing", true, 0, 0, 0, 1000, 3, 0, 0, 0, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    auto* barns = engine.scene().CreateObject("HogBarns")->AddComponent<HogBarnController>();
    auto* lot = engine.scene().CreateObject("FeedLot")->AddComponent<FeedLotController>();
    barns->manure_level = c.hog_pit;
    lot->manure_level = c.feedlot_pit;
    // Capacity 0: the pump stores nothing itself, and what leaves the pits is expected in full in
    // the tank.
    LiquidManureLoadTrigger* pump = Tank({x, 0, 0}, 0, 0);
    pump->is_pump = true;
    pump->HBC = barns;
    pump->FLC = lot;
    if (c.hitched) pump->IC->connected_vehicle = Vehicle();
    LiquidManureLoadTrigger* tank = Tank({x + 1, 0, 0}, c.tank, c.capacity);
    tank->is_manure_tanker = true;
    Step();  // the volumes are found overlapping from the next step on
    // Put back after the settling step, so that the counted steps start from the row's exact
    // amounts whatever that step moved.
    barns->manure_level = c.hog_pit;
    lot->manure_level = c.feedlot_pit;
    tank->IC->storage = c.tank;
    Step(c.steps);
    EXPECT_EQ(barns->manure_level, c.hog_after);
    EXPECT_EQ(lot->manure_level, c.feedlot_after);
    EXPECT_EQ(tank->IC->storage, c.tank_after);
    // In the row with room for 5 the transfer is over after the first step, yet the stream still
    // shows, because it outlasts the last transfer by a second and only 0.06 s have passed.
    EXPECT_EQ(pump->stream_playing, c.stream);
    // Switched off so that this pair takes no part in the steps of later rows.
    pump->object().SetActive(false);
    tank->object().SetActive(false);
  }
}

TEST_F(TriggerRig, ATankerPassesItsLoadOnInFullQuanta) {
  LiquidManureLoadTrigger* tanker = Tank({0, 0, 0}, 25, 1000);
  tanker->is_manure_tanker = true;
  // Not marked as a tanker, so it keeps what it receives instead of passing it back.
  LiquidManureLoadTrigger* other = Tank({1, 0, 0}, 0, 1000);
  // Two transfers of 10 take 25 down to 5. The remaining steps cover finding the overlap and show
  // that the last 5 stay put.
  Step(6);
  EXPECT_EQ(tanker->IC->storage, 5) << "a tanker below 10 does not unload";
  EXPECT_EQ(other->IC->storage, 20);
  EXPECT_TRUE(tanker->stream_playing);
  // 60 steps of 0.02 s are 1.2 s, just past the second for which the stream runs on.
  Step(60);
  EXPECT_FALSE(tanker->stream_playing) << "the stream stops a second after the last transfer";
  EXPECT_EQ(tanker->stream_rate, 0);
}

// A bucket (its inside volume named as given) moving forward at 1 m/s held level.
class BucketRig : public TriggerRig {
 protected:
  // The body is not kinematic, since Hold drives it by velocity. The trigger box sits on a child
  // because the name of that child is what the pile checks. Hold uses bucket_rb before the first
  // step, so the controller must have it as soon as it is added.
  BucketController* Bucket(const Vector3& at, const std::string& volume_name, float size) {
    engine::SceneObject* o = engine.scene().CreateObject("Bucket");
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    o->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    engine::SceneObject* inside = engine.scene().CreateObject(volume_name, &o->transform());
    auto* box = inside->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetTrigger(true);
    o->AddComponent<ImplementController>();
    auto* b = o->AddComponent<BucketController>();
    b->bucket_size = size;
    b->bucket_trig = box;
    return b;
  }
  // Keeps the bucket moving forward and tipped `tilt` degrees from level (positive: lip down);
  // turned by hand only when the tilt changes, as a move by hand is a jump for the physics.
  void Hold(BucketController& b, float tilt) {
    const engine::Quaternion turn = engine::Quaternion::Euler(tilt, 0, 0);
    if (engine::Quaternion::Angle(b.transform().rotation(), turn) > 0.01f) b.transform().SetRotation(turn);
    // Set again each step and after the turn, because forward follows the tilt. At 0.02 m a step
    // the bucket moves at most 0.14 m in these tests and stays inside the 2 m volume.
    b.bucket_rb->SetVelocity(b.transform().forward() * 1.0f);
  }
  void Run(BucketController& b, float tilt, int steps) {
    for (int i = 0; i < steps; ++i) {
      Hold(b, tilt);
      Step();
    }
  }
};

// Each step moves the least of 10, what the pile holds and what the bucket has room for: 495 in a
// bucket of 500 takes 5 and leaves the pile at 95. Both the volume's name and a level bucket are
// required.
TEST_F(BucketRig, ABucketDrivenLevelIntoAPileScoopsIt) {
  struct Case {
    const char* what;
    const char* volume;
    float tilt;
    float bucket_size, fill;
    float pile, pile_after, fill_after;
  } cases[] = {
      {"10 a step", "BucketTrigger", 0, 500, 0, 100, 70, 30},
      {"what the pile has left", "BucketTrigger", 0, 500, 0, 15, 0, 15},
      {"what the bucket has room for", "BucketTrigger", 0, 500, 495, 100, 95, 500},
      {"another volume of the bucket scoops nothing", "Bucket", 0, 500, 0, 100, 100, 0},
      {"a bucket tipped 25 degrees scoops nothing", "BucketTrigger", 25, 500, 0, 100, 100, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    auto* dairy = engine.scene().CreateObject("Dairy")->AddComponent<DairyFarmController>();
    engine::SceneObject* pile = Volume("DairyManurePile", {x, 0, 0});
    pile->AddComponent<SolidManureLoadTrigger>()->DFC = dairy;
    BucketController* b = Bucket({x, 0, 0}, c.volume, c.bucket_size);
    Run(*b, c.tilt, 3);  // measured, and found in the pile
    // Set only after the three settling steps, so anything scooped while the bucket was being
    // measured does not count.
    b->bucket_fill = c.fill;
    dairy->manure_bunk_pile_lvl = c.pile;
    Run(*b, c.tilt, 3);
    EXPECT_EQ(dairy->manure_bunk_pile_lvl, c.pile_after);
    EXPECT_EQ(b->bucket_fill, c.fill_after);
    pile->SetActive(false);
    b->object().SetActive(false);
  }
}

TEST_F(BucketRig, AFeedlotPileServesItsOwnPen) {
  auto* lot = engine.scene().CreateObject("FeedLot")->AddComponent<FeedLotController>();
  engine::SceneObject* pile = Volume("FeedLotManurePile2", {0, 0, 0});
  auto* trigger = pile->AddComponent<SolidManureLoadTrigger>();
  trigger->FLC = lot;
  // Picks entry 1 of the feedlot's two piles; entry 0 must keep its 100.
  trigger->flc_pile_2 = true;
  BucketController* b = Bucket({0, 0, 0}, "BucketTrigger", 500);
  Run(*b, 0, 3);
  // Filled only now, and bucket_fill is not reset, so the 20 expected below relies on the piles
  // being empty during the settling steps. Two steps of 10 then take the second pile to 80.
  lot->manure_bunk_pile_lvl = {100, 100};
  Run(*b, 0, 2);
  EXPECT_EQ(lot->manure_bunk_pile_lvl[0], 100);
  EXPECT_EQ(lot->manure_bunk_pile_lvl[1], 80);
  EXPECT_EQ(b->bucket_fill, 20);
}

TEST_F(BucketRig, ASpreaderTakesWhatATippedBucketDumps) {
  // The angle must be beyond 120 degrees; at exactly 120 nothing falls. At this step length 150
  // and 170 degrees both give one unit.
  EXPECT_EQ(ManureTrigger::DumpQuantum(120, kDt), 0);
  EXPECT_EQ(ManureTrigger::DumpQuantum(150, kDt), 1);
  EXPECT_EQ(ManureTrigger::DumpQuantum(170, kDt), 1);
  struct Case {
    const char* what;
    float tilt;  // from level; the bucket's angle is 90 more
    float fill;
    int storage, capacity;
    float fill_after;
    int storage_after;
  } cases[] = {
      {"one unit a step tipped to 150 degrees", 60, 100, 0, 1000, 97, 3},
      {"nothing at exactly 120 degrees", 30, 100, 0, 1000, 100, 0},
      {"a full spreader takes nothing", 60, 100, 1000, 1000, 100, 1000},
      {"a bucket held level dumps nothing", 0, 100, 0, 1000, 100, 0},
      {"the spreader gets no more than left the bucket", 60, 1, 0, 1000, 0, 1},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    engine::SceneObject* spreader = Volume("Spreader", {x, 0, 0});
    auto* ic = spreader->AddComponent<ImplementController>();
    ic->max_storage = c.capacity;
    spreader->AddComponent<ManureTrigger>()->IC = ic;
    BucketController* b = Bucket({x, 0, 0}, "BucketTrigger", 500);
    Run(*b, c.tilt, 3);  // started and found over the spreader
    b->bucket_fill = c.fill;
    Run(*b, c.tilt, 1);  // measured: dumping from the next step on
    // Restored together with the storage, since the measuring step may already have moved
    // something; the three steps below then start from the row's figures.
    b->bucket_fill = c.fill;
    ic->storage = c.storage;
    Run(*b, c.tilt, 3);
    EXPECT_FLOAT_EQ(b->bucket_fill, c.fill_after);
    EXPECT_EQ(ic->storage, c.storage_after);
    spreader->SetActive(false);
    b->object().SetActive(false);
  }
}

// Records, at the end of each frame's work (before the buildings clear them), their flags.
class FlagProbe final : public engine::Component {
 public:
  // Callables, because each building keeps its flag and trailer in a type of its own. Both must be
  // set before the first frame: LateUpdate calls them unchecked, and an empty std::function
  // throws.
  std::function<bool()> read;
  std::function<TrailerController*()> trailer;
  bool seen = false;
  TrailerController* seen_trailer = nullptr;
  void LateUpdate() override {
    // Latched: one frame with the flag up is enough, and it stays seen until the test resets it.
    seen = seen || read();
    // A null does not overwrite the trailer noted earlier, so it survives the building's clearing.
    if (TrailerController* t = trailer()) seen_trailer = t;
  }
};

// Three things make a trailer count: overlapping the zone, carrying a LivestockTrigger marked
// is_trailer, and not being named as a gate. The flag and the recorded trailer are checked apart,
// as a pasture number past the last still records the trailer.
TEST_F(TriggerRig, ALivestockZoneNoticesATrailerStandingInIt) {
  struct Case {
    const char* what;
    const char* trailer_name;
    bool trailer_has_trigger;
    int building;  // 0 dairy, 1 hog barns, 2 feedlot, 3 pastures, 4 yard
    int barn_number;
    bool flag, recorded;
  } cases[] = {
      {"the dairy's zone", "LivestockTrailer", true, 0, 0, true, true},
      {"hog barn 2's zone", "LivestockTrailer", true, 1, 1, true, true},
      {"feedlot pen 1's zone", "LivestockTrailer", true, 2, 0, true, true},
      {"pasture 3's zone", "LivestockTrailer", true, 3, 2, true, true},
      {"the market yard's zone", "LivestockTrailer", true, 4, 0, true, true},
      {"a pasture number beyond the three records the trailer, no flag", "LivestockTrailer", true, 3, 3, false, true},
      {"a collider named as a gate is ignored", "PastureGate_2", true, 1, 1, false, false},
      {"a volume that is no livestock trigger is ignored", "LivestockTrailer", false, 1, 1, false, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    engine::SceneObject* zone = Volume("LoadingZone", {x, 0, 0});
    auto* trigger = zone->AddComponent<LivestockTrigger>();
    // Counted from 0: barn 2 is 1 and pasture 3 is 2, so 3 is the first number beyond the
    // pastures.
    trigger->barn_number = c.barn_number;
    auto* probe = zone->AddComponent<FlagProbe>();
    // Used as an index only for the feedlot. The pastures' reader looks at all three flags
    // instead, because the row with number 3 would index past the end.
    const auto n = static_cast<std::size_t>(c.barn_number);
    engine::SceneObject* building = engine.scene().CreateObject("Building");
    switch (c.building) {
      case 0: {
        auto* d = building->AddComponent<DairyFarmController>();
        trigger->DFC = d;
        probe->read = [d] { return d->show_load_trigger; };
        probe->trailer = [d] { return d->TC.get(); };
        break;
      }
      case 1: {
        auto* h = building->AddComponent<HogBarnController>();
        trigger->HBC = h;
        probe->read = [h] { return h->show_load_trigger[0] || h->show_load_trigger[1]; };
        probe->trailer = [h] { return h->TC.get(); };
        break;
      }
      case 2: {
        auto* f = building->AddComponent<FeedLotController>();
        trigger->FLC = f;
        probe->read = [f, n] { return f->show_load_trigger[n]; };
        probe->trailer = [f] { return f->TC.get(); };
        break;
      }
      case 3: {
        auto* p = building->AddComponent<BarnController>();
        trigger->BC = p;
        probe->read = [p] { return p->show_load_trigger[0] || p->show_load_trigger[1] || p->show_load_trigger[2]; };
        probe->trailer = [p] { return p->TC.get(); };
        break;
      }
      default: {
        auto* y = building->AddComponent<LivestockYardController>();
        trigger->LYC = y;
        probe->read = [y] { return y->show_load_trigger; };
        probe->trailer = [y] { return y->TC.get(); };
        break;
      }
    }
    engine::SceneObject* trailer = Volume(c.trailer_name, {x + 1, 0, 0});
    auto* tc = trailer->AddComponent<TrailerController>();
    // The mark that lets the zone accept the volume; a TrailerController alone is not enough, as
    // the last row shows.
    if (c.trailer_has_trigger) trailer->AddComponent<LivestockTrigger>()->is_trailer = true;
    Step(3);
    EXPECT_EQ(probe->seen, c.flag);
    EXPECT_EQ(probe->seen_trailer, c.recorded ? tc : nullptr);
    EXPECT_FALSE(probe->read()) << "cleared after the frame";
    // The building drops the trailer along with the flag, so both hold only while the zone renews
    // them each frame.
    EXPECT_EQ(probe->trailer(), nullptr);
    // Driven away, the flag stays down.
    trailer->transform().SetPosition({x + 10, 0, 0});
    // At 10 m the boxes are 8 m apart. These two steps let the overlap end before the latch is
    // reset, so a late flag is not taken for a new one.
    Step(2);
    probe->seen = false;
    Step(3);
    EXPECT_FALSE(probe->seen);
    zone->SetActive(false);
    building->SetActive(false);
  }
}

}  // namespace
}  // namespace game
