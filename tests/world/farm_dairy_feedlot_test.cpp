// The dairy and the feedlot in the authored game scene: for sale and empty in a new game, their
// mounds and stores in place, and a bought dairy's cow fed and milked over game time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "farm/animal_ai.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "world/game_fixture.h"
#include "world/game_world.h"
#include "world/templates.h"

namespace game::test {
namespace {

std::set<std::string> Names(const FeedBunk& bunk) {
  std::set<std::string> names;
  for (const auto& mound : bunk.feed_mounds) names.insert(mound ? mound->name() : "");
  return names;
}

TEST(FarmDairyFeedlotTest, ANewGameHasBothForSaleAndEmpty) {
  GameFixture g;
  RegisterTemplates(g.engine);
  const DairyFarmController* dairy = g.level->DFC.get();
  const FeedLotController* lot = g.level->FLC.get();
  ASSERT_NE(dairy, nullptr);
  ASSERT_NE(lot, nullptr);
  EXPECT_FALSE(dairy->sale.is_purchased);
  EXPECT_FALSE(lot->sale.is_purchased);
  EXPECT_GT(dairy->sale.purchase_price, 0);
  EXPECT_GT(lot->sale.purchase_price, 0);
  ASSERT_NE(dairy->sale.purchase_transform.get(), nullptr);
  EXPECT_TRUE(dairy->sale.purchase_transform->object().active_self());
  EXPECT_TRUE(dairy->dairy_cows.empty());
  EXPECT_TRUE(lot->feedlot_cows.empty());
  EXPECT_EQ(dairy->milk_storage, 0);
  EXPECT_EQ(lot->manure_level, 0);

  // Every mound is there, with a name of its own across the buildings' bunks: the triggers find
  // a mound by its name.
  EXPECT_GT(dairy->bunk.size(), 0u);
  EXPECT_EQ(Names(dairy->bunk).size(), dairy->bunk.size());
  std::set<std::string> lot_names;
  for (const FeedBunk& bunk : lot->bunks) {
    EXPECT_GT(bunk.size(), 0u);
    EXPECT_GT(bunk.max_feed_per_mound, FeedBunk::kFullMargin);
    for (const std::string& name : Names(bunk)) lot_names.insert(name);
  }
  EXPECT_EQ(lot_names.size(), lot->bunks[0].size() + lot->bunks[1].size());
  for (const auto& templates : lot->templates)
    for (const std::string& path : templates) EXPECT_TRUE(g.engine.templates().Contains(path)) << path;
  EXPECT_TRUE(g.engine.templates().Contains(dairy->dairy_cow_template));
}

// A bought dairy with one cow and a ration of hay and straw on every mound: over game time she eats it, her
// yield climbs toward 66.6 % and the tank fills.
TEST(FarmDairyFeedlotTest, ABoughtDairyMilksItsCow) {
  GameFixture g;
  RegisterTemplates(g.engine);
  StartNewGame(*g.level, 300);
  DairyFarmController& dairy = *g.level->DFC;
  g.level->PlayerMoney = dairy.sale.purchase_price + 1;
  ASSERT_TRUE(dairy.sale.Purchase(*g.level));
  EXPECT_FALSE(dairy.sale.purchase_transform->object().active_self());
  Animal cow;
  cow.animal_id = "C0W1";
  cow.animal_type = Animal::AnimalType::dairy_cow;
  cow.animal_sex = Animal::AnimalSex::cow;
  dairy.AddAnimal(cow);
  ASSERT_EQ(dairy.animal_gameobjects.size(), 1u);
  // A cow draws any mound, so a ration on only some leaves her hungry: all get one.
  for (const auto& mound : dairy.bunk.feed_mounds)
    ASSERT_TRUE(dairy.AddToFeedMound(mound->name(), "0.500:0.500:0.000:0.000", 500));
  for (int i = 0; i < 30 * 20; ++i) g.engine.Step(1.0f / 30);  // 20 s at day speed 300: 6000 age units
  const Animal& milked = dairy.dairy_cows.at(0);
  EXPECT_NEAR(milked.production, 66.6f, 0.01f);
  EXPECT_LT(dairy.bunk.Total(), 500.0f * dairy.bunk.size());
  EXPECT_GT(dairy.milk_storage, 0.6 * 6000 * dairy.milk_rate * 0.5);
  EXPECT_GT(milked.age, 5000);
  EXPECT_LT(milked.age, 7000);
}

// The cattle objects wander with their building: a dairy cow asks the dairy, a feedlot steer the
// feedlot with its pen, and over half a minute they stay in their yard and pens.
TEST(FarmDairyFeedlotTest, CattleObjectsWanderTheirYardAndPens) {
  GameFixture g;
  RegisterTemplates(g.engine);
  StartNewGame(*g.level, 1);
  DairyFarmController& dairy = *g.level->DFC;
  FeedLotController& lot = *g.level->FLC;
  Animal cow;
  cow.animal_type = Animal::AnimalType::dairy_cow;
  cow.animal_sex = Animal::AnimalSex::cow;
  const std::string cow_id = dairy.AddAnimal(cow);
  std::array<std::string, 2> steers;
  for (int pen = 0; pen < 2; ++pen) {
    Animal steer;
    steer.animal_type = Animal::AnimalType::beef_cow_hereford;
    steer.animal_sex = Animal::AnimalSex::steer;
    steer.barn_number = pen;
    steers[static_cast<std::size_t>(pen)] = lot.AddAnimal(steer);
  }
  const AnimalAI* cow_ai = dairy.animal_gameobjects.at(cow_id)->GetComponent<AnimalAI>();
  ASSERT_NE(cow_ai, nullptr);
  EXPECT_EQ(cow_ai->DFC.get(), static_cast<DairyWaypoints*>(&dairy));
  EXPECT_EQ(cow_ai->FLC.get(), nullptr);
  for (int pen = 0; pen < 2; ++pen) {
    const AnimalAI* ai = lot.animal_gameobjects.at(steers[static_cast<std::size_t>(pen)])->GetComponent<AnimalAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->FLC.get(), static_cast<PenWaypoints*>(&lot));
    EXPECT_EQ(ai->barn_number, pen);
  }
  const engine::Vector3 start = dairy.animal_gameobjects.at(cow_id)->transform().position();
  for (int i = 0; i < 30 * 30; ++i) g.engine.Step(1.0f / 30);
  const engine::Vector3 at = dairy.animal_gameobjects.at(cow_id)->transform().position();
  EXPECT_GT(std::hypot(at.x - start.x, at.z - start.z), 1) << "she walked to a target";
  EXPECT_GE(at.x, DairyFarmController::kYardX0 - 1);
  EXPECT_LE(at.x, DairyFarmController::kYardX1 + 1);
  EXPECT_GE(at.z, DairyFarmController::kBunkZ0 - 1);
  EXPECT_LE(at.z, DairyFarmController::kYardZ1 + 1);
  for (int pen = 0; pen < 2; ++pen) {
    const engine::Vector3 p = lot.animal_gameobjects.at(steers[static_cast<std::size_t>(pen)])->transform().position();
    EXPECT_GE(p.x, FeedLotController::kPenX0[pen] - 1) << pen;
    EXPECT_LE(p.x, FeedLotController::kPenX1[pen] + 1) << pen;
    EXPECT_GE(p.z, FeedLotController::kPenZ0 - 1) << pen;
    EXPECT_LE(p.z, FeedLotController::kPenZ1 + 1) << pen;
  }
}

}  // namespace
}  // namespace game::test
