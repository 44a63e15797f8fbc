#pragma once
// The livestock market yard: a fixed stock of animals to buy, the prices of animals bought and
// sold, hay and straw bales sold by the four onto a free place of its bale lot, and the market
// walk (market_walk.h) of beef, pigs and bales. The livestock menus call BuyAnimal and
// SellAnimal while a livestock trailer stands in its loading zone.
#include <array>
#include <string_view>
#include <vector>

#include "farm/animal.h"
#include "farm/market_walk.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/net/call_table.h"

namespace engine {
class NetworkView;
}

namespace game {

class LevelController;
class TrailerController;  // the implements' work

class LivestockYardController : public engine::Component, public engine::CallReceiver {
 public:
  static constexpr int kExecutionOrder = order::kMarket;
  static constexpr int kCommodities = 3;  // beef, pigs, bales
  static constexpr int kBaleTypes = 4;    // round hay, square hay, round straw, square straw
  static constexpr int kBaleLotPlaces = 15;
  // Bale lot places lie 2 m apart toward -x from the first; each is tested with a box of these
  // half extents, centred kBaleLotLift above the place.
  static constexpr float kBaleLotStep = 2;
  static constexpr engine::Vector3 kBaleLotHalfExtents{3, 1, 5};
  static constexpr float kBaleLotLift = 1.5f;
  // The remote call that asks the master to create the bales a player bought.
  static constexpr std::string_view kSpawnBalesCall = "SpawnPurchasedBales";

  std::vector<Animal> lyc_animals;  // the stock offered, built at creation
  bool show_load_trigger = false;   // a livestock trailer stands in the loading zone (this frame)
  bool show_hay_purchase = false;   // the player stands on foot at the hay sign
  engine::Ref<TrailerController> TC;
  float beef_price = 1, pig_price = 1, bale_price = 1;
  float beef_qty_multiplier = 1, pig_qty_multiplier = 1, bale_qty_multiplier = 1;
  PriceHistory beef_multiplier{}, pig_multiplier{}, bale_multiplier{};
  engine::Vector2 beef_dir, pig_dir, bale_dir;
  engine::Ref<LevelController> LC;
  float update_timer = 0;  // kept for the market file only
  engine::Ref<engine::Transform> money_symbol, money_symbol_hay;
  bool is_day = false, update_market = false;
  // Scene values: the ground point of the first bale lot place, and the yard's network view
  // through which a buyer asks the master to create its bales.
  engine::Vector3 bale_lot_first{860, 14.5f, 165};
  engine::Ref<engine::NetworkView> PV;

  // The walks of beef, pigs and bales, in that order.
  std::array<MarketSeries, kCommodities> Commodities();

  // The price to buy the animal when `buying`, else to sell it. A sale never costs money: the
  // sell price is at least 0.
  float GetAnimalPrice(const Animal& animal, bool buying) const;
  // Charges the buy price; false when the money does not suffice. The caller makes the record.
  bool BuyAnimal(const Animal& animal);
  // Pays the sell price and lowers the beef or pig quantity multiplier; returns the payment.
  // The caller drops the record.
  float SellAnimal(const Animal& animal);
  // Buys four bales of `type` (0 round hay, 1 square hay, 2 round straw, 3 square straw) onto
  // the first free lot place; false, with nothing charged, when the type is unknown, no place is
  // free, the game is in no room or the money does not suffice. The master creates the bales
  // through the network layer and lists them, so every device lists each bale once.
  bool PurchaseHay(int type);
  // The cost of four bales of `type`.
  float BaleCost(int type) const;
  // The ground point of the first free bale lot place; the zero vector when all are taken.
  engine::Vector3 FindLotSpace() const;
  // Clears the loading-zone state at the end of the frame.
  engine::Routine ResetButtons();

  // The stock animal an id names, or null.
  const Animal* FindStock(std::string_view id) const;
  // The template each bale type is created from.
  static std::string_view BaleTemplate(int type);

  void Awake() override;
  void Update() override;
  const engine::CallTableBase& Calls() const override;

 private:
  LevelController* Level();
  void BuildStock();
  void SpawnPurchasedBales(const engine::CallInfo& info, int type);
};

}  // namespace game
