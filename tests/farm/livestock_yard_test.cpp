// The livestock market yard: its stock, the animal price table with the floor, sales' quantity
// multipliers, the bale lot search and the bale purchase through the network layer.
#include <gtest/gtest.h>

#include <memory>

#include "farm/livestock_yard_controller.h"
#include "level/level_fixture.h"
#include "platform/core/log.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"

namespace game::test {
namespace {

using Type = Animal::AnimalType;
using Sex = Animal::AnimalSex;

// The yard is a scene object, so its view id is set by hand in the Build block; a bought bale gets
// its id from the network layer instead.
constexpr engine::ViewId kYardView = 7;

// A level with the yard and its lot of 15 places on flat ground from (100, 20, 50) toward -x; with
// `networked`, an offline network layer in its room and a bale template with a solid box.
struct Yard : LevelFixture {
  // Null when the rig is built without networking; otherwise a borrowed pointer, as AddSubsystem
  // takes over the unique_ptr.
  engine::NetworkScene* net = nullptr;
  LivestockYardController* yard = nullptr;

  // The order matters: offline mode and one step to connect come before CreateRoom, the bale
  // templates are registered before the yard is built, and the last step enters the room once yard
  // and ground exist. Tests of prices, stock or the lot search pass false and run without a
  // network layer.
  explicit Yard(bool networked = true) {
    // A fixed seed makes whatever is drawn from the engine's generator repeat from run to run.
    engine.random().Seed(23);
    if (networked) {
      net = engine.AddSubsystem(std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>()));
      net->client().SetOfflineMode(true);
      Step();  // connected
      net->client().CreateRoom("Offline");
      // One template for each type number from 0 up, registered under the name the controller
      // itself gives for that type, so the two cannot drift apart.
      for (int type = 0; type < LivestockYardController::kBaleTypes; ++type)
        engine.templates().Register(std::string(LivestockYardController::BaleTemplate(type)), [](engine::Scene& s) {
          engine::SceneObject* o = s.CreateObject("Bale");
          o->AddComponent<engine::NetworkView>();
          // Solid, so that a bought bale occupies its place; the purchase test counts on the lot
          // search passing over the first place afterwards.
          o->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
          return o;
        });
    }
    engine.scene().Build([&](engine::Scene& scene) {  // Awake after the scene values are set
      engine::SceneObject* o = scene.CreateObject("LivestockYard");
      auto* view = o->AddComponent<engine::NetworkView>();
      view->scene_view_id = kYardView;
      yard = o->AddComponent<LivestockYardController>();
      yard->LC = level;
      yard->PV = view;
      yard->bale_lot_first = {100, 20, 50};
    });
    // Centre 19.5 and height 1 put the top at 20, half a metre under the search boxes, which start
    // at 20.5. It spans x 30 to 130 and z 30 to 70, so it lies under the whole lot.
    Box({80, 19.5f, 50}, {100, 1, 40});  // the ground: its top lies below every tested box
    level->PlayerMoney = 10000;
    Step();  // into the room
  }
  // A solid box without a body, centred on `at`, with `size` as its full extent: 1 m at z 56
  // covers 55.5 to 56.5. The lot search meets it at once, with no step in between.
  engine::SceneObject* Box(engine::Vector3 at, engine::Vector3 size) {
    engine::SceneObject* o = engine.scene().CreateObject("Box");
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
  }
  // Prices at h = 1, p = 1, q = 1.
  void FlatMarket() {
    // The entries are const, yet assigning through them changes the yard's own fields, because
    // their members refer to those fields. Only today's multiplier, index 0, is set; older days
    // keep their values.
    for (const MarketSeries& s : yard->Commodities()) {
      s.multiplier[0] = 1;
      s.base_price = 1;
      s.qty_multiplier = 1;
    }
  }
};

// Fields not passed keep Animal's defaults, so the animal is neither pregnant nor with a calf
// until a test sets that.
Animal Make(Type type, Sex sex, float production, float health = 100) {
  Animal a;
  a.animal_type = type;
  a.animal_sex = sex;
  a.production = production;
  a.health = health;
  return a;
}

TEST(LivestockYardTest, TheStockIsTheEightAnimalsWithDistinctIds) {
  Yard y(false);
  const auto& stock = y.yard->lyc_animals;
  ASSERT_EQ(stock.size(), 8u);
  const struct {
    Type type;
    Sex sex;
    float production, age;
  } want[] = {{Type::pig, Sex::cow, 125, 9000},
              {Type::dairy_cow, Sex::cow, 50, 57600},
              {Type::beef_cow_angus, Sex::heifer, 550, 57600},
              {Type::beef_cow_angus, Sex::steer, 550, 57600},
              {Type::beef_cow_angus, Sex::bull, 1000, 120600},
              {Type::beef_cow_hereford, Sex::heifer, 550, 57600},
              {Type::beef_cow_hereford, Sex::steer, 550, 57600},
              {Type::beef_cow_hereford, Sex::bull, 1000, 120600}};
  for (std::size_t i = 0; i < stock.size(); ++i) {
    EXPECT_EQ(stock[i].animal_type, want[i].type) << i;
    EXPECT_EQ(stock[i].animal_sex, want[i].sex) << i;
    EXPECT_EQ(stock[i].production, want[i].production) << i;
    EXPECT_EQ(stock[i].age, want[i].age) << i;
    EXPECT_EQ(stock[i].health, 100);
    EXPECT_EQ(stock[i].hunger, 0);
    EXPECT_EQ(stock[i].animal_id.size(), 4u);
    // Each id is compared with those before it, which covers every pair once.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(stock[i].animal_id, stock[j].animal_id);
  }
  // Seeded at 1, which the first frame's flip (day at 8:00) moved back one place.
  for (const MarketSeries& s : y.yard->Commodities()) EXPECT_EQ(s.multiplier[1], 1) << s.name;
}

// At a flat market the buy price of beef and pigs is a quarter of the weight, and health or
// pregnancy does not change it. The sell price adds the weight above a base to a quarter of that
// base, then scales by health: a 1000 steer over base 700 gives 300 + 175 = 475, and 237.5 at
// health 50. The base is 1000 for a bull and 125 for a pig. A dairy cow is a flat 1400, scaled by
// health only when sold.
TEST(LivestockYardTest, AnimalPricesToBuyAndToSell) {
  struct Case {
    const char* what;
    Animal animal;
    float buy, sell;
  };
  Animal pregnant = Make(Type::beef_cow_angus, Sex::cow, 700);
  pregnant.pregnancy = 16200;
  Animal with_calf = Make(Type::beef_cow_hereford, Sex::cow, 700);
  // The calf counts through child_id; the age alone adds nothing, as the third of these animals
  // shows.
  with_calf.child_id = "0A1B";
  with_calf.child_age = 36000;
  Animal calf_age_without_calf = Make(Type::beef_cow_hereford, Sex::cow, 700);
  calf_age_without_calf.child_age = 36000;
  const Case cases[] = {
      {"550 heifer", Make(Type::beef_cow_angus, Sex::heifer, 550), 137.5f, 25},
      {"1000 steer", Make(Type::beef_cow_hereford, Sex::steer, 1000), 250, 475},
      {"1000 bull", Make(Type::beef_cow_angus, Sex::bull, 1000), 250, 250},
      {"1000 steer at half health", Make(Type::beef_cow_angus, Sex::steer, 1000, 50), 250, 237.5f},
      {"125 pig", Make(Type::pig, Sex::cow, 125), 31.25f, 31.25f},
      {"225 pig", Make(Type::pig, Sex::cow, 225), 56.25f, 131.25f},
      {"dairy cow", Make(Type::dairy_cow, Sex::cow, 80), 1400, 1400},
      {"dairy cow at 30 health", Make(Type::dairy_cow, Sex::cow, 80, 30), 1400, 420},
      {"horse", Make(Type::horse, Sex::bull, 900), 0, 0},
      {"pregnant cow", pregnant, 175, 175 + 1.25f},
      {"cow with a calf", with_calf, 175, 175 + 3},
      {"calf age but no calf", calf_age_without_calf, 175, 175},
      // Light animals: the first term outweighs the flat share, and the floor holds.
      {"300 steer", Make(Type::beef_cow_angus, Sex::steer, 300), 75, 0},
      {"20 pig", Make(Type::pig, Sex::cow, 20), 5, 0},
      {"600 bull", Make(Type::beef_cow_angus, Sex::bull, 600), 150, 0},
  };
  for (const Case& c : cases) {
    // A new yard for each row, so no row depends on the market another one left.
    Yard y(false);
    y.FlatMarket();
    EXPECT_FLOAT_EQ(y.yard->GetAnimalPrice(c.animal, true), c.buy) << c.what;
    EXPECT_FLOAT_EQ(y.yard->GetAnimalPrice(c.animal, false), c.sell) << c.what;
  }
}

TEST(LivestockYardTest, PricesFollowTheirOwnMarkets) {
  Yard y(false);
  y.FlatMarket();
  // Buying gives 1000 * 1.2 * 2 * 0.25 = 600. In the sale the quantity multiplier touches only the
  // 300 above the base: 727.2 + 420 = 1147.2.
  y.yard->beef_multiplier[0] = 1.2f;
  y.yard->beef_price = 2;
  y.yard->beef_qty_multiplier = 1.01f;
  y.yard->pig_multiplier[0] = 0.8f;
  const Animal steer = Make(Type::beef_cow_angus, Sex::steer, 1000);
  EXPECT_FLOAT_EQ(y.yard->GetAnimalPrice(steer, true), 1000 * 1.2f * 2 * 0.25f) << "no quantity multiplier";
  EXPECT_FLOAT_EQ(y.yard->GetAnimalPrice(steer, false), 300 * 1.2f * 2 * 1.01f + 1.2f * 700 * 2 * 0.25f);
  const Animal pig = Make(Type::pig, Sex::cow, 125);
  // At 125 a pig has no weight above its base, so there is nothing for the multiplier to act on
  // and the price stays 0.8 * 31.25 = 25.
  y.yard->pig_qty_multiplier = 1.015f;
  EXPECT_FLOAT_EQ(y.yard->GetAnimalPrice(pig, false), 0.8f * 125 * 0.25f) << "a 125 pig ignores q";
}

TEST(LivestockYardTest, SalesPayAndLowerTheirQuantityMultiplierToItsFloor) {
  Yard y(false);
  y.FlatMarket();
  const Animal steer = Make(Type::beef_cow_angus, Sex::steer, 1000);
  EXPECT_FLOAT_EQ(y.yard->SellAnimal(steer), 475);
  EXPECT_DOUBLE_EQ(y.level->PlayerMoney, 10475);
  EXPECT_FLOAT_EQ(y.yard->beef_qty_multiplier, 0.995f);
  EXPECT_FLOAT_EQ(y.yard->pig_qty_multiplier, 1);
  // One sale took the multiplier to 0.995 and the second brings it to the floor, so the third has
  // to be held there.
  y.yard->SellAnimal(steer);
  y.yard->SellAnimal(steer);
  EXPECT_FLOAT_EQ(y.yard->beef_qty_multiplier, 0.99f) << "never below 0.99";

  y.yard->SellAnimal(Make(Type::pig, Sex::cow, 200));
  EXPECT_FLOAT_EQ(y.yard->pig_qty_multiplier, 0.995f);
  // Dairy cows and horses belong to neither quantity multiplier, so selling them leaves both as
  // they were.
  for (const Type other : {Type::dairy_cow, Type::horse}) y.yard->SellAnimal(Make(other, Sex::cow, 50));
  EXPECT_FLOAT_EQ(y.yard->pig_qty_multiplier, 0.995f);
  EXPECT_FLOAT_EQ(y.yard->beef_qty_multiplier, 0.99f);

  const double money = y.level->PlayerMoney;
  // The sum is -500 + 175 = -325 before the floor turns it into 0; without the floor the sale
  // would take money from the player.
  EXPECT_EQ(y.yard->SellAnimal(Make(Type::beef_cow_angus, Sex::steer, 200)), 0);
  EXPECT_DOUBLE_EQ(y.level->PlayerMoney, money) << "a light animal's sale costs nothing";
}

TEST(LivestockYardTest, BuyingChargesTheBuyPriceOnlyWhenTheMoneyIsMore) {
  Yard y(false);
  y.FlatMarket();
  const Animal dairy = Make(Type::dairy_cow, Sex::cow, 50);
  // Exactly the price: the test is strictly greater, so 1400 does not buy a 1400 animal.
  y.level->PlayerMoney = 1400;
  EXPECT_FALSE(y.yard->BuyAnimal(dairy)) << "the whole money is refused";
  y.level->PlayerMoney = 1500;
  EXPECT_TRUE(y.yard->BuyAnimal(dairy));
  EXPECT_DOUBLE_EQ(y.level->PlayerMoney, 100);
  EXPECT_FLOAT_EQ(y.yard->beef_qty_multiplier, 1) << "buying changes no multiplier";
  EXPECT_TRUE(y.yard->BuyAnimal(Make(Type::horse, Sex::bull, 900))) << "a horse is free while money is above 0";
}

TEST(LivestockYardTest, TheLotSearchTakesTheFirstFreePlace) {
  Yard y(false);
  EXPECT_EQ(y.yard->FindLotSpace(), engine::Vector3(100, 20, 50)) << "the ground does not take a place";
  // A bale just inside the first box (x 97..103, y 20.5..22.5, z 45..55): the next place's box
  // reaches 95..101 and still meets it, so the third is the first free one.
  y.Box({100.5f, 21, 54.5f}, {0.5f, 0.5f, 0.5f});
  // The small box spans x 100.25 to 100.75. The third place's box is 93 to 99 and clears it, since
  // places lie 2 m apart and each box is 6 m wide.
  EXPECT_EQ(y.yard->FindLotSpace(), engine::Vector3(96, 20, 50));
  y.Box({90, 23.4f, 50}, {1, 1, 1});  // above the box (top 22.5): blocks nothing
  y.Box({90, 21, 56}, {1, 1, 1});     // beside it (z 55.5..56.5): blocks nothing
  EXPECT_EQ(y.yard->FindLotSpace(), engine::Vector3(96, 20, 50));
  y.Box({85, 21, 50}, {30, 1, 1});  // across every place from 70 to 100
  // Zero is the answer for a full lot, not a place; a caller has to check for it before putting
  // anything down.
  EXPECT_EQ(y.yard->FindLotSpace(), engine::Vector3::Zero());
}

// The type number is also the index of the list the bales go to, in the order of `lists` below.
// The cost is for all four bales together, and last_offset is where the fourth lies relative to
// the place found.
TEST(LivestockYardTest, FourBalesAreBoughtOntoTheLotAndListedOnce) {
  const struct {
    int type;
    float cost;  // at h = 1, p = 1
    engine::Vector3 last_offset;
  } cases[] = {{0, 6, {0, 0.6f, 1.3f}}, {1, 3, {0, 1, 0}}, {2, 6, {0, 0.6f, 1.3f}}, {3, 3, {0, 1, 0}}};
  for (const auto& c : cases) {
    Yard y;
    y.FlatMarket();
    ASSERT_TRUE(y.yard->PurchaseHay(c.type)) << c.type;
    EXPECT_DOUBLE_EQ(y.level->PlayerMoney, 10000 - c.cost) << c.type;
    // One step down for the whole purchase, not one for each bale.
    EXPECT_FLOAT_EQ(y.yard->bale_qty_multiplier, 0.995f);
    const std::vector<engine::Ref<engine::Transform>>* lists[] = {&y.level->RoundBalesHay, &y.level->SquareBalesHay,
                                                                  &y.level->RoundBalesStraw, &y.level->SquareBalesStraw};
    for (int l = 0; l < 4; ++l) EXPECT_EQ(lists[l]->size(), l == c.type ? 4u : 0u) << "type " << c.type << " list " << l;
    const auto& list = *lists[c.type];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3]->position(), engine::Vector3(100, 20, 50) + c.last_offset);
    EXPECT_NE(list[0]->object().GetComponent<engine::NetworkView>()->view_id(), engine::kNoView)
        << "created through the network layer";
    // The bales now fill the first places' boxes.
    EXPECT_NE(y.yard->FindLotSpace(), engine::Vector3(100, 20, 50));
  }
}

TEST(LivestockYardTest, AFailedBalePurchaseChargesNothing) {
  const struct {
    const char* what;
    bool networked;
    int type;
    bool lot_full;
    double money;
  } cases[] = {{"unknown type", true, 4, false, 10000},
               {"negative type", true, -1, false, 10000},
               {"lot full", true, 0, true, 10000},
               {"no network layer", false, 0, false, 10000},
               {"money short", true, 0, false, 6}};
  for (const auto& c : cases) {
    Yard y(c.networked);
    y.FlatMarket();
    y.level->PlayerMoney = c.money;
    if (c.lot_full) y.Box({85, 21, 50}, {30, 1, 1});
    EXPECT_FALSE(y.yard->PurchaseHay(c.type)) << c.what;
    // A refusal must leave the money, the multiplier and the bale list alone, whichever check
    // stopped it.
    EXPECT_DOUBLE_EQ(y.level->PlayerMoney, c.money) << c.what;
    EXPECT_FLOAT_EQ(y.yard->bale_qty_multiplier, 1) << c.what;
    EXPECT_TRUE(y.level->RoundBalesHay.empty()) << c.what;
  }
}

TEST(LivestockYardTest, TheHaySignWantsThePlayerOnFootWithinReach) {
  Yard y(false);
  engine::SceneObject* sign = y.engine.scene().CreateObject("HaySign");
  sign->transform().SetPosition({10, 0, 10});
  y.yard->money_symbol_hay = &sign->transform();
  engine::SceneObject* player = y.engine.scene().CreateObject("Player");
  y.level->Player = player;
  const struct {
    engine::Vector3 at;
    bool driving, shown;
  } cases[] = {{{10, 0, 11}, false, true}, {{10, 0, 11}, true, false}, {{10, 0, 11.6f}, false, false}};
  // The rows share one yard, so the second also shows the flag going down again after the first
  // raised it. The player stands 1 m from the sign in the first two rows and 1.6 m in the third,
  // which is out of reach.
  for (const auto& c : cases) {
    player->transform().SetPosition(c.at);
    y.level->is_driving = c.driving;
    y.Step();
    EXPECT_EQ(y.yard->show_hay_purchase, c.shown) << c.at.z << (c.driving ? " driving" : " on foot");
  }
}

TEST(LivestockYardTest, TheLoadingZoneStateLastsOneFrame) {
  Yard y(false);
  y.Step();
  // Raised by hand here in place of a livestock trigger. As the yard clears it within the frame, a
  // trigger has to raise it again each frame the trailer stays.
  y.yard->show_load_trigger = true;
  y.Step();
  EXPECT_FALSE(y.yard->show_load_trigger);
}

}  // namespace
}  // namespace game::test
