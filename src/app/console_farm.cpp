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

// The livestock buildings' pens by the console's names for them: which building, which pen of it,
// and what its feeder takes.
enum class Building { pastures, hog_barns };
struct Pen {
  std::string_view name;
  Building building;
  int pen;
  std::string_view feed;  // the kind of load its feeder takes
};
constexpr std::array<Pen, 5> kPens{{{"pasture1", Building::pastures, 0, "hay"},
                                    {"pasture2", Building::pastures, 1, "hay"},
                                    {"pasture3", Building::pastures, 2, "hay"},
                                    {"hogbarn1", Building::hog_barns, 0, "feed"},
                                    {"hogbarn2", Building::hog_barns, 1, "feed"}}};
constexpr std::array<std::string_view, 2> kFeedKinds = {"hay", "feed"};

std::array<std::string_view, kPens.size()> PenNames() {
  std::array<std::string_view, kPens.size()> names;
  std::transform(kPens.begin(), kPens.end(), names.begin(), [](const Pen& p) { return p.name; });
  return names;
}

const Pen& PenOf(const ConsoleArgs& args) {
  return *std::find_if(kPens.begin(), kPens.end(), [&](const Pen& p) { return p.name == args.Text("BUILDING"); });
}

game::BarnController* Pastures(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevel(context.engine);
  return Need(args, level ? level->BC.get() : nullptr, "pastures");
}

game::HogBarnController* HogBarns(ConsoleContext& context, const ConsoleArgs& args) {
  game::LevelController* level = FindLevel(context.engine);
  return Need(args, level ? level->HBC.get() : nullptr, "hog barns");
}

// feed BUILDING KIND AMOUNT: as a loading trigger delivers it; "taken": false when the building
// refuses it (a full feeder, or a kind its feeder does not take), with nothing put in.
bool FeedCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const int amount = args.Int("AMOUNT");
  const Pen& pen = PenOf(args);
  const bool fits = args.Text("KIND") == pen.feed;
  bool taken = false;
  double level = 0;
  if (pen.building == Building::pastures) {
    game::BarnController* pastures = Pastures(context, args);
    if (!pastures) return false;
    taken = fits && pastures->AddHay(pen.pen, static_cast<float>(amount));
    level = pastures->feed_level_feeder[static_cast<std::size_t>(pen.pen)];
  } else {
    game::HogBarnController* barns = HogBarns(context, args);
    if (!barns) return false;
    taken = fits && barns->AddFeed(pen.pen, amount);
    level = barns->feed_level_barn[static_cast<std::size_t>(pen.pen)];
  }
  Print(context, {{"command", "feed"}, {"building", pen.name}, {"kind", args.Text("KIND")}, {"amount", amount},
                  {"taken", taken}, {"level", level}});
  return true;
}

// Puts a bought animal into a pen as the livestock menus would: the pastures keep beef cattle, the
// hog barns pigs once they are bought, at most 1000 in a barn. The id it is kept under, or
// nothing (logged) when the pen refuses it.
std::optional<std::string> IntoPen(ConsoleContext& context, const ConsoleArgs& args, const Pen& pen, Animal& animal,
                                   const std::vector<Animal>& held) {
  const auto refuse = [&](std::string_view why) -> std::optional<std::string> {
    engine::log::Error("unload: {} is a {}; {}", animal.animal_id, game::AnimalTypeName(animal.animal_type), why);
    return std::nullopt;
  };
  if (pen.building == Building::pastures) {
    game::BarnController* pastures = Pastures(context, args);
    if (!pastures) return std::nullopt;
    if (animal.animal_type != Animal::AnimalType::beef_cow_angus && animal.animal_type != Animal::AnimalType::beef_cow_hereford)
      return refuse("the pastures keep beef cattle");
    animal.barn_number = pen.pen;
    if (pastures->Find(animal.animal_id))  // ids of the yard's purchases are not checked against the pens
      animal.animal_id = game::NewAnimalId(game::IdsOf({pastures->cows, held}));
    pastures->AddAnimal(std::move(animal));
    return pastures->cows.back().animal_id;
  }
  game::HogBarnController* barns = HogBarns(context, args);
  if (!barns) return std::nullopt;
  if (animal.animal_type != Animal::AnimalType::pig) return refuse("the hog barns keep pigs");
  if (!barns->is_purchased) return refuse("the hog barns are not bought yet");
  if (barns->CountIn(pen.pen) >= game::HogBarnController::kMaxHogsPerBarn) return refuse("that barn is full");
  animal.barn_number = pen.pen;
  if (std::any_of(barns->hogs.begin(), barns->hogs.end(), [&](const Animal& h) { return h.animal_id == animal.animal_id; }))
    animal.animal_id = game::NewAnimalId(game::IdsOf({barns->hogs, held}));
  barns->hogs.push_back(std::move(animal));
  return barns->hogs.back().animal_id;
}

// unload BUILDING ANIMAL_ID: moves one of the console's bought animals into a pen, as unloading a
// livestock trailer does; a refused animal stays on the console's list.
bool UnloadCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const std::string& id = args.Text("ANIMAL_ID");
  game::LivestockYardController* yard = Yard(context, args);
  ConsoleLivestock* held = yard ? FindConsoleLivestock(*yard, false) : nullptr;
  const auto it = held ? std::find_if(held->animals.begin(), held->animals.end(),
                                      [&](const Animal& a) { return a.animal_id == id; })
                       : std::vector<Animal>::iterator();
  if (!held || it == held->animals.end()) {
    if (yard) engine::log::Error("unload: no bought animal with id \"{}\"", id);
    return false;
  }
  Animal animal = *it;
  const Pen& pen = PenOf(args);
  const std::optional<std::string> kept = IntoPen(context, args, pen, animal, held->animals);
  if (!kept) return false;
  held->animals.erase(std::find_if(held->animals.begin(), held->animals.end(), [&](const Animal& a) { return a.animal_id == id; }));
  Print(context, {{"command", "unload"}, {"building", pen.name}, {"id", *kept}});
  return true;
}

// buy-building BUILDING: the purchase button at a building's for-sale sign; "bought": false, with
// nothing paid, when it is bought already or the money does not cover the price.
bool BuyBuildingCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::HogBarnController* barns = HogBarns(context, args);
  if (!barns) return false;
  const bool bought = barns->Purchase();
  Print(context, {{"command", "buy-building"}, {"building", args.Text("BUILDING")}, {"bought", bought},
                  {"cost", bought ? barns->purchase_price : 0.0f}});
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
    RegisterConsoleCommand({"feed", {Kinds("BUILDING", PenNames()), Kinds("KIND", kFeedKinds), kAmount}, FeedCommand}) &&
    RegisterConsoleCommand({"unload", {Kinds("BUILDING", PenNames()), TextArg("ANIMAL_ID")}, UnloadCommand}) &&
    RegisterConsoleCommand({"buy-building", {ChoiceArg("BUILDING", {"hog_barns"})}, BuyBuildingCommand});

}  // namespace
}  // namespace app
