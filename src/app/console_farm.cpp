// Console commands on the markets, as the loading triggers, the livestock menus and the bale
// buttons call them: sell grain and milk and buy feed at the elevator, buy and sell animals and
// buy bales at the livestock market yard. Bought animals go onto the console's livestock list, and
// from it into a livestock building; the buildings' feeders are filled as the loading triggers do.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/console_buildings.h"
#include "app/farm_lookup.h"
#include "farm/barn_controller.h"
#include "farm/grain_elevator.h"
#include "farm/hog_barn_controller.h"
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

// The pastures and the hog barns as the console's feed and unload reach them: "pasture1" to
// "pasture3", "hogbarn1" and "hogbarn2".
game::BarnController* Pastures(ConsoleContext& context, std::string_view command) {
  game::LevelController* level = FindLevel(context.engine);
  game::BarnController* barn = level ? level->BC.get() : nullptr;
  if (!barn) engine::log::Error("{}: the scene has no pastures", command);
  return barn;
}

game::HogBarnController* HogBarns(ConsoleContext& context, std::string_view command) {
  game::LevelController* level = FindLevel(context.engine);
  game::HogBarnController* barns = level ? level->HBC.get() : nullptr;
  if (!barns) engine::log::Error("{}: the scene has no hog barns", command);
  return barns;
}

// Whether a feeder that takes `kind` is offered a load it could take: another load is refused
// (`taken` false); a KIND that is no load, or a MOUND, is logged and fails the command (`ok` false).
struct FeederOffer {
  bool ok, fits;
};
FeederOffer Offer(const ConsoleArgs& args, std::string_view kind) {
  if (IsLoad(args.Text("KIND")) && !args.Has("MOUND")) return {true, args.Text("KIND") == kind};
  engine::log::Error("feed: {}'s feeder takes {}, with no mound: feed {} {} AMOUNT", args.Text("BUILDING"), kind,
                     args.Text("BUILDING"), kind);
  return {false, false};
}

// The feeders take hay, a bale's 8000 at a time, while below full; "taken": false when refused.
ConsoleBuilding Pasture(int pen) {
  ConsoleBuilding b;
  b.name = "pasture" + std::to_string(pen + 1);
  b.feed = [pen](ConsoleContext& context, const ConsoleArgs& args, nlohmann::json& line) {
    const FeederOffer offer = Offer(args, "hay");
    game::BarnController* pastures = offer.ok ? Pastures(context, "feed") : nullptr;
    if (!pastures) return false;
    line["taken"] = offer.fits && pastures->AddHay(pen, static_cast<float>(args.Int("AMOUNT")));
    line["level"] = pastures->feed_level_feeder[static_cast<std::size_t>(pen)];
    return true;
  };
  b.refuses = [](ConsoleContext& context, const Animal& a) -> std::optional<std::string> {
    if (!Pastures(context, "unload")) return "the scene has no pastures";
    if (a.animal_type != Animal::AnimalType::beef_cow_angus && a.animal_type != Animal::AnimalType::beef_cow_hereford)
      return "a " + std::string(game::AnimalTypeName(a.animal_type)) + "; the pastures keep beef cattle";
    return std::nullopt;
  };
  b.take = [pen](ConsoleContext& context, Animal animal) {
    game::BarnController* pastures = Pastures(context, "unload");
    animal.barn_number = pen;
    if (pastures->Find(animal.animal_id))  // ids of the yard's purchases are not checked against the pens
      animal.animal_id = game::NewAnimalId(game::IdsOf({pastures->cows}));
    std::string id = animal.animal_id;
    pastures->AddAnimal(std::move(animal));
    return id;
  };
  return b;
}

// The barns' feeders take feed while below full; pigs go in once the barns are bought, at most
// 1000 a barn.
ConsoleBuilding HogBarn(int barn) {
  ConsoleBuilding b;
  b.name = "hogbarn" + std::to_string(barn + 1);
  b.feed = [barn](ConsoleContext& context, const ConsoleArgs& args, nlohmann::json& line) {
    const FeederOffer offer = Offer(args, "feed");
    game::HogBarnController* barns = offer.ok ? HogBarns(context, "feed") : nullptr;
    if (!barns) return false;
    line["taken"] = offer.fits && barns->AddFeed(barn, args.Int("AMOUNT"));
    line["level"] = barns->feed_level_barn[static_cast<std::size_t>(barn)];
    return true;
  };
  b.refuses = [barn](ConsoleContext& context, const Animal& a) -> std::optional<std::string> {
    const game::HogBarnController* barns = HogBarns(context, "unload");
    if (!barns) return "the scene has no hog barns";
    if (a.animal_type != Animal::AnimalType::pig)
      return "a " + std::string(game::AnimalTypeName(a.animal_type)) + "; the hog barns keep pigs";
    if (!barns->is_purchased) return "the hog barns are not bought yet";
    if (barns->CountIn(barn) >= game::HogBarnController::kMaxHogsPerBarn) return "that barn is full";
    return std::nullopt;
  };
  b.take = [barn](ConsoleContext& context, Animal animal) {
    game::HogBarnController* barns = HogBarns(context, "unload");
    animal.barn_number = barn;
    if (std::any_of(barns->hogs.begin(), barns->hogs.end(), [&](const Animal& h) { return h.animal_id == animal.animal_id; }))
      animal.animal_id = game::NewAnimalId(game::IdsOf({barns->hogs}));
    barns->hogs.push_back(std::move(animal));
    return barns->hogs.back().animal_id;
  };
  return b;
}

// The purchase button at the hog barns' for-sale sign.
bool BuyHogBarns(ConsoleContext& context, nlohmann::json& line) {
  game::HogBarnController* barns = HogBarns(context, "buy-building");
  if (!barns) return false;
  const bool bought = barns->Purchase();
  line["bought"] = bought;
  line["cost"] = bought ? barns->purchase_price : 0.0f;
  return true;
}

template <std::size_t N>
ConsoleArg Kinds(std::string name, const std::array<std::string_view, N>& kinds) {
  return ChoiceArg(std::move(name), {kinds.begin(), kinds.end()});
}

const ConsoleArg kAmount = IntArg("AMOUNT").AtLeast(1);
const bool kRegistered =
    RegisterConsoleCommand({"sell-grain", {TextArg("CROP"), kAmount, FloatArg("MOISTURE").AtLeast(0)}, SellGrainCommand}) &&
    RegisterConsoleCommand({"sell-milk", {kAmount}, SellMilkCommand}) &&
    RegisterConsoleCommand({"buy-feed", {kAmount}, BuyFeedCommand}) &&
    RegisterConsoleCommand({"market-buy", {Kinds("KIND", kStockKinds), IntArg("COUNT").AtLeast(1)}, MarketBuyCommand}) &&
    RegisterConsoleCommand({"market-sell", {TextArg("ANIMAL_ID")}, MarketSellCommand}) &&
    RegisterConsoleCommand({"buy-bales", {Kinds("TYPE", kBaleKinds)}, BuyBalesCommand}) &&
    RegisterConsoleBuilding(Pasture(0)) && RegisterConsoleBuilding(Pasture(1)) && RegisterConsoleBuilding(Pasture(2)) &&
    RegisterConsoleBuilding(HogBarn(0)) && RegisterConsoleBuilding(HogBarn(1)) &&
    RegisterConsolePurchase("hog_barns", BuyHogBarns);

}  // namespace
}  // namespace app
