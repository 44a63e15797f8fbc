// Console commands on the markets, as the loading triggers, the livestock menus and the bale
// buttons call them: sell grain and milk and buy feed at the elevator, buy and sell animals and
// buy bales at the livestock market yard. Bought animals go onto the console's livestock list.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "app/console.h"
#include "app/farm_lookup.h"
#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "fields/field_types.h"
#include "platform/core/log.h"

namespace app {
namespace {

using game::Animal;

// The yard's stock by the name the console gives it, in stock order.
constexpr std::array<std::string_view, 8> kStockKinds = {"pig",          "dairy_cow",      "angus_heifer",
                                                         "angus_steer",  "angus_bull",     "hereford_heifer",
                                                         "hereford_steer", "hereford_bull"};
constexpr std::array<std::string_view, 4> kBaleKinds = {"round_hay", "square_hay", "round_straw", "square_straw"};

template <class T>
T* Need(const ConsoleArgs& args, T* found, std::string_view what) {
  if (!found) engine::log::Error("{}: the scene has no {}", args.command(), what);
  return found;
}

game::GrainElevator* Elevator(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevel(context.engine);
  return Need(args, level ? level->GrainElevator.get() : nullptr, "grain elevator");
}

game::LivestockYardController* Yard(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevel(context.engine);
  return Need(args, level ? level->LYC.get() : nullptr, "livestock market yard");
}

double Money(ConsoleContext& context) {
  const game::LevelController* level = FindLevel(context.engine);
  return level ? level->PlayerMoney : 0;
}

void Print(ConsoleContext& context, nlohmann::json line) {
  line["money"] = Money(context);
  context.out << line.dump() << '\n';
}

// sell-grain CROP AMOUNT MOISTURE: a crop the elevator does not buy pays nothing ("bought": false).
bool SellGrainCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const auto crop = game::ParseCropType(args.Text("CROP"));
  if (!crop) {
    engine::log::Error("sell-grain: \"{}\" is no crop", args.Text("CROP"));
    return false;
  }
  const int amount = args.Int("AMOUNT");
  const float moisture = args.Float("MOISTURE");
  game::GrainElevator* elevator = Elevator(context, args);
  if (!elevator) return false;
  const std::optional<float> paid = elevator->SellGrain(*crop, moisture, amount);
  Print(context, {{"command", "sell-grain"}, {"crop", args.Text("CROP")}, {"amount", amount}, {"moisture", moisture},
                  {"bought", paid.has_value()}, {"paid", paid.value_or(0)}});
  return true;
}

// sell-milk AMOUNT
bool SellMilkCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int amount = args.Int("AMOUNT");
  game::GrainElevator* elevator = Elevator(context, args);
  if (!elevator) return false;
  Print(context, {{"command", "sell-milk"}, {"amount", amount}, {"paid", elevator->SellMilk(amount)}});
  return true;
}

// buy-feed AMOUNT: refused ("bought": false, nothing charged) unless the money is more than the cost.
bool BuyFeedCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int amount = args.Int("AMOUNT");
  game::GrainElevator* elevator = Elevator(context, args);
  if (!elevator) return false;
  const float cost = elevator->PurchaseFeed(amount);
  Print(context, {{"command", "buy-feed"}, {"amount", amount}, {"bought", cost > 0}, {"cost", cost}});
  return true;
}

// market-buy KIND COUNT: buys up to COUNT copies of a stock animal, stopping at the first the
// money does not cover.
bool MarketBuyCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int count = args.Int("COUNT");
  const auto kind = std::find(kStockKinds.begin(), kStockKinds.end(), args.Text("KIND"));
  game::LivestockYardController* yard = Yard(context, args);
  ConsoleLivestock* held = yard ? FindConsoleLivestock(*yard, true) : nullptr;
  const std::size_t row = static_cast<std::size_t>(kind - kStockKinds.begin());
  if (!held || row >= yard->lyc_animals.size()) return false;
  const Animal stock = yard->lyc_animals[row];
  nlohmann::json ids = nlohmann::json::array();
  float paid = 0;
  for (int i = 0; i < count && yard->BuyAnimal(stock); ++i) {
    held->animals.push_back(game::BoughtAnimal(stock, game::IdsOf({yard->lyc_animals, held->animals})));
    ids.push_back(held->animals.back().animal_id);
    paid += yard->GetAnimalPrice(stock, true);
  }
  Print(context, {{"command", "market-buy"}, {"kind", args.Text("KIND")}, {"asked", count}, {"bought", ids.size()},
                  {"ids", std::move(ids)}, {"paid", paid}});
  return true;
}

// market-sell ANIMAL_ID: sells one of the console's animals.
bool MarketSellCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const std::string& id = args.Text("ANIMAL_ID");
  game::LivestockYardController* yard = Yard(context, args);
  if (!yard) return false;
  ConsoleLivestock* held = FindConsoleLivestock(*yard, false);
  const auto matches = [&](const Animal& a) { return a.animal_id == id; };
  const auto it = held ? std::find_if(held->animals.begin(), held->animals.end(), matches)
                       : std::vector<Animal>::iterator();
  if (!held || it == held->animals.end()) {
    engine::log::Error("market-sell: no bought animal with id \"{}\"", id);
    return false;
  }
  const float paid = yard->SellAnimal(*it);
  const std::string type(game::AnimalTypeName(it->animal_type));
  held->animals.erase(it);
  Print(context, {{"command", "market-sell"}, {"id", id}, {"type", type}, {"paid", paid}});
  return true;
}

// buy-bales TYPE: four bales onto the yard's bale lot.
bool BuyBalesCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const auto kind = std::find(kBaleKinds.begin(), kBaleKinds.end(), args.Text("TYPE"));
  game::LivestockYardController* yard = Yard(context, args);
  if (!yard) return false;
  const int type = static_cast<int>(kind - kBaleKinds.begin());
  const float cost = yard->BaleCost(type);
  const bool bought = yard->PurchaseHay(type);
  Print(context, {{"command", "buy-bales"}, {"type", args.Text("TYPE")}, {"bought", bought}, {"cost", bought ? cost : 0.0f}});
  return true;
}

template <std::size_t N>
ConsoleArg Kinds(std::string name, const std::array<std::string_view, N>& kinds) {
  return ChoiceArg(std::move(name), {kinds.begin(), kinds.end()});
}

const ConsoleArg kAmount = IntArg("AMOUNT").AtLeast(1);
const bool kRegistered =
    RegisterConsoleCommand({"sell-grain", {TextArg("CROP"), kAmount, FloatArg("MOISTURE")}, SellGrainCommand}) &&
    RegisterConsoleCommand({"sell-milk", {kAmount}, SellMilkCommand}) &&
    RegisterConsoleCommand({"buy-feed", {kAmount}, BuyFeedCommand}) &&
    RegisterConsoleCommand({"market-buy", {Kinds("KIND", kStockKinds), IntArg("COUNT").AtLeast(1)}, MarketBuyCommand}) &&
    RegisterConsoleCommand({"market-sell", {TextArg("ANIMAL_ID")}, MarketSellCommand}) &&
    RegisterConsoleCommand({"buy-bales", {Kinds("TYPE", kBaleKinds)}, BuyBalesCommand});

}  // namespace
}  // namespace app
