#include "world/farm_hog_barns.h"

#include <array>
#include <string>

#include "farm/hog_barn_controller.h"
#include "level/level_controller.h"
#include "world/field_tiles.h"

namespace game {
namespace {

// The hog barns' rates, per age unit and hog: a feeder full of a wagon's loads feeds a full barn
// for about a third of a game day; a 125 lb pig from the market yard is finished near 300 lb in
// about five months of age; a full farm of 2000 hogs fills the pit in about two game days.
struct HogBarnTuning {
  float max_feed_level = 100000;
  float feed_rate = 0.1f;
  float weight_gain_rate = 0.005f;
  float health_rate = 0.02f;
  float manure_rate = 0.002f;
  float minimum_weight = 40, maximum_weight = 300;
  float purchase_price = 15000;
  float manure_y_min = -2.5f, manure_y_max = -0.3f;  // the pit's surface under its grating
};
constexpr HogBarnTuning kHogBarnTuning{};

// The barn yard's two long barns, west to east, each with three fans in its south gable; the pit
// between them at the north end, and the sign where the valley road comes into the yard.
constexpr std::array<MapPoint, HogBarnController::kBarns> kBarnMiddles{MapPoint{185, 583}, {211, 583}};
constexpr std::array<double, 3> kFanOffsets{-6, 0, 6};  // along x from a barn's middle
constexpr double kFanSouthOffset = -5.5, kFanHeight = 2.5;
constexpr MapPoint kPit{198, 592};
constexpr MapPoint kSaleSign{230, 574};
constexpr float kSaleSignHeight = 2;

}  // namespace

void AddFarmHogBarns(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  engine::SceneObject* o = scene.CreateObject("HogBarns");
  o->transform().SetPosition(MapGround(map, kPit.x, kPit.z));
  auto* barns = o->AddComponent<HogBarnController>();
  barns->LC = level;
  barns->max_feed_level = kHogBarnTuning.max_feed_level;
  barns->feed_rate = kHogBarnTuning.feed_rate;
  barns->weight_gain_rate = kHogBarnTuning.weight_gain_rate;
  barns->health_rate = kHogBarnTuning.health_rate;
  barns->manure_rate = kHogBarnTuning.manure_rate;
  barns->minimum_weight = kHogBarnTuning.minimum_weight;
  barns->maximum_weight = kHogBarnTuning.maximum_weight;
  barns->purchase_price = kHogBarnTuning.purchase_price;
  barns->manure_y_min = kHogBarnTuning.manure_y_min;
  barns->manure_y_max = kHogBarnTuning.manure_y_max;
  engine::SceneObject* pit = scene.CreateObject("ManurePit", &o->transform());
  pit->transform().SetLocalPosition({0, kHogBarnTuning.manure_y_min, 0});
  barns->manure_pit_texture = &pit->transform();
  for (std::size_t b = 0; b < kBarnMiddles.size(); ++b) {
    engine::SceneObject* barn = scene.CreateObject("HogBarn_" + std::to_string(b + 1), &o->transform());
    barn->transform().SetPosition(MapGround(map, kBarnMiddles[b].x, kBarnMiddles[b].z));
    for (std::size_t f = 0; f < kFanOffsets.size(); ++f) {
      engine::SceneObject* fan = scene.CreateObject("Fan_" + std::to_string(f), &barn->transform());
      fan->transform().SetPosition(MapGround(map, kBarnMiddles[b].x + kFanOffsets[f], kBarnMiddles[b].z + kFanSouthOffset) +
                                   engine::Vector3(0, static_cast<float>(kFanHeight), 0));
      barns->fans.emplace_back(&fan->transform());
    }
  }
  engine::SceneObject* sign = scene.CreateObject("HogBarnsForSale", &o->transform());
  sign->transform().SetPosition(MapGround(map, kSaleSign.x, kSaleSign.z) + engine::Vector3(0, kSaleSignHeight, 0));
  barns->purchase_transform = &sign->transform();
  level.HBC = barns;
}

}  // namespace game
