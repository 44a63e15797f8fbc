#include "world/farm_markets.h"

#include <array>
#include <string>

#include "farm/dealership_controller.h"
#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/net/network_view.h"
#include "platform/render/camera.h"
#include "world/field_tiles.h"

namespace game {
namespace {

// The walking player's object stands this high over the ground: the door and the hay sign's
// points are at that height, so that standing beside them is near enough.
constexpr float kPlayerCentreHeight = 1.0f;
constexpr float kElevatorSignHeight = 22;  // over the elevator's bins
constexpr float kYardSignHeight = 9;       // over the market barn's roof
constexpr float kDealershipSignHeight = 8;

// Base prices in use. Grain and feed by the unit the trailers carry, milk by the unit of the
// dairy's tank; beef and pigs by the pound of the price table, bales by the bale.
constexpr float kCornPrice = 2, kSoybeansPrice = 5, kWheatPrice = 3, kBarleyPrice = 2.5f, kFeedPrice = 2,
                kMilkPrice = 1;
constexpr float kBeefPrice = 4, kPigPrice = 4, kBalePrice = 20;

// The yard: the bale lot's first place at the east end of a row along the south of the yard
// (the places step 2 m west from it), the hay sign at its west end.
constexpr MapPoint kBaleLotFirst{855, 307};
constexpr MapPoint kHaySign{822, 304};

// The dealership: the building's middle behind the door, the showroom camera inside it, and
// two rows of four 12 m lot spaces in the yard east of the building.
constexpr MapPoint kDealershipMiddle{671, 893.5};
constexpr engine::Vector3 kShowroomCameraOffset{-10, 3, -3};  // from the building's middle
constexpr std::array<MapPoint, 8> kDealershipLot{MapPoint{716, 894}, {728, 894}, {740, 894}, {752, 894},
                                                  {716, 906}, {728, 906}, {740, 906}, {752, 906}};

engine::Vector3 Above(const FarmMap& map, MapPoint p, float height) {
  return MapGround(map, p.x, p.z) + engine::Vector3(0, height, 0);
}

const MapSite& Site(const FarmMap& map, std::string_view name) {
  static const MapSite kNowhere{"", "", {}};
  const MapSite* site = FindSite(map, name);
  if (!site) engine::log::Error("The farm map has no site \"{}\"; it is placed at the origin", name);
  return site ? *site : kNowhere;
}

engine::Transform* Child(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                         const engine::Vector3& at) {
  engine::SceneObject* o = scene.CreateObject(name, &parent.transform());
  o->transform().SetPosition(at);
  return &o->transform();
}

void AddElevator(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  const MapSite& site = Site(map, kGrainElevatorSite);
  engine::SceneObject* o = scene.CreateObject("GrainElevator");
  o->transform().SetPosition(Above(map, site.at, 0));
  auto* elevator = o->AddComponent<GrainElevator>();
  elevator->corn_price = kCornPrice;
  elevator->soybeans_price = kSoybeansPrice;
  elevator->wheat_price = kWheatPrice;
  elevator->barley_price = kBarleyPrice;
  elevator->feed_price = kFeedPrice;
  elevator->milk_price = kMilkPrice;
  elevator->LC = level;
  elevator->money_symbol = Child(scene, *o, "MoneySign", Above(map, site.at, kElevatorSignHeight));
  level.GrainElevator = elevator;
}

void AddLivestockYard(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  const MapSite& site = Site(map, kLivestockMarketSite);
  engine::SceneObject* o = scene.CreateObject("LivestockYard");
  o->transform().SetPosition(Above(map, site.at, 0));
  auto* view = o->AddComponent<engine::NetworkView>();
  view->scene_view_id = kLivestockYardViewId;
  auto* yard = o->AddComponent<LivestockYardController>();
  yard->beef_price = kBeefPrice;
  yard->pig_price = kPigPrice;
  yard->bale_price = kBalePrice;
  yard->LC = level;
  yard->PV = view;
  yard->bale_lot_first = Above(map, kBaleLotFirst, 0);
  yard->money_symbol = Child(scene, *o, "MoneySign", Above(map, site.at, kYardSignHeight));
  yard->money_symbol_hay = Child(scene, *o, "HaySign", Above(map, kHaySign, kPlayerCentreHeight));
  level.LYC = yard;
}

void AddDealership(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  const MapSite& site = Site(map, kDealershipSite);
  engine::SceneObject* o = scene.CreateObject("Dealership");
  const engine::Vector3 middle = Above(map, kDealershipMiddle, 0);
  o->transform().SetPosition(middle);
  auto* dealer = o->AddComponent<DealershipController>();
  dealer->LC = level;
  dealer->dealershipDoorTrigger = Child(scene, *o, "DoorTrigger", Above(map, site.at, kPlayerCentreHeight));
  dealer->money_symbol = Child(scene, *o, "MoneySign", Above(map, site.at, kDealershipSignHeight));
  engine::SceneObject* lot = scene.CreateObject("DealershipLotSpaces", &o->transform());
  for (std::size_t i = 0; i < kDealershipLot.size(); ++i)
    Child(scene, *lot, "DealershipLotSpace_" + std::to_string(i), Above(map, kDealershipLot[i], 0));
  dealer->dealershipLotSpaces = &lot->transform();
  // The screens switch the showroom camera on in place of the player's while the panel is open.
  engine::Transform* cam = Child(scene, *o, "ShowroomCamera", middle + kShowroomCameraOffset);
  auto* camera = cam->object().AddComponent<engine::Camera>();
  camera->SetEnabled(false);
  dealer->camera = camera;
  level.DLC = dealer;
}

}  // namespace

void AddFarmMarkets(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  AddElevator(scene, level, map);
  AddLivestockYard(scene, level, map);
  AddDealership(scene, level, map);
}

}  // namespace game
