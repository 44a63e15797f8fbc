#pragma once
// The livestock buildings as the console's `feed`, `unload` and `buy-building` commands reach
// them: each building (or pen) registers itself under its console name from its own src/app file.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/console.h"
#include "farm/animal.h"

namespace app {

struct ConsoleBuilding {
  std::string name;  // as the console writes it: "pasture1", "dairy", "feedlot2", ...
  // Fills the building with AMOUNT of KIND as its loading triggers would, and adds to `line`
  // whether it was "taken" and what the building then holds. False (logged) when the scene has
  // no such building or it takes no KIND of that kind.
  std::function<bool(ConsoleContext& context, const ConsoleArgs& args, nlohmann::json& line)> feed;
  // Why the building would not take the animal in, as unloading a trailer into it; none when it
  // would. Unset for a building that keeps no animals.
  std::function<std::optional<std::string>(ConsoleContext& context, const game::Animal& animal)> refuses;
  // Takes the animal in (after `refuses` said nothing); returns the id it is kept under.
  std::function<std::string(ConsoleContext& context, game::Animal animal)> take;
};

// Called from a static initialiser; a name registered twice is refused and logged.
bool RegisterConsoleBuilding(ConsoleBuilding building);

// A building that `buy-building NAME` buys as its for-sale sign's button does: sets the line's
// "bought" and "cost" (0 when not bought); false (logged) when the scene has no such building.
using ConsolePurchase = std::function<bool(ConsoleContext& context, nlohmann::json& line)>;
bool RegisterConsolePurchase(std::string name, ConsolePurchase buy);

// Whether KIND names a load a trigger can offer: hay, straw, feed, silage or a mixer wagon's ration.
// A building offered such a load that it does not take refuses it ("taken": false); any other KIND
// fails the command.
bool IsLoad(std::string_view kind);

// Delivers `amount` in loads of at most `quantum`, as a trigger does once a physics step, until
// all is delivered or `take` refuses a load; returns what was taken.
int DeliverInLoads(int amount, int quantum, const std::function<bool(int load)>& take);

}  // namespace app
