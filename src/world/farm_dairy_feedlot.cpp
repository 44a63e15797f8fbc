#include "world/farm_dairy_feedlot.h"

#include <array>
#include <string>

#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "level/level_controller.h"
#include "world/farm_livestock.h"
#include "world/field_tiles.h"

namespace game {
namespace {

// The dairy's rates, per age unit and cow: a cow eats 340 of ration a game day (3420 age units),
// gives about 110 of milk on a ration of hay with straw, and runs from fed to hungry in under a
// day without feed. Ten mounds along the bunk hold a day's ration of 300 cows.
struct DairyTuning {
  float feed_rate = 0.1f;
  float milk_rate = 0.05f;
  float manure_rate = 0.05f;
  std::int32_t max_storage_silo = 200000, max_storage_feedbins = 100000;
  float max_feed_per_mound = 10000, feed_mound_max_height = 1.5f;
  float manure_bunk_pile_max = 20000;
  float purchase_price = 100000;
};
constexpr DairyTuning kDairyTuning{};

// The feedlot's: a steer eats 680 of ration a game day and gains about 34 lb on the best ration.
struct FeedlotTuning {
  float feed_rate = 0.2f;
  float weight_gain_rate = 0.01f;
  float health_rate = 0.02f;
  float manure_rate = 0.05f;
  float minimum_weight = 400, maximum_weight = 1800;
  std::int32_t max_storage_feedbins = 100000;
  float max_feed_per_mound = 10000, feed_mound_max_height = 1.5f;
  float manure_y_min = -2.5f, manure_y_max = -0.3f;  // the pit's surface below the ground
  float manure_bunk_pile_max = 20000;
  float purchase_price = 60000;
};
constexpr FeedlotTuning kFeedlotTuning{};

constexpr int kDairyMounds = 10;
constexpr int kFeedlotMoundsPerPen = 5;

// The dairy: the feed bunk along the south of the yard, its stores west of it, the pile to the
// west of the yard; the sign at the yard's gate.
constexpr MapPoint kDairyBarn{644, 949};
constexpr MapPoint kDairyBunkFirst{646, 896};  // the mounds step 5.5 m east from it
constexpr float kDairyBunkSpacing = 5.5f;
constexpr MapPoint kDairySilo{596, 894}, kDairyFeedBins{606, 894}, kDairyMilkTank{618, 894},
    kDairyManurePile{582, 950}, kDairySign{630, 898};

// The feedlot: a bunk along the east side of lot 1 and the west side of lot 2, the pit and the
// piles north of the pens, the bins and the sign south of them.
constexpr std::array<MapPoint, 2> kFeedlotBunkFirst{MapPoint{837, 374}, {792, 374}};  // mounds step 10 m north
constexpr float kFeedlotBunkSpacing = 10;
constexpr std::array<MapPoint, 2> kFeedlotPile{MapPoint{828, 424}, {802, 424}};
constexpr MapPoint kFeedlot{815, 395}, kFeedlotPit{815, 426}, kFeedlotBins{815, 366}, kFeedlotSign{815, 362};

engine::Transform* Place(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                         const FarmMap& map, MapPoint p) {
  engine::SceneObject* o = scene.CreateObject(name, &parent.transform());
  o->transform().SetPosition(MapGround(map, p.x, p.z));
  return &o->transform();
}

// `count` mounds, children of a root at `first`, stepping by `step` (world x, z).
engine::Transform* Bunk(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                        const FarmMap& map, MapPoint first, MapPoint step, int count) {
  engine::Transform* root = Place(scene, parent, name, map, first);
  for (int i = 0; i < count; ++i) {
    const MapPoint at{first.x + step.x * i, first.z + step.z * i};
    engine::SceneObject* mound = scene.CreateObject(name + "_" + std::to_string(i), root);
    mound->transform().SetPosition(MapGround(map, at.x, at.z));
  }
  return root;
}

void AddDairy(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  engine::SceneObject* o = scene.CreateObject("DairyFarm");
  o->transform().SetPosition(MapGround(map, kDairyBarn.x, kDairyBarn.z));
  auto* dairy = o->AddComponent<DairyFarmController>();
  const DairyTuning& t = kDairyTuning;
  dairy->LC = level;
  dairy->feed_rate = t.feed_rate;
  dairy->milk_rate = t.milk_rate;
  dairy->manure_rate = t.manure_rate;
  dairy->max_storage_silo = t.max_storage_silo;
  dairy->max_storage_feedbins = t.max_storage_feedbins;
  dairy->bunk.max_feed_per_mound = t.max_feed_per_mound;
  dairy->bunk.feed_mound_max_height = t.feed_mound_max_height;
  dairy->manure_bunk_pile_max = t.manure_bunk_pile_max;
  dairy->sale.purchase_price = t.purchase_price;
  dairy->feed_mound_root =
      Bunk(scene, *o, "DairyFeedMound", map, kDairyBunkFirst, {kDairyBunkSpacing, 0}, kDairyMounds);
  Place(scene, *o, "DairySilo", map, kDairySilo);
  Place(scene, *o, "DairyFeedBins", map, kDairyFeedBins);
  Place(scene, *o, "DairyMilkTank", map, kDairyMilkTank);
  dairy->manure_bunk_pile = Place(scene, *o, "DairyManurePile", map, kDairyManurePile);
  dairy->sale.purchase_transform = Place(scene, *o, "DairyForSaleSign", map, kDairySign);
  dairy->dairy_cow_template = std::string(kDairyCowTemplate);
  level.DFC = dairy;
}

void AddFeedlot(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  engine::SceneObject* o = scene.CreateObject("FeedLot");
  o->transform().SetPosition(MapGround(map, kFeedlot.x, kFeedlot.z));
  auto* lot = o->AddComponent<FeedLotController>();
  const FeedlotTuning& t = kFeedlotTuning;
  lot->LC = level;
  lot->feed_rate = t.feed_rate;
  lot->weight_gain_rate = t.weight_gain_rate;
  lot->health_rate = t.health_rate;
  lot->manure_rate = t.manure_rate;
  lot->minimum_weight = t.minimum_weight;
  lot->maximum_weight = t.maximum_weight;
  lot->max_storage_feedbins = t.max_storage_feedbins;
  lot->manure_y_min = t.manure_y_min;
  lot->manure_y_max = t.manure_y_max;
  lot->manure_bunk_pile_max = t.manure_bunk_pile_max;
  lot->sale.purchase_price = t.purchase_price;
  for (std::size_t pen = 0; pen < FeedLotController::kPens; ++pen) {
    FeedBunk& bunk = lot->bunks[pen];
    bunk.max_feed_per_mound = t.max_feed_per_mound;
    bunk.feed_mound_max_height = t.feed_mound_max_height;
    const std::string lot_name = "FeedLotMound" + std::to_string(pen + 1);
    lot->feed_mound_root[pen] =
        Bunk(scene, *o, lot_name, map, kFeedlotBunkFirst[pen], {0, kFeedlotBunkSpacing}, kFeedlotMoundsPerPen);
    lot->manure_bunk_pile[pen] =
        Place(scene, *o, "FeedLotManurePile" + std::to_string(pen + 1), map, kFeedlotPile[pen]);
  }
  engine::Transform* pit = Place(scene, *o, "FeedLotManurePit", map, kFeedlotPit);
  lot->manure_pit_texture = &scene.CreateObject("Surface", pit)->transform();
  Place(scene, *o, "FeedLotFeedBins", map, kFeedlotBins);
  lot->sale.purchase_transform = Place(scene, *o, "FeedLotForSaleSign", map, kFeedlotSign);
  for (std::size_t breed = 0; breed < lot->templates.size(); ++breed) {
    lot->templates[breed][0] = std::string(CattleTemplatePath(breed, 0));  // cow
    lot->templates[breed][1] = std::string(CattleTemplatePath(breed, 1));  // steer
  }
  level.FLC = lot;
}

}  // namespace

void AddFarmDairyFeedlot(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  AddDairy(scene, level, map);
  AddFeedlot(scene, level, map);
}

}  // namespace game
