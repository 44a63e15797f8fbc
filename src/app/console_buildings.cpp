// feed BUILDING KIND AMOUNT [MOUND], unload BUILDING ANIMAL_ID and buy-building BUILDING, over the
// registered buildings.
#include "app/console_buildings.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "app/farm_lookup.h"
#include "farm/feed_ration.h"
#include "platform/core/log.h"

namespace app {
namespace {

// Built on first call, so registrations from other files' static initialisers find a live map
// whatever order those files are initialised in.
std::map<std::string, ConsoleBuilding, std::less<>>& Buildings() {
  static std::map<std::string, ConsoleBuilding, std::less<>> buildings;
  return buildings;
}

// Kept apart from Buildings() because the names differ: "hog_barns" is bought as one, while
// "hogbarn1" and "hogbarn2" are fed separately.
std::map<std::string, ConsolePurchase, std::less<>>& Purchases() {
  static std::map<std::string, ConsolePurchase, std::less<>> purchases;
  return purchases;
}

template <class Map>
std::string Names(const Map& map) {
  std::string names;
  for (const auto& [name, entry] : map) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// Shared by feed and unload. The pointer stays good after later registrations, since map entries
// don't move and none is erased.
const ConsoleBuilding* Find(const ConsoleArgs& args) {
  const auto it = Buildings().find(args.Text("BUILDING"));
  if (it == Buildings().end()) {
    engine::log::Error("{}: no building \"{}\"; there are {}", args.command(), args.Text("BUILDING"),
                       Names(Buildings()));
    return nullptr;
  }
  return &it->second;
}

double Money(ConsoleContext& context) {
  const game::LevelController* level = FindLevel(context.engine);
  return level ? level->PlayerMoney : 0;
}

bool FeedCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const ConsoleBuilding* building = Find(args);
  if (!building) return false;
  nlohmann::json line = {{"command", "feed"}, {"building", args.Text("BUILDING")}, {"kind", args.Text("KIND")},
                         {"amount", args.Int("AMOUNT")}};
  // The callback adds its results to `line`. A refused load still returns true and prints with
  // "taken": false; only a false return suppresses the output.
  if (!building->feed(context, args, line)) return false;
  line["money"] = Money(context);
  context.out << line.dump() << '\n';
  return true;
}

// Moves one of the console's bought animals into the building, as unloading a livestock trailer
// does; an animal the building refuses stays on the console's list.
bool UnloadCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const std::string& id = args.Text("ANIMAL_ID");
  const ConsoleBuilding* building = Find(args);
  if (!building) return false;
  // An unset `take` marks a building that keeps no animals; calling it would throw.
  if (!building->take) {
    engine::log::Error("unload: {} keeps no animals", building->name);
    return false;
  }
  game::LevelController* level = FindLevel(context.engine);
  game::LivestockYardController* yard = level ? level->LYC.get() : nullptr;
  ConsoleLivestock* held = yard ? FindConsoleLivestock(*yard, false) : nullptr;
  // The empty iterator only gives both branches one type; it is never compared, because `!held` is
  // tested first below.
  const auto it = held ? std::find_if(held->animals.begin(), held->animals.end(),
                                      [&](const game::Animal& a) { return a.animal_id == id; })
                       : std::vector<game::Animal>::iterator();
  if (!held || it == held->animals.end()) {
    engine::log::Error("unload: no bought animal with id \"{}\"", id);
    return false;
  }
  // Asked while the animal is still on the list, so a refusal leaves nothing to undo.
  if (const std::optional<std::string> why = building->refuses(context, *it)) {
    engine::log::Error("unload: {} into {}: {}", id, building->name, *why);
    return false;
  }
  // Moved out before the erase, which destroys the element and invalidates `it`.
  game::Animal animal = std::move(*it);
  held->animals.erase(it);
  // The id can change here: a pasture or hog barn gives a new one when it already holds that id,
  // so the output prints `kept`, not the id typed.
  const std::string kept = building->take(context, std::move(animal));
  context.out << nlohmann::json{{"command", "unload"}, {"building", building->name}, {"id", kept},
                                {"money", Money(context)}}
                     .dump()
              << '\n';
  return true;
}

bool BuyBuildingCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const auto it = Purchases().find(args.Text("BUILDING"));
  if (it == Purchases().end()) {
    engine::log::Error("buy-building: no building \"{}\" for sale; there are {}", args.Text("BUILDING"),
                       Names(Purchases()));
    return false;
  }
  nlohmann::json line = {{"command", "buy-building"}, {"building", it->first}};
  // A purchase that doesn't go through still counts as carried out and prints "bought": false.
  if (!it->second(context, line)) return false;
  line["money"] = Money(context);
  context.out << line.dump() << '\n';
  return true;
}

// Registration stops at the first refusal, as && short-circuits. MOUND is optional and counted
// from 1, as the feed callbacks subtract 1 to get an index.
const bool kRegistered =
    RegisterConsoleCommand({"feed",
                            {TextArg("BUILDING"), TextArg("KIND"), IntArg("AMOUNT").AtLeast(1),
                             IntArg("MOUND").AtLeast(1).Optional(1)},
                            FeedCommand}) &&
    RegisterConsoleCommand({"unload", {TextArg("BUILDING"), TextArg("ANIMAL_ID")}, UnloadCommand}) &&
    RegisterConsoleCommand({"buy-building", {TextArg("BUILDING")}, BuyBuildingCommand});

}  // namespace

bool RegisterConsoleBuilding(ConsoleBuilding building) {
  if (building.name.empty() || !building.feed || Buildings().contains(building.name)) {
    engine::log::Error("console building \"{}\" is refused: unnamed, without a feed, or registered twice",
                       building.name);
    return false;
  }
  // UnloadCommand calls `refuses` unchecked, so a building that sets only `take` gets one that
  // accepts every animal.
  if (building.take && !building.refuses) building.refuses = [](ConsoleContext&, const game::Animal&) {
    return std::optional<std::string>();
  };
  // A copy, so the stored building keeps its own name, which unload prints.
  std::string name = building.name;
  Buildings().emplace(std::move(name), std::move(building));
  return true;
}

// An empty function is turned away here because BuyBuildingCommand calls the entry without testing
// it.
bool RegisterConsolePurchase(std::string name, ConsolePurchase buy) {
  if (name.empty() || !buy || Purchases().contains(name)) {
    engine::log::Error("console purchase \"{}\" is refused: unnamed, empty, or registered twice", name);
    return false;
  }
  Purchases().emplace(std::move(name), std::move(buy));
  return true;
}

bool IsLoad(std::string_view kind) {
  return kind == "hay" || kind == "straw" || kind == "feed" || kind == "silage" || game::ParseRation(kind).has_value();
}

int DeliverInLoads(int amount, int quantum, const std::function<bool(int load)>& take) {
  int delivered = 0;
  // With amount 300 and quantum 125 the loads are 125, 125 and 50. A quantum of 0, which MixerLoad
  // gives for a mix with no parts, delivers nothing instead of looping forever.
  while (quantum > 0 && delivered < amount) {
    const int load = std::min(quantum, amount - delivered);
    // A refused load adds nothing to the total: if the second load of 125 is refused, 125 is
    // returned.
    if (!take(load)) break;
    delivered += load;
  }
  return delivered;
}

}  // namespace app
