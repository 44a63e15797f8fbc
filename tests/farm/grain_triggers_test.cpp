// The loading volumes: what moves between which kinds of owner and what is refused, the weighted
// moisture, the grain platform's stores (feed, drying, the fill back into a trailer), the mixer
// wagon's ration in and out, the feed wagon's auger, the silo filler, bales and logs used up once
// over several physics steps, the combine's auger request.
#include <gtest/gtest.h>

#include <string>

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/grain_elevator.h"
#include "farm/grain_platform.h"
#include "farm/grain_triggers.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_yard_controller.h"
#include "farm/loading_rules.h"
#include "level/level_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/auger_lineup.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game::test {
namespace {

// The kinds of owner a volume can have, as the farm's scene gives them.
enum class Kind {
  combine,      // a machine's auger or bed (VC)
  cart,         // a trailer's top or spout (IC)
  milk_tanker,  // IC, is_milk
  detect,       // a combine's auger-out volume
  platform,     // the grain platform's intake or unloading volume
  grain_pit,    // the elevator's pit
  milk_intake,  // the elevator's milk intake
  dairy_tank,   // the dairy's milk tank
  dairy_bins,   // the dairy's feed bins (intake)
  hog_bin,      // hog barn 1's feeder
  feeder,       // pasture 1's hay feeder
};

// Every table row in this suite builds a new Loading, so stores, money and the random stream start
// the same and no row sees what an earlier one moved. Volumes made from one Loading share its
// owners: two platform volumes work on the same stores.
struct Loading : LevelFixture {
  GrainElevator* elevator = nullptr;
  GrainPlatform* platform = nullptr;
  DairyFarmController* dairy = nullptr;
  HogBarnController* hogs = nullptr;
  BarnController* pastures = nullptr;

  Loading() {
    // Seeded before any owner is created, so whatever is drawn at random during a test repeats
    // from run to run.
    engine.random().Seed(5);
    // Enough money to pay from, and the baseline against which a sale or a refund shows.
    level->PlayerMoney = 10000;
    elevator = engine.scene().CreateObject("GrainElevator")->AddComponent<GrainElevator>();
    elevator->LC = level;
    platform = engine.scene().CreateObject("GrainPlatform")->AddComponent<GrainPlatform>();
    platform->LC = level;
    dairy = engine.scene().CreateObject("DairyFarm")->AddComponent<DairyFarmController>();
    dairy->LC = level;
    hogs = engine.scene().CreateObject("HogBarns")->AddComponent<HogBarnController>();
    hogs->LC = level;
    pastures = engine.scene().CreateObject("Pastures")->AddComponent<BarnController>();
    pastures->LC = level;
  }

  // A bare volume has no owner. The caller sets the pointer (VC, IC, GP, GE, DFC, HBC, BC or FLC)
  // and the flags that together decide what it may take or give.
  GrainTriggers* Volume(const std::string& name = "Volume") {
    return engine.scene().CreateObject(name)->AddComponent<GrainTriggers>();
  }
  // The default capacity of 10,000 is what the nearly full (9,990) and full (10,000) rows below
  // are measured against.
  GrainTriggers* Machine(CropType crop, int storage, int capacity = 10000) {
    auto* vc = engine.scene().CreateObject("Machine")->AddComponent<VehicleController>();
    vc->crop_type = crop;
    vc->storage = storage;
    vc->max_storage = capacity;
    // A loaded tank starts at 15, the value that counts as dry in the drying test; an empty one
    // has no moisture of its own.
    vc->moisture_level = storage > 0 ? 15 : 0;
    GrainTriggers* t = Volume();
    t->VC = vc;
    return t;
  }
  GrainTriggers* Cart(CropType crop, int storage, int capacity = 10000) {
    auto* ic = engine.scene().CreateObject("Cart")->AddComponent<ImplementController>();
    // An implement keeps its crop as a plain int where a vehicle keeps a CropType, hence the cast
    // here and in the comparisons further down.
    ic->crop_type = static_cast<int>(crop);
    ic->storage = storage;
    ic->max_storage = capacity;
    ic->moisture_level = storage > 0 ? 15 : 0;
    GrainTriggers* t = Volume();
    t->IC = ic;
    return t;
  }

  // A volume of `kind` holding `storage` of `crop` where it holds a load.
  GrainTriggers* Make(Kind kind, CropType crop, int storage) {
    // The crop matters for a combine, cart, auger-out volume and platform; the other kinds ignore
    // it. The load is likewise ignored by the pit, the milk intake, the dairy's bins, the hog
    // feeder and the pasture feeder, which keep the level their owner was built with.
    GrainTriggers* t = nullptr;
    switch (kind) {
      case Kind::combine: return Machine(crop, storage);
      case Kind::cart: return Cart(crop, storage);
      // A tanker's crop stays none even when it is loaded. The is_milk flag alone marks its
      // contents, which is why an empty grain cart, also of crop none, can still refuse milk.
      case Kind::milk_tanker: t = Cart(CropType::none, storage), t->is_milk = true; return t;
      case Kind::detect: t = Machine(crop, storage), t->is_combine_detect_trailer_trigger = true; return t;
      case Kind::platform:
        t = Volume();
        t->GP = platform;
        // With crop none both writes are skipped, so a test can fill the stores itself before or
        // after making the volume.
        if (crop != CropType::none) *platform->Store(crop) = storage, *platform->Moisture(crop) = 15;
        return t;
      case Kind::grain_pit: t = Volume(), t->GE = elevator; return t;
      case Kind::milk_intake: t = Volume(), t->GE = elevator, t->is_milk = true; return t;
      // The load goes into the shared dairy and not into the volume, so a second dairy tank made
      // from the same fixture would overwrite it.
      case Kind::dairy_tank: t = Volume(), t->DFC = dairy, t->is_milk = true, dairy->milk_storage = storage; return t;
      case Kind::dairy_bins: t = Volume(), t->DFC = dairy; return t;
      // Barn 0 here must agree with the index Held() reads, otherwise a transfer would land in a
      // barn nobody looks at. The pasture feeder follows the same rule.
      case Kind::hog_bin: t = Volume(), t->HBC = hogs, t->barn_number = 0; return t;
      case Kind::feeder: t = Volume(), t->BC = pastures, t->barn_number = 0; return t;
    }
    // Reached when `kind` matches no enumerator; the null pointer then fails at its first use in
    // the test.
    return t;
  }

  // What a volume's owner holds, in units (money for the elevator).
  double Held(const GrainTriggers& t) const {
    // The owners are tried in a fixed order and the first one set wins. A volume with both an
    // implement and a dairy, such as the silo filler, would report the implement's storage.
    if (const VehicleController* vc = t.VC.get()) return vc->storage;
    if (const ImplementController* ic = t.IC.get()) return ic->storage;
    // Feed is no store of its own on the platform, so the four grains are the whole stock. The sum
    // does not tell which store changed; the moisture and feed tests look at single stores for
    // that.
    if (t.GP) return platform->storage_corn + platform->storage_wheat + platform->storage_soybeans + platform->storage_barley;
    // The elevator keeps no stock to compare, so the player's balance serves instead. The price is
    // not fixed here, so the table test checks just that the balance rose or stayed.
    if (t.GE) return level->PlayerMoney;
    if (t.DFC) return t.is_milk ? dairy->milk_storage : dairy->storage_feedbins;
    if (t.HBC) return hogs->feed_level_barn[0];
    if (t.BC) return pastures->feed_level_feeder[0];
    return 0;
  }
};

// Each row makes one Give() call and compares both owners before and after. A step moves 125 units
// of grain or 250 of milk, or whatever is left if that is less: a tank of 40 gives 40. Room is
// judged before the step, not after it, so a cart at 9,990 of 10,000 takes the full 125 and ends
// at 10,115, while one at exactly 10,000 takes nothing.
TEST(GrainTriggersTest, WhatMovesBetweenKindsOfOwnerAndWhatIsRefused) {
  struct Case {
    const char* what;
    Kind from;
    CropType from_crop;
    int from_load;
    Kind to;
    CropType to_crop;
    int to_load;
    int moved;  // units that leave the giver; 0 for a refusal
  };
  const Case cases[] = {
      {"combine into an empty cart", Kind::combine, CropType::corn, 1000, Kind::cart, CropType::none, 0, 125},
      {"combine into a cart of its crop", Kind::combine, CropType::corn, 1000, Kind::cart, CropType::corn, 500, 125},
      {"combine into a cart of another crop", Kind::combine, CropType::corn, 1000, Kind::cart, CropType::wheat, 500, 0},
      {"the last units of a tank", Kind::combine, CropType::wheat, 40, Kind::cart, CropType::none, 0, 40},
      {"a cart nearly full takes a whole quantum", Kind::combine, CropType::corn, 1000, Kind::cart, CropType::corn,
       9990, 125},
      {"a full cart refuses", Kind::combine, CropType::corn, 1000, Kind::cart, CropType::corn, 10000, 0},
      {"cart into the grain pit", Kind::cart, CropType::soybeans, 300, Kind::grain_pit, CropType::none, 0, 125},
      {"the grain pit takes only what it pays for", Kind::cart, CropType::hay, 300, Kind::grain_pit, CropType::none, 0,
       0},
      {"grain into the milk intake", Kind::cart, CropType::corn, 300, Kind::milk_intake, CropType::none, 0, 0},
      {"tanker into the milk intake", Kind::milk_tanker, CropType::none, 600, Kind::milk_intake, CropType::none, 0, 250},
      {"milk into the grain pit", Kind::milk_tanker, CropType::none, 600, Kind::grain_pit, CropType::none, 0, 0},
      {"milk into a grain cart", Kind::milk_tanker, CropType::none, 600, Kind::cart, CropType::none, 0, 0},
      {"dairy tank into a tanker", Kind::dairy_tank, CropType::none, 300, Kind::milk_tanker, CropType::none, 0, 250},
      {"dairy tank into a grain cart", Kind::dairy_tank, CropType::none, 300, Kind::cart, CropType::none, 0, 0},
      {"cart into the platform", Kind::cart, CropType::barley, 300, Kind::platform, CropType::none, 0, 125},
      {"feed into the platform", Kind::cart, CropType::feed, 300, Kind::platform, CropType::none, 0, 0},
      {"feed into a hog feeder", Kind::cart, CropType::feed, 300, Kind::hog_bin, CropType::none, 0, 125},
      {"corn into a hog feeder", Kind::cart, CropType::corn, 300, Kind::hog_bin, CropType::none, 0, 0},
      {"feed into the dairy's bins", Kind::cart, CropType::feed, 300, Kind::dairy_bins, CropType::none, 0, 125},
      {"hay into a pasture feeder", Kind::cart, CropType::hay, 300, Kind::feeder, CropType::none, 0, 125},
      {"straw into a pasture feeder", Kind::cart, CropType::straw_mound, 300, Kind::feeder, CropType::none, 0, 0},
      {"a cart's grain back into a combine's auger-out volume", Kind::cart, CropType::corn, 300, Kind::detect,
       CropType::corn, 100, 0},
      {"platform wheat into a trailer of wheat", Kind::platform, CropType::wheat, 1000, Kind::cart, CropType::wheat, 5,
       125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loading f;
    GrainTriggers* from = f.Make(c.from, c.from_crop, c.from_load);
    // Only the giver is flagged. Were the receiver flagged too, the transfer would be refused as
    // one between two givers and every moving row would fail.
    from->unloads_grain = true;
    GrainTriggers* to = f.Make(c.to, c.to_crop, c.to_load);
    // Read before the call because the owners are changed in place; nothing else keeps the old
    // amounts.
    const double from_before = f.Held(*from), to_before = f.Held(*to);
    const CropType crop_before = to->GetCropType();

    from->Give(*to);

    // For a refused row c.moved is 0, so this also proves that the giver lost nothing to a
    // receiver that would not take it.
    EXPECT_DOUBLE_EQ(f.Held(*from), from_before - c.moved);
    if (c.to == Kind::grain_pit || c.to == Kind::milk_intake) {
      if (c.moved > 0) {
        EXPECT_GT(f.Held(*to), to_before);  // paid
      } else {
        EXPECT_EQ(f.Held(*to), to_before);
      }
    } else {
      EXPECT_DOUBLE_EQ(f.Held(*to), to_before + c.moved);
    }
    // A refusal must leave no trace: an empty cart offered milk keeps crop none, so it can still
    // take any grain afterwards, and the giver's stream timer is not started.
    if (c.moved == 0) {
      EXPECT_EQ(to->GetCropType(), crop_before);
      EXPECT_EQ(from->PS_timer, 0);
    } else if (crop_before == CropType::none && (c.to == Kind::cart || c.to == Kind::combine)) {
      EXPECT_EQ(to->GetCropType(), c.from_crop);  // the empty receiver took the giver's crop
    }
    // Milk never shows the grain stream.
    const bool milk = c.from == Kind::milk_tanker || c.from == Kind::dairy_tank;
    // An equality of two truth values, so it fails both when a stream is missing after a grain
    // transfer and when one shows for milk or for a refusal.
    EXPECT_EQ(from->PS_timer > 0, c.moved > 0 && !milk);
  }
}

TEST(GrainTriggersTest, OnlyAGivingVolumeGivesAndNeverToAnother) {
  Loading f;
  GrainTriggers* combine = f.Machine(CropType::corn, 1000);
  GrainTriggers* cart = f.Cart(CropType::none, 0);
  combine->Give(*cart);  // not flagged to give
  EXPECT_EQ(cart->IC->storage, 0);
  // Both flags are set on purpose: the combine is now allowed to give, so the refusal that follows
  // can come only from the cart being a giver as well.
  combine->unloads_grain = cart->unloads_grain = true;
  combine->Give(*cart);  // the cart's spout gives too: no transfer between two givers
  EXPECT_EQ(cart->IC->storage, 0);
  EXPECT_EQ(combine->VC->storage, 1000);
}

TEST(GrainTriggersTest, MoistureIsWeighedByWhatIsHeld) {
  Loading f;
  // Leaves the corn store at 1,000 units with moisture 15, the weights the expected average below
  // is built from.
  GrainTriggers* intake = f.Make(Kind::platform, CropType::corn, 1000);
  // Calls the receiving half directly, without Give(), so the offered moisture and amount can be
  // chosen freely.
  EXPECT_TRUE(intake->ReceiveGrain(CropType::corn, 20, 125));
  // About 15.56: 125 new units at 20 raise 1,000 units at 15 by a little over half a point. The
  // average must use the stock held before the delivery; weighing by 1,125 old units would give
  // another figure.
  EXPECT_FLOAT_EQ(f.platform->moisture_corn, (125.0f * 20 + 15.0f * 1000) / 1125);
  EXPECT_EQ(f.platform->storage_corn, 1125);
  // An empty trailer takes the offered moisture as it is.
  GrainTriggers* cart = f.Cart(CropType::none, 0);
  EXPECT_TRUE(cart->ReceiveGrain(CropType::wheat, 18.5f, 125));
  EXPECT_FLOAT_EQ(cart->IC->moisture_level, 18.5f);
}

TEST(GrainTriggersTest, ThePlatformMakesFeedOfCornAndSoybeans) {
  struct Case {
    int corn, soybeans;
    int feed, corn_left, soybeans_left;
  };
  // With both grains in stock a step takes up to 125 of each: 1,000 and 1,000 become 875 and 875
  // for 125 feed. With 100 corn and 300 soybeans the feed is 100, yet the soybeans still fall by
  // 125. One grain alone gives 250 feed and costs up to 500: 600 corn leaves 100, while 400 corn
  // or 300 soybeans are used up for the same 250.
  const Case cases[] = {{100, 300, 100, 0, 175}, {400, 0, 250, 0, 0}, {600, 0, 250, 100, 0}, {0, 300, 250, 0, 0},
                        {1000, 1000, 125, 875, 875}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.corn) + " corn, " + std::to_string(c.soybeans) + " soybeans");
    Loading f;
    f.platform->storage_corn = c.corn;
    f.platform->storage_soybeans = c.soybeans;
    GrainTriggers* out = f.Make(Kind::platform, CropType::none, 0);
    out->unloads_grain = true;
    // Ten units of feed already aboard are what ask the platform for feed. An empty trailer would
    // not be filled in this step but recorded, as the fill-back tests show.
    GrainTriggers* trailer = f.Cart(CropType::feed, 10);
    out->Give(*trailer);
    EXPECT_EQ(trailer->IC->storage, 10 + c.feed);
    EXPECT_EQ(f.platform->storage_corn, c.corn_left);
    EXPECT_EQ(f.platform->storage_soybeans, c.soybeans_left);
  }
}

// A tractor the player drives with a trailer on its hitch, and the platform's unloading volume.
struct AtThePlatform : Loading {
  VehicleController* tractor = nullptr;
  GrainTriggers* trailer = nullptr;
  GrainTriggers* out = nullptr;

  AtThePlatform() {
    // The vehicle and its hitches sit on one object, and the hitches are also linked by hand
    // because implements refer to the hitches, not to the vehicle.
    engine::SceneObject* t = engine.scene().CreateObject("Tractor");
    tractor = t->AddComponent<VehicleController>();
    tractor->hitching = t->AddComponent<VehicleHitches>();
    trailer = Cart(CropType::none, 0);
    out = Make(Kind::platform, CropType::none, 0);
    out->unloads_grain = true;
    // 300 is two full steps of 125 and a remainder of 50, so a test can follow the store through
    // its last partial step. Moisture 16 differs from the 15 used elsewhere, which shows where the
    // load came from.
    platform->storage_wheat = 300;
    platform->moisture_wheat = 16;
  }
  // Sets the implement's side of the link and nothing on the vehicle. The argument is the
  // vehicle's hitches, so vc.hitching has to be set first, as the constructor does.
  void Hitch(ImplementController& ic, VehicleController& vc) { ic.connected_vehicle = vc.hitching; }
};

// Filling an empty trailer takes three stages. Give() records the trailer and raises a flag for
// each stocked grain, Fill() puts in a first few units of the chosen grain, and further Give()
// calls then move the bulk because the trailer now has a crop.
TEST(GrainTriggersTest, AnEmptyTrailerOfTheDrivenMachineIsFilledBackFromTheStore) {
  AtThePlatform f;
  f.Hitch(*f.trailer->IC, *f.tractor);
  f.level->current_vehicle = f.tractor;
  f.platform->storage_corn = 0;  // an empty store raises no flag

  f.out->Give(*f.trailer);
  EXPECT_TRUE(f.platform->show_load_wheat);
  EXPECT_FALSE(f.platform->show_load_corn);
  EXPECT_EQ(f.platform->gt.get(), f.trailer);
  EXPECT_EQ(f.trailer->IC->storage, 0);  // recorded, not filled

  // Asked for while the trailer is still empty and recorded, so the missing corn is the one reason
  // left for the refusal.
  EXPECT_FALSE(f.platform->Fill(CropType::corn));  // nothing stored
  EXPECT_TRUE(f.platform->Fill(CropType::wheat));
  EXPECT_EQ(f.trailer->GetCropType(), CropType::wheat);
  // Five units are enough to give the trailer a crop, and from then on the normal matching by crop
  // applies.
  EXPECT_EQ(f.trailer->IC->storage, 5);
  EXPECT_EQ(f.platform->storage_wheat, 300);  // the first units come in addition
  EXPECT_FALSE(f.platform->Fill(CropType::wheat));  // no longer empty

  // From then on the unloading volume moves 125 a step until the store is empty.
  for (int expected : {130, 255, 305, 305}) {
    // 130 and 255 follow from full steps of 125, and 305 from the last 50 in the store. The
    // repeated 305 shows that an empty store adds nothing.
    f.out->Give(*f.trailer);
    EXPECT_EQ(f.trailer->IC->storage, expected);
  }
  EXPECT_EQ(f.platform->storage_wheat, 0);
  // Exactly 16 means the first five units carried the store's moisture too. Had they come in at 0,
  // the average would be 300 * 16 / 305, about 15.7.
  EXPECT_FLOAT_EQ(f.trailer->IC->moisture_level, 16);
  f.platform->FillFeed();
  EXPECT_FALSE(f.platform->show_load_feed);
}

TEST(GrainTriggersTest, ATrailerOfAnotherMachineOrBehindTheDrivenOneIsRecordedAsTheTableSays) {
  struct Case {
    const char* what;
    bool second_trailer;  // hangs behind a first implement, carrying the tractor
    bool driven;          // the tractor is the player's
    bool recorded;
  };
  // What decides is whether the tractor is the player's current vehicle; hanging directly on it or
  // behind another implement makes no difference.
  const Case cases[] = {{"on the driven tractor", false, true, true},
                        {"behind an implement of the driven tractor", true, true, true},
                        {"on a tractor nobody drives", false, false, false},
                        {"behind an implement of a tractor nobody drives", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtThePlatform f;
    if (c.second_trailer) {
      // The first implement is empty as well, so the check on `gt` below also proves that the
      // volume recorded the trailer it touched and not the one in between.
      GrainTriggers* first = f.Cart(CropType::none, 0);
      f.Hitch(*first->IC, *f.tractor);
      first->IC->connected_trailer = f.trailer->IC;
    }
    // Done in both layouts: a trailer behind another implement also points at the tractor's
    // hitches, which is how the driving machine can be found from it.
    f.Hitch(*f.trailer->IC, *f.tractor);
    if (c.driven) f.level->current_vehicle = f.tractor;
    f.out->Give(*f.trailer);
    EXPECT_EQ(f.platform->show_load_wheat, c.recorded);
    // Compared both ways: an unrecorded trailer must not be left in `gt`, where a later Fill()
    // would reach it.
    EXPECT_EQ(f.platform->gt.get() == f.trailer, c.recorded);
  }
}

TEST(GrainTriggersTest, AStoreDriesOnlyWhileItsChargeIsPaid) {
  struct Case {
    const char* what;
    float moisture;
    int units;
    double money;
    float moisture_after;
    double charged;
  };
  // One second, so that a row's numbers can be read as one step's drying and one step's charge.
  const float dt = 1;
  // A step lowers moisture by drying_speed * dt / units: 5 * 1 / 1000 = 0.005, so 20 becomes
  // 19.995. The result is held between 15 and 40, which turns 15.002 into 15 rather than 14.997
  // and 60 into 40 at once. An empty store goes straight to 15 and is still charged. The balance
  // has to exceed the charge: with exactly kDryingCost in hand nothing is dried and nothing is
  // paid.
  const Case cases[] = {
      {"dry grain is neither dried nor charged", 15, 1000, 100, 15, 0},
      {"20 % over 1,000 units", 20, 1000, 100, 19.995f, GrainPlatform::kDryingCost},
      {"the money does not reach the charge", 20, 1000, GrainPlatform::kDryingCost, 20, 0},
      {"a paid step never goes below dry", 15.002f, 1000, 100, 15, GrainPlatform::kDryingCost},
      {"very wet grain drops to the wettest kept", 60, 1000, 100, 40, GrainPlatform::kDryingCost},
      {"an empty store dries at once", 30, 0, 100, 15, GrainPlatform::kDryingCost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loading f;
    f.level->PlayerMoney = c.money;
    f.platform->drying_speed = 5;
    f.platform->storage_corn = c.units;
    f.platform->moisture_corn = c.moisture;
    f.platform->Dry(dt);
    EXPECT_NEAR(f.platform->moisture_corn, c.moisture_after, 1e-4);
    EXPECT_NEAR(f.level->PlayerMoney, c.money - c.charged, 1e-4);
  }
  // Each wet store is charged on its own.
  Loading f;
  f.level->PlayerMoney = 100;
  f.platform->storage_corn = f.platform->storage_barley = 1000;
  f.platform->moisture_corn = f.platform->moisture_barley = 20;
  // Below 15 counts as dry too, so wheat adds no third charge to the two expected for corn and
  // barley.
  f.platform->moisture_wheat = 10;
  f.platform->Dry(dt);
  EXPECT_NEAR(f.level->PlayerMoney, 100 - 2 * GrainPlatform::kDryingCost, 1e-4);
}

TEST(GrainTriggersTest, TheElevatorSellsAFeedWagonFeedOrPaysItBack) {
  for (bool room : {true, false}) {
    SCOPED_TRACE(room ? "room in the wagon" : "a full wagon");
    Loading f;
    // The pit's volume works in the other direction once it is flagged to give: the same elevator
    // that buys grain now sells feed.
    GrainTriggers* spout = f.Make(Kind::grain_pit, CropType::none, 0);
    spout->unloads_grain = true;
    GrainTriggers* wagon = f.Cart(CropType::feed, room ? 100 : 10000);
    wagon->is_feedwagon = true;
    const double money = f.level->PlayerMoney;
    spout->Give(*wagon);
    // A sale to a feed wagon moves 20 units a step, not the usual 125: 100 becomes 120.
    EXPECT_EQ(wagon->IC->storage, room ? 120 : 10000);
    if (room) {
      EXPECT_LT(f.level->PlayerMoney, money);
    } else {
      // The balance is compared after the call has finished, so it does not matter whether payment
      // is withheld or taken and returned, as long as a full wagon costs nothing.
      EXPECT_DOUBLE_EQ(f.level->PlayerMoney, money);
    }
  }
}

// A mixer wagon of 6,000 units of feed, its intake and discharge volumes on its trailer, and a
// feed mound at the dairy's bunk.
struct AtTheMixer : Loading {
  // The ration's parts are fractions of this capacity and not of the current load, so one step of
  // 125 units adds 125 / 6000, about 0.021, to a part.
  static constexpr int kCapacity = 6000;
  TrailerController* mixer = nullptr;
  GrainTriggers* intake = nullptr;
  GrainTriggers* discharge = nullptr;
  FeedLotController* feedlot = nullptr;
  GrainTriggers* mound = nullptr;

  AtTheMixer() {
    mixer = engine.scene().CreateObject("Feed_Mixer")->AddComponent<TrailerController>();
    mixer->is_mixer_wagon = true;
    mixer->max_storage = kCapacity;
    // The wagon counts as carrying feed from the start, even when empty. What goes into it changes
    // the ration's parts, never this crop.
    mixer->crop_type = static_cast<int>(CropType::feed);
    intake = Volume("LoadTop");
    discharge = Volume("LoadSpout");
    // Both volumes work on one trailer, and the flag to give goes to the discharge alone. An
    // intake that also gave would be refused every load, since two givers exchange nothing.
    for (GrainTriggers* t : {intake, discharge}) t->IC = mixer, t->is_mixer_wagon = true;
    discharge->unloads_grain = true;
    feedlot = engine.scene().CreateObject("FeedLot")->AddComponent<FeedLotController>();
    feedlot->LC = level;
    engine::SceneObject* bunk = engine.scene().CreateObject("Bunk");
    // The mound must hang under the bunk before TakeMounds() is handed the bunk's transform. The
    // loading volume made below is a separate object with the same name, and its load is expected
    // in mound 0.
    engine.scene().CreateObject("Mound1", &bunk->transform());
    dairy->bunk.TakeMounds(&bunk->transform());
    dairy->bunk.max_feed_per_mound = 10000;
    mound = Volume("Mound1");
    mound->DFC = dairy;
    mound->is_feedmound = true;
  }
  // Sets parts and load independently. Parts of 0.2, 0.3 and 0.1 match 3,600 of 6,000 units, but
  // rows may pair them with another load to reach an edge, such as the last five units.
  void Mix(const loading::MixerRation& r, int storage) {
    mixer->mixer_hay = r.hay, mixer->mixer_straw = r.straw, mixer->mixer_feed = r.feed, mixer->mixer_silage = r.silage;
    mixer->storage = storage;
  }
  loading::MixerRation Ration() const {
    // Filled by position in the order hay, straw, feed, silage. The parts are all numbers, so a
    // swapped pair would compile and compare the wrong parts.
    return {mixer->mixer_hay, mixer->mixer_straw, mixer->mixer_feed, mixer->mixer_silage};
  }
};

TEST(GrainTriggersTest, AMixerWagonTakesEachPartFromItsSourceUpToTheCapThatSourceSets) {
  enum class Source { dairy_silo, dairy_bins, feedlot_bins, feed_cart };
  struct Case {
    const char* what;
    Source source;
    loading::MixerRation before;
    int storage;
    int moved;
    float silage_after, feed_after;
  };
  const float q = 125.0f / AtTheMixer::kCapacity;
  // The source sets the cap. At the dairy silage may reach two thirds and feed one third, while
  // the feedlot's bins go on giving feed at one half. A cart names no ration and is refused even
  // by an empty mixer. The last row stays under its silage cap, so there the full load alone
  // causes the refusal.
  const Case cases[] = {
      {"silage from the dairy's silo", Source::dairy_silo, {}, 0, 125, q, 0},
      {"silage at the dairy up to two thirds", Source::dairy_silo, {.silage = 0.5f}, 3000, 125, 0.5f + q, 0},
      {"silage at two thirds is refused", Source::dairy_silo, {.silage = 2.0f / 3}, 4000, 0, 2.0f / 3, 0},
      {"feed from the dairy's bins", Source::dairy_bins, {.feed = 0.2f}, 1200, 125, 0, 0.2f + q},
      {"feed at a third is refused at the dairy", Source::dairy_bins, {.feed = 1.0f / 3}, 2000, 0, 0, 1.0f / 3},
      {"feed from the feedlot's bins beyond a third", Source::feedlot_bins, {.feed = 0.5f}, 3000, 125, 0, 0.5f + q},
      {"feed from a cart, with no ration to go by", Source::feed_cart, {}, 0, 0, 0, 0},
      {"a full mixer takes nothing", Source::dairy_silo, {.silage = 0.1f}, AtTheMixer::kCapacity, 0, 0.1f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtTheMixer f;
    f.Mix(c.before, c.storage);
    f.dairy->storage_silage = f.dairy->storage_feedbins = f.feedlot->storage_feedbins = 1000;
    GrainTriggers* from = nullptr;
    // Points at the one counter this source should lose from, so a single check serves all four
    // sources.
    int* store = nullptr;
    switch (c.source) {
      case Source::dairy_silo:
        // The dairy has several stores behind one controller; is_silo or is_feedbin on the volume
        // selects which of them is drawn on.
        from = f.Volume(), from->DFC = f.dairy, from->is_silo = true, store = &f.dairy->storage_silage;
        break;
      case Source::dairy_bins:
        from = f.Volume(), from->DFC = f.dairy, from->is_feedbin = true, store = &f.dairy->storage_feedbins;
        break;
      case Source::feedlot_bins:
        from = f.Volume(), from->FLC = f.feedlot, from->is_feedbin = true, store = &f.feedlot->storage_feedbins;
        break;
      case Source::feed_cart: from = f.Cart(CropType::feed, 1000), store = &from->IC->storage; break;
    }
    from->unloads_grain = true;

    from->Give(*f.intake);

    EXPECT_EQ(*store, 1000 - c.moved);
    EXPECT_EQ(f.mixer->storage, c.storage + c.moved);
    EXPECT_NEAR(f.mixer->mixer_silage, c.silage_after, 1e-6);
    EXPECT_NEAR(f.mixer->mixer_feed, c.feed_after, 1e-6);
    EXPECT_EQ(f.mixer->mixer_hay, c.before.hay);
    // Silage is taken without relabelling the wagon, which lets the next part be loaded whatever
    // its crop.
    EXPECT_EQ(f.mixer->crop_type, static_cast<int>(CropType::feed));
  }
}

TEST(GrainTriggersTest, ABaleInTheMixerFillsItsPartToAThirdAndIsUsedUp) {
  for (bool straw : {false, true}) {
    SCOPED_TRACE(straw ? "straw" : "hay");
    AtTheMixer f;
    GrainTriggers* bale = f.Volume("BaleVolume");
    bale->unloads_grain = true;
    bale->is_haybale = !straw;
    bale->is_strawbale = straw;
    // This bale has no parent, so its own transform is what the level lists. Both lists must be
    // empty at the end, which proves the used bale was taken off.
    engine::Ref<engine::Transform> listed(&bale->transform());
    (straw ? f.level->RoundBalesStraw : f.level->RoundBalesHay).emplace_back(listed);
    bale->Give(*f.intake);
    bale->Give(*f.intake);  // a second step before its destruction goes through
    // One third after two calls, so the second call added nothing. The rules test expects the same
    // third at a capacity of 3,000, so a bale brings its part to a third at either size.
    EXPECT_NEAR(straw ? f.mixer->mixer_straw : f.mixer->mixer_hay, 1.0f / 3, 1e-6);
    EXPECT_EQ(straw ? f.mixer->mixer_hay : f.mixer->mixer_straw, 0);
    EXPECT_EQ(f.mixer->storage, loading::kBaleUnits);
    EXPECT_TRUE(f.level->RoundBalesHay.empty());
    EXPECT_TRUE(f.level->RoundBalesStraw.empty());
  }
}

TEST(GrainTriggersTest, AStartedMixerPutsItsRationOnAMound) {
  enum class Onto { dairy_mound, wheat_cart };
  struct Case {
    const char* what;
    loading::MixerRation mix;
    bool started;
    int storage;
    Onto onto;
    int moved;
  };
  // Sums to 0.6, which at 6,000 capacity is the 3,600 units most rows load. Straw is left at zero
  // to show that an absent part neither adds to the step nor goes negative.
  const loading::MixerRation ration{.hay = 0.2f, .straw = 0, .feed = 0.3f, .silage = 0.1f};
  // Hay and feed add 3 units each and silage 6, so a step is 12. With 5 units left the step
  // shrinks to 5. With no part above zero there is nothing to offer, even from a wagon holding 100
  // units.
  const Case cases[] = {
      {"3 each of hay and feed and 6 of silage", ration, true, 3600, Onto::dairy_mound, 12},
      {"a mixer not started gives nothing", ration, false, 3600, Onto::dairy_mound, 0},
      {"an empty mix offers nothing", {}, true, 100, Onto::dairy_mound, 0},
      {"the last units of the load", ration, true, 5, Onto::dairy_mound, 5},
      {"a cart of another crop refuses", ration, true, 3600, Onto::wheat_cart, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtTheMixer f;
    f.Mix(c.mix, c.storage);
    // Separate from the flag to give, which the discharge always has: a stopped mixer must keep
    // its load although its volume touches the mound.
    f.mixer->is_active = c.started;
    GrainTriggers* to = c.onto == Onto::dairy_mound ? f.mound : f.Cart(CropType::wheat, 100);

    f.discharge->Give(*to);

    EXPECT_EQ(f.mixer->storage, c.storage - c.moved);
    if (c.onto == Onto::dairy_mound) {
      EXPECT_FLOAT_EQ(f.dairy->bunk.feed_mounds_storage[0], static_cast<float>(c.moved));
    } else {
      EXPECT_EQ(to->IC->storage, 100);
    }
    // Each part in the mix falls by its share of a step only when the offer was taken.
    loading::MixerRation after = c.mix;
    // The expected ration comes from the same rule the discharge should apply. It takes no amount,
    // so a full step is drained from each part even when just the last five units moved.
    if (c.moved > 0) loading::DrainMixer(after, AtTheMixer::kCapacity);
    const loading::MixerRation now = f.Ration();
    EXPECT_FLOAT_EQ(now.hay, after.hay);
    EXPECT_FLOAT_EQ(now.straw, after.straw);
    EXPECT_FLOAT_EQ(now.feed, after.feed);
    EXPECT_FLOAT_EQ(now.silage, after.silage);
    EXPECT_EQ(f.discharge->PS_timer > 0, c.moved > 0);
  }
}

// A feed wagon at the origin facing +z with 1,000 feed, its auger 4 m long on its right, and a
// hog barn's feed bin whose top is 1.2 m from the auger's outlet at rest.
struct AtTheFeedBin : Loading {
  ImplementController* wagon = nullptr;
  AugerLineup* auger = nullptr;
  GrainTriggers* spout = nullptr;
  GrainTriggers* bin = nullptr;

  AtTheFeedBin() {
    engine::SceneObject* o = engine.scene().CreateObject("Feed_Wagon");
    wagon = o->AddComponent<ImplementController>();
    wagon->crop_type = static_cast<int>(CropType::feed);
    wagon->storage = 1000;
    wagon->max_storage = 8000;
    engine::SceneObject* base = engine.scene().CreateObject("AugerBase", &o->transform());
    // The outlet rests at (1, 2, 4): this offset plus the tube's length of 4 along z.
    base->transform().SetLocalPosition({1, 2, 0});
    engine::SceneObject* tube = engine.scene().CreateObject("AugerTube", &base->transform());
    engine::SceneObject* end = engine.scene().CreateObject("AugerEnd", &tube->transform());
    end->transform().SetLocalPosition({0, 0, 4});
    auger = o->AddComponent<AugerLineup>();
    auger->auger_base = base->transform();
    auger->auger_tube = tube->transform();
    auger->auger_end = end->transform();
    spout = Volume("LoadSpout");
    spout->IC = wagon;
    spout->AL = auger;
    // The feed wagon flag together with the auger makes unloading wait for the outlet; a cart
    // without them gives on its first contact.
    spout->is_feedwagon = spout->unloads_grain = true;
    bin = Make(Kind::hog_bin, CropType::none, 0);
    // This flag makes the volume a target for the auger. The other volume made in the test leads
    // to the same barn without it and gets nothing.
    bin->is_feedbin = true;
    engine::SceneObject* top = engine.scene().CreateObject("BinTop");
    // Seen from the auger's base the bin top is sqrt(1.2² + 4²), about 4.18 m away, and the auger
    // is 4 m long. After swinging about 17 degrees the outlet still ends some 0.18 m short, so
    // unloading has to accept a small distance rather than exact contact.
    top->transform().SetPosition({2.2f, 2.0f, 4.0f});
    bin->bin_top = top->transform();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
};

TEST(GrainTriggersTest, AFeedWagonUnloadsIntoABinOnlyOnceItsAugerHasReachedIt) {
  AtTheFeedBin f;
  // A volume that is not a bin: the auger does not aim at it and nothing moves.
  GrainTriggers* feeder = f.Make(Kind::hog_bin, CropType::none, 0);
  f.spout->Give(*feeder);
  EXPECT_FALSE(f.auger->bin_top);
  EXPECT_EQ(f.wagon->storage, 1000);

  // The first contact gives the auger its target and no more. The distance has not been measured
  // against that target yet, so nothing may move in this call.
  f.spout->Give(*f.bin);
  EXPECT_EQ(f.auger->bin_top.get(), f.bin->bin_top.get()) << "the auger aims at the bin's top";
  EXPECT_EQ(f.wagon->storage, 1000) << "not before the outlet has reached it";
  // One frame of 0.02 s lets the auger measure its distance, but is far too short for the swing.
  f.Frames(1);
  f.spout->Give(*f.bin);
  EXPECT_GT(f.auger->distance, AugerLineup::kUnloadDistance);
  EXPECT_EQ(f.wagon->storage, 1000);

  f.Frames(150);  // the auger swings over the bin
  // Stops the test here if the auger never arrived, because the transfer checked next would then
  // fail for an unrelated reason.
  ASSERT_LE(f.auger->distance, AugerLineup::kUnloadDistance);
  f.spout->Give(*f.bin);
  EXPECT_EQ(f.wagon->storage, 1000 - loading::kGrainQuantum);
  EXPECT_DOUBLE_EQ(f.hogs->feed_level_barn[0], loading::kGrainQuantum);
  EXPECT_GT(f.spout->PS_timer, 0);
}

TEST(GrainTriggersTest, TheSiloFillerBlowsOnlySilageIntoTheSiloWhileItIsDriven) {
  struct Case {
    const char* what;
    CropType crop;
    bool requires_pto, hitched;
    int silo_before;
    int moved;
  };
  const int full = 100000;
  // The filler passes its load on, so both the crop and the room are judged for the silo: anything
  // but silage is refused. As with carts, room is checked before the step, and a silo at 99,999 of
  // 100,000 ends at 100,124.
  const Case cases[] = {
      {"silage while hitched", CropType::silage, true, true, 0, 125},
      {"silage while it stands unhitched", CropType::silage, true, false, 0, 0},
      {"a filler that needs no tractor", CropType::silage, false, false, 0, 125},
      {"corn is refused", CropType::corn, true, true, 0, 0},
      {"a full silo refuses", CropType::silage, true, true, full, 0},
      {"a silo just below full takes a whole step", CropType::silage, true, true, full - 1, 125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loading f;
    f.dairy->max_storage_silo = full;
    f.dairy->storage_silage = c.silo_before;
    GrainTriggers* cart = f.Cart(c.crop, 1000);
    cart->unloads_grain = true;
    // An implement with no capacity of its own. Judged as an ordinary cart it would count as full;
    // the dairy set on the next line is what sends the silage on to the silo.
    GrainTriggers* filler = f.Cart(CropType::none, 0, 0);
    filler->DFC = f.dairy;
    filler->requires_pto = c.requires_pto;
    // Matters when the filler requires a tractor; the row without that need is left unhitched and
    // still works.
    filler->IC->is_connected = c.hitched;

    cart->Give(*filler);

    EXPECT_EQ(cart->IC->storage, 1000 - c.moved);
    EXPECT_EQ(f.dairy->storage_silage, c.silo_before + c.moved);
    EXPECT_EQ(filler->IC->storage, 0);
  }
}

// A bale or log resting in a drop-off volume, stepped by the physics.
struct AtADropOff : Loading {
  LivestockYardController* yard = nullptr;
  GrainTriggers* drop_off = nullptr;

  AtADropOff() {
    yard = engine.scene().CreateObject("Yard")->AddComponent<LivestockYardController>();
    yard->LC = level;
    yard->bale_price = 40;
    // A hay bale therefore sells for 40 * 1.25 = 50, and a straw bale for half of that, 25.
    yard->bale_multiplier[0] = 1.25f;
    level->LYC = yard;
    drop_off = Volume("DropOff");
    drop_off->transform().SetPosition({0, 0, 0});
    auto* box = drop_off->object().AddComponent<engine::BoxCollider>();
    // The box reaches 3 m to each side and 1.5 m up and down, so a 1.2 m piece centred 0.5 m above
    // the origin lies wholly inside and stays in contact on every step.
    box->SetSize({6, 3, 6});
    box->SetTrigger(true);
  }
  // A body resting at the drop-off, held still, with its loading volume on a child object.
  GrainTriggers* Piece(const std::string& volume_name) {
    engine::SceneObject* root = engine.scene().CreateObject("Piece");
    root->transform().SetPosition({0, 0.5f, 0});
    auto* rb = root->AddComponent<engine::RigidBody>();
    // Kinematic, so gravity cannot carry the piece out of the drop-off while the test steps.
    rb->SetKinematic(true);
    // The volume is a child and the body is its root. Lists and destruction concern the root, so
    // code that acted on the volume's own transform would miss the bale.
    engine::SceneObject* v = engine.scene().CreateObject(volume_name, &root->transform());
    auto* box = v->AddComponent<engine::BoxCollider>();
    box->SetSize({1.2f, 1.2f, 1.2f});
    box->SetTrigger(true);
    GrainTriggers* t = v->AddComponent<GrainTriggers>();
    // Pieces give by default; a test that needs a passive volume must clear this.
    t->unloads_grain = true;
    return t;
  }
  void Steps(int frames) {
    // Several contacts fall within one frame, possibly before a requested destruction has gone
    // through. That is what makes the checks for a single payment or feeding meaningful.
    for (int i = 0; i < frames; ++i) engine.Step(0.1f);  // five physics steps a frame
  }
};

TEST(GrainTriggersTest, ABaleSoldAtTheDropOffIsPaidOnceAndOnlyWhenListed) {
  struct Case {
    const char* what;
    bool straw;
    bool listed;
    double paid;
  };
  // Payment depends on being found on the level's list, but the bale is removed either way: the
  // unlisted one earns 0 and is still destroyed.
  const Case cases[] = {{"a listed hay bale", false, true, 40 * 1.25},
                        {"a listed straw bale earns half", true, true, 40 * 1.25 / 2},
                        {"a bale on no list", false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtADropOff f;
    f.drop_off->is_hay_sale = true;
    GrainTriggers* bale = f.Piece("BaleVolume");
    bale->is_haybale = !c.straw;
    bale->is_strawbale = c.straw;
    engine::Transform* root = &bale->object().root().transform();
    auto& list = c.straw ? f.level->RoundBalesStraw : f.level->RoundBalesHay;
    if (c.listed) list.emplace_back(root);
    const double money = f.level->PlayerMoney;
    // A tracking reference, not a plain pointer: it turns false once the object is gone, so it can
    // be tested after the destruction.
    engine::Ref<engine::Transform> watch(root);
    f.Steps(3);
    EXPECT_DOUBLE_EQ(f.level->PlayerMoney, money + c.paid);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(watch);  // destroyed
  }
}

TEST(GrainTriggersTest, ABaleFeedsAFeederOnceAndAStrawBaleIsRefused) {
  for (bool straw : {false, true}) {
    SCOPED_TRACE(straw ? "straw" : "hay");
    AtADropOff f;
    f.drop_off->BC = f.pastures;
    // Feeder 1, not 0, so that a volume ignoring its barn number would leave the checked level at
    // zero and fail.
    f.drop_off->barn_number = 1;
    GrainTriggers* bale = f.Piece("BaleVolume");
    bale->is_haybale = !straw;
    bale->is_strawbale = straw;
    engine::Ref<engine::Transform> watch(&bale->object().root().transform());
    // The straw bale goes on the hay list as well, so its refusal has to come from its own flags
    // and not from being unlisted.
    f.level->SquareBalesHay.emplace_back(watch);
    f.Steps(3);
    // Exactly one bale's units, although the contact lasts for many physics steps.
    EXPECT_FLOAT_EQ(f.pastures->feed_level_feeder[1], straw ? 0 : loading::kBaleUnits);
    EXPECT_EQ(static_cast<bool>(watch), straw);  // a refused bale stays
  }
}

TEST(GrainTriggersTest, ALogAtTheSawmillIsPaidByItsSizeOnlyWhenListedAndAlwaysDestroyed) {
  struct Case {
    const char* name;
    bool listed;
    double paid;
  };
  // The name of the volume's object sets the price: 500, 750 or 1,000. A name that is none of the
  // three sizes earns nothing even when listed, and the log still disappears.
  const Case cases[] = {{"Small", true, 500}, {"Medium", true, 750}, {"Large", true, 1000}, {"Large", false, 0},
                        {"Stump", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.listed ? " listed" : " on no list"));
    AtADropOff f;
    f.drop_off->is_sawmill = true;
    GrainTriggers* log = f.Piece(c.name);
    log->is_log = true;
    engine::Ref<engine::Transform> watch(&log->object().root().transform());
    // Put on all three lists at once, so being listed is settled for every size and the price can
    // differ by name alone.
    if (c.listed) f.level->LargeLogs.emplace_back(watch), f.level->SmallLogs.emplace_back(watch),
        f.level->MediumLogs.emplace_back(watch);
    const double money = f.level->PlayerMoney;
    f.Steps(3);
    EXPECT_DOUBLE_EQ(f.level->PlayerMoney, money + c.paid);
    EXPECT_FALSE(watch);
  }
}

TEST(GrainTriggersTest, TheCombinesAugerStaysOutThreeSecondsAfterTheLastContact) {
  AtADropOff f;
  GrainTriggers* detect = f.Piece("DetectTrailer");
  // Undoes the default from Piece(): this volume detects a trailer and does not unload into it.
  detect->unloads_grain = false;
  detect->is_combine_detect_trailer_trigger = true;
  // The vehicle sits on the root while the volume is on the child, so the request for the auger
  // has to travel through VC.
  auto* vc = detect->object().root().AddComponent<VehicleController>();
  detect->VC = vc;
  f.Steps(2);
  EXPECT_TRUE(vc->auger_out);
  // Ends the contact without moving anything. The drop-off has no owner in this test, so touching
  // a plain volume is enough to call the auger out.
  f.drop_off->object().SetActive(false);  // the trailer drives off
  // 28 frames of 0.1 s are 2.8 s without contact, just inside the three seconds; the two frames
  // after the next check complete them.
  f.Steps(28);
  EXPECT_TRUE(vc->auger_out);
  f.Steps(2);
  EXPECT_FALSE(vc->auger_out);
}

TEST(LoadingRulesTest, AMixerWagonTakesEachPartUpToItsCapByTheRation) {
  using loading::MixerRation;
  struct Case {
    const char* what;
    MixerRation before;
    CropType crop;
    const char* instruction;
    bool taken;
    float part_after;  // of the part the crop feeds
  };
  // Half the capacity used in the wagon tests, so one step weighs twice as much: 125 / 3000, about
  // 0.042.
  const int cap = 3000;
  // The instruction chooses the caps. "dairy" lets silage reach two thirds and stops feed at one
  // third; "feedlot" does the reverse. Hay needs no instruction, silage without one is refused,
  // and corn is no part of a ration. A part exactly at its cap is refused and keeps its value.
  const Case cases[] = {
      {"a bale of hay fills the hay part to its third", {}, CropType::hay, "", true, 1.0f / 3},
      {"hay at its third", {.hay = 1.0f / 3}, CropType::hay, "", false, 1.0f / 3},
      {"straw", {}, CropType::straw_mound, "dairy", true, 125.0f / cap},
      {"silage at the dairy up to two thirds", {.silage = 0.5f}, CropType::silage, "dairy", true, 0.5f + 125.0f / cap},
      {"silage at the feedlot stops at a third", {.silage = 1.0f / 3}, CropType::silage, "feedlot", false, 1.0f / 3},
      {"silage with no instruction", {}, CropType::silage, "", false, 0},
      {"feed at the feedlot up to two thirds", {.feed = 0.6f}, CropType::feed, "feedlot", true, 0.6f + 125.0f / cap},
      {"feed at its two thirds at the feedlot", {.feed = 2.0f / 3}, CropType::feed, "feedlot", false, 2.0f / 3},
      {"feed at the dairy stops at a third", {.feed = 1.0f / 3}, CropType::feed, "dairy", false, 1.0f / 3},
      {"corn", {}, CropType::corn, "dairy", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixerRation r = c.before;
    const int amount = c.crop == CropType::hay ? loading::kBaleUnits : loading::kGrainQuantum;
    EXPECT_EQ(loading::MixerTake(r, c.crop, amount, cap, c.instruction), c.taken);
    // Corn feeds no part, so its row adds up all four, which must stay at 0: a refused crop may
    // not leak into any of them.
    const float part = c.crop == CropType::hay ? r.hay
                       : c.crop == CropType::straw_mound ? r.straw
                       : c.crop == CropType::silage      ? r.silage
                       : c.crop == CropType::feed        ? r.feed
                                                         : r.hay + r.straw + r.silage + r.feed;
    EXPECT_NEAR(part, c.part_after, 1e-6);
  }
}

TEST(LoadingRulesTest, AMixerWagonOffersByItsMixAndWritesItsRation) {
  // Quarters, halves and eighths are exact in binary, so the three decimals of the text involve no
  // rounding. The text lists hay, straw, feed and silage in that order.
  loading::MixerRation r{.hay = 0.25f, .straw = 0, .feed = 0.5f, .silage = 0.125f};
  EXPECT_EQ(loading::RationText(r), "0.250:0.000:0.500:0.125");
  // Straw is zero and adds nothing; hay and feed bring 3 each and silage 6. Read before draining,
  // since DrainMixer() changes the ration in place.
  EXPECT_EQ(loading::MixerQuantum(r), 3 + 3 + 6);
  // Each part falls by its units over the capacity: hay by 3 / 1200 to 0.2475 and silage by 6 /
  // 1200 to 0.12. The absent straw must stay at 0 instead of going below it.
  loading::DrainMixer(r, 1200);
  EXPECT_FLOAT_EQ(r.hay, 0.25f - 3.0f / 1200);
  EXPECT_FLOAT_EQ(r.straw, 0);
  EXPECT_FLOAT_EQ(r.silage, 0.125f - 6.0f / 1200);
  EXPECT_EQ(loading::MixerQuantum({}), 0);  // an empty mix offers nothing
}

}  // namespace
}  // namespace game::test
