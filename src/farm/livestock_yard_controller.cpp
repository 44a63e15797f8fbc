/*
 * Runs a yard that trades animals and bales at market prices. GetAnimalPrice values an animal for
 * BuyAnimal and SellAnimal, which move the money but no animal records. Bales take two steps:
 * PurchaseHay checks and charges on the buyer's device, then calls SpawnPurchasedBales on the
 * master, which creates them on the lot. Awake fills the stock and, where needed, the price
 * series; Update steps those series and keeps the hay sign's flag and the loading flags current.
 */
#include "farm/livestock_yard_controller.h"

#include <algorithm>

#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"

namespace game {
namespace {

using Type = Animal::AnimalType;
using Sex = Animal::AnimalSex;

// The stock, in list order: type, sex, weight (milk yield for the dairy cow), age.
struct StockRow {
  Type type;
  Sex sex;
  float production;
  float age;
};
// BuildStock makes one record per row. Pigs carry Sex::cow, which has no effect on their price, as
// only beef cattle are priced by sex.
constexpr StockRow kStock[] = {
    {Type::pig, Sex::cow, 125, 9000},
    {Type::dairy_cow, Sex::cow, 50, 57600},
    {Type::beef_cow_angus, Sex::heifer, 550, 57600},
    {Type::beef_cow_angus, Sex::steer, 550, 57600},
    {Type::beef_cow_angus, Sex::bull, 1000, 120600},
    {Type::beef_cow_hereford, Sex::heifer, 550, 57600},
    {Type::beef_cow_hereford, Sex::steer, 550, 57600},
    {Type::beef_cow_hereford, Sex::bull, 1000, 120600},
};

// Weights at which the sell price is the flat share of the base: above it each pound earns the
// full price, below it each pound takes it off.
constexpr float kPigBaseWeight = 125, kBullBaseWeight = 1000, kBeefBaseWeight = 700;
// Also the share of the weight price asked when the yard sells: with multiplier and price at 1, a
// 550 pound heifer costs 550 * 0.25 = 137.5.
constexpr float kFlatShare = 0.25f;
constexpr float kDairyCowPrice = 1400;
// A pregnant cow or one with a calf at foot sells for these plain amounts more per age unit.
constexpr float kPregnancyUnits = 16200, kPregnancyWorth = 1.25f;
constexpr float kCalfUnits = 18000, kCalfWorth = 1.5f;
// Taken off the quantity multiplier per animal sold to the yard, and once per bale purchase
// whatever its bale count.
constexpr float kSaleQtyDrop = 0.005f;

// Must equal the number of offsets in each of the two tables below: the cost is reckoned from
// this, the bales made from the tables.
constexpr float kBalesPerPurchase = 4;
constexpr float kBaleMarkup = 1.5f;
constexpr float kHaySignReach = 1.5f;

// The index is the bale type: 0 round hay, 1 square hay, 2 round straw, 3 square straw. IsSquare
// and BaleList rely on the same order.
constexpr std::string_view kBaleTemplates[] = {"HVXA_Round_Bale_Hay", "HVXA_Square_Bale_Hay", "HVXA_Round_Bale_Straw",
                                               "HVXA_Square_Bale_Straw"};
constexpr engine::Vector3 kRoundOffsets[] = {{0, 0.6f, 0}, {2, 0.6f, 0}, {2, 0.6f, 1.3f}, {0, 0.6f, 1.3f}};
// Square bales stand two side by side and two high, while the round ones above all lie at one
// height in a two by two layout.
constexpr engine::Vector3 kSquareOffsets[] = {{0, 0, 0}, {1.4f, 0, 0}, {1.4f, 1, 0}, {0, 1, 0}};

bool IsSquare(int type) { return type == 1 || type == 3; }
bool IsBaleType(int type) { return type >= 0 && type < LivestockYardController::kBaleTypes; }

float SellFor(const Animal& a, float h, float p, float q, float base_weight) {
  // With h, p and q at 1 and full health, a 200 pound pig brings 75 + 125 * 0.25 = 106.25, and an
  // 80 pound one -45 + 31.25 = -13.75, which GetAnimalPrice raises to 0. The quantity multiplier
  // scales only the part above or below the base weight.
  return a.health / 100 * ((a.production - base_weight) * h * p * q + h * base_weight * p * kFlatShare);
}

std::vector<engine::Ref<engine::Transform>>& BaleList(LevelController& level, int type) {
  switch (type) {
    case 0: return level.RoundBalesHay;
    case 1: return level.SquareBalesHay;
    case 2: return level.RoundBalesStraw;
    // Takes in every type but 0 to 2, so the type has to be checked before the call.
    default: return level.SquareBalesStraw;
  }
}

}  // namespace

std::array<MarketSeries, LivestockYardController::kCommodities> LivestockYardController::Commodities() {
  return {MarketSeries{"beef", beef_price, beef_qty_multiplier, beef_multiplier, beef_dir},
          MarketSeries{"pigs", pig_price, pig_qty_multiplier, pig_multiplier, pig_dir},
          MarketSeries{"bales", bale_price, bale_qty_multiplier, bale_multiplier, bale_dir}};
}

LevelController* LivestockYardController::Level() {
  if (!LC)
    if (engine::SceneObject* o = scene().FindWithTag(kLevelControllerTag)) LC = o->GetComponent<LevelController>();
  return LC.get();
}

float LivestockYardController::GetAnimalPrice(const Animal& a, bool buying) const {
  float price = 0;
  switch (a.animal_type) {
    case Type::pig: {
      // The first entry of the multiplier series is the one that sets prices here, for beef and
      // bales as well.
      const float h = pig_multiplier[0];
      price = buying ? a.production * h * pig_price * kFlatShare
                     : SellFor(a, h, pig_price, pig_qty_multiplier, kPigBaseWeight);
      break;
    }
    case Type::beef_cow_angus:
    case Type::beef_cow_hereford: {
      const float h = beef_multiplier[0];
      if (buying) {
        price = a.production * h * beef_price * kFlatShare;
        break;
      }
      // Heifers, steers and cows share the 700 base: at 550 pounds, full health and factors of 1,
      // one sells for -150 + 175 = 25.
      const float base = a.animal_sex == Sex::bull ? kBullBaseWeight : kBeefBaseWeight;
      price = SellFor(a, h, beef_price, beef_qty_multiplier, base);
      // Added after the health factor and untouched by the market: a pregnancy of 8100 adds 8100 /
      // 16200 * 1.25 = 0.625.
      if (a.pregnancy > 0) price += a.pregnancy / kPregnancyUnits * kPregnancyWorth;
      if (!a.child_id.empty() && a.child_age > 0) price += a.child_age / kCalfUnits * kCalfWorth;
      break;
    }
    // Milk yield and market play no part: at health 50 the cow sells for 700.
    case Type::dairy_cow: price = buying ? kDairyCowPrice : a.health / 100 * kDairyCowPrice; break;
    // Horses have no price, so both directions give 0.
    case Type::horse: break;
  }
  // An animal far below its base weight would come out negative and make the seller pay, so a sale
  // stops at 0.
  return buying ? price : std::max(price, 0.0f);
}

bool LivestockYardController::BuyAnimal(const Animal& animal) {
  LevelController* level = Level();
  // Only the money is handled; storing the bought animal is up to the caller, who should do so
  // only on true.
  return level && level->SubtractMoney(GetAnimalPrice(animal, true));
}

float LivestockYardController::SellAnimal(const Animal& animal) {
  // Priced before the multiplier drops, so a sale lowers the price of later animals and not its
  // own.
  const float price = GetAnimalPrice(animal, false);
  if (LevelController* level = Level()) level->AddMoney(price);
  const auto lower = [](float& q) { q = engine::math::Clamp(q - kSaleQtyDrop, kQtyMin, kQtyMax); };
  if (animal.animal_type == Type::pig) lower(pig_qty_multiplier);
  if (animal.animal_type == Type::beef_cow_angus || animal.animal_type == Type::beef_cow_hereford)
    lower(beef_qty_multiplier);
  return price;
}

std::string_view LivestockYardController::BaleTemplate(int type) {
  return IsBaleType(type) ? kBaleTemplates[type] : std::string_view();
}

float LivestockYardController::BaleCost(int type) const {
  // With multiplier 1 and a price of 20, four round bales cost 4 * 20 * 1.5 = 120 and four square
  // ones 60.
  const float cost = kBalesPerPurchase * bale_multiplier[0] * bale_price * kBaleMarkup;
  return IsSquare(type) ? cost / 2 : cost;
}

// Tries places in a row towards negative x and returns the first whose box touches no collider.
// Zero is the answer for a full lot, and both callers compare against it.
engine::Vector3 LivestockYardController::FindLotSpace() const {
  engine::Physics& physics = engine::Physics::Of(engine());
  for (int i = 0; i < kBaleLotPlaces; ++i) {
    const engine::Vector3 place = bale_lot_first - engine::Vector3(kBaleLotStep * static_cast<float>(i), 0, 0);
    // Only the tested box is lifted; the place returned stays at lot height, and the bale offsets
    // are added to that.
    const engine::Vector3 centre = place + engine::Vector3(0, kBaleLotLift, 0);
    if (!physics.CheckBox(centre, kBaleLotHalfExtents, engine::Quaternion::Identity(), engine::kDefaultRaycastLayers))
      return place;
  }
  return engine::Vector3::Zero();
}

bool LivestockYardController::PurchaseHay(int type) {
  if (!IsBaleType(type)) {
    engine::log::Error("Bale type {} refused: the yard sells types 0 to 3", type);
    return false;
  }
  // This and the network test come before the payment, so a refusal costs nothing.
  if (FindLotSpace() == engine::Vector3::Zero()) return false;
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  if (!net || !net->client().InRoom() || !PV || PV->view_id() == engine::kNoView) {
    engine::log::Error("Bales are bought through the network layer, which is in no room: nothing charged");
    return false;
  }
  LevelController* level = Level();
  // The last step that can refuse; past it the price is paid and the call goes out.
  if (!level || !level->SubtractMoney(BaleCost(type))) return false;
  bale_qty_multiplier = engine::math::Clamp(bale_qty_multiplier - kSaleQtyDrop, kQtyMin, kQtyMax);
  // The master creates them (this device at once when it is the master).
  PV->Call(kSpawnBalesCall, engine::Target::Master, type);
  return true;
}

// Runs on the master for a purchase already paid on the buyer's device. It repeats the checks on
// its own state, since the call may arrive after things have changed.
void LivestockYardController::SpawnPurchasedBales(const engine::CallInfo& info, int type) {
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  LevelController* level = Level();
  if (!net || !net->client().IsMasterClient() || !level) {
    engine::log::Warning("{} from player {} ignored: only the master creates bought bales", kSpawnBalesCall,
                         info.sender.actor);
    return;
  }
  // The type arrives as a call argument and selects the template, the offsets and the list, so it
  // is checked again before use.
  if (!IsBaleType(type)) {
    engine::log::Warning("{} from player {} refused: no bale type {}", kSpawnBalesCall, info.sender.actor, type);
    return;
  }
  // Searched again because the lot may have filled between the buyer's check and this call, for
  // example through another purchase.
  const engine::Vector3 lot = FindLotSpace();
  if (lot == engine::Vector3::Zero()) {
    engine::log::Warning("{} from player {}: the bale lot has filled up, no bales made", kSpawnBalesCall,
                         info.sender.actor);
    return;
  }
  for (const engine::Vector3& offset : IsSquare(type) ? kSquareOffsets : kRoundOffsets) {
    engine::SceneObject* bale = net->Instantiate(BaleTemplate(type), lot + offset, engine::Quaternion::Identity());
    // A bale that could not be created is skipped, so the level's list gets no empty entry.
    if (bale) BaleList(*level, type).emplace_back(&bale->transform());
  }
}

const engine::CallTableBase& LivestockYardController::Calls() const {
  // Built once on the first call and shared by all yards; the name must be the one PurchaseHay
  // passes to PV->Call.
  static const auto table = engine::CallTable<LivestockYardController>().Add(
      std::string(kSpawnBalesCall), &LivestockYardController::SpawnPurchasedBales);
  return table;
}

// The pointer leads into `lyc_animals` and does not outlive the next BuildStock, which clears the
// list and draws new ids.
const Animal* LivestockYardController::FindStock(std::string_view id) const {
  for (const Animal& a : lyc_animals)
    if (a.animal_id == id) return &a;
  return nullptr;
}

void LivestockYardController::BuildStock() {
  lyc_animals.clear();
  for (const StockRow& row : kStock) {
    Animal a;
    // Each record is appended before the next id is drawn, so IdsOf passes on the ids already
    // given out.
    a.animal_id = NewAnimalId(IdsOf({lyc_animals}));
    a.animal_type = row.type;
    a.animal_sex = row.sex;
    a.health = 100;
    a.hunger = 0;
    a.production = row.production;
    a.age = row.age;
    lyc_animals.push_back(std::move(a));
  }
}

engine::Routine LivestockYardController::ResetButtons() {
  // Delays the clearing to the end of the frame, so whatever reads the flag and the trailer during
  // the frame still finds them.
  co_await engine::EndOfFrame();
  show_load_trigger = false;
  TC = nullptr;
}

void LivestockYardController::Awake() {
  Level();
  BuildStock();
  // A first beef entry of 0 is read as a market not yet filled, and beef stands for all three:
  // they are seeded together or all left as they are.
  if (beef_multiplier[0] == 0)
    for (const MarketSeries& s : Commodities()) SeedMarketSeries(s, MarketRandom(*this), 1.0f);
}

void LivestockYardController::Update() {
  const float dt = time().delta_time();
  TurnMoneySign(money_symbol.get(), dt);
  TurnMoneySign(money_symbol_hay.get(), dt);
  LevelController* level = Level();
  // Worked out anew each frame: true only for a player on foot less than 1.5 units from the hay
  // sign, and false without a level, player or sign.
  show_hay_purchase = level && !level->is_driving && level->Player && money_symbol_hay &&
                      engine::Vector3::Distance(level->Player->transform().position(), money_symbol_hay->position()) <
                          kHaySignReach;
  // Without a level or its weather there is no clock and prices hold; otherwise all three series
  // step in the same pass, so none lags behind.
  if (const NimbrelMobileWeatherSystem_C* clock = level ? level->weather.get() : nullptr;
      clock && MarketFlipDue(is_day, update_market, clock->IsDaytime())) {
    for (const MarketSeries& s : Commodities()) StepMarketSeries(s, MarketRandom(*this));
    update_market = false;
  }
  // Started every frame without a test, unlike in the hog barns; clearing values that are already
  // clear changes nothing.
  StartRoutine(ResetButtons());
}

}  // namespace game
