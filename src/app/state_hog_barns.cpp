// The hog barns' keys of `farm run --state`: per barn the head count, mean weight, health and
// hunger and the feed in its feeder; the shared pit's manure level; whether they are bought; every
// hog.
#include "app/farm_lookup.h"
#include "app/state.h"
#include "farm/hog_barn_controller.h"

namespace app {
namespace {

nlohmann::json Barns(const game::HogBarnController& barns) {
  nlohmann::json out = nlohmann::json::array();
  for (int barn = 0; barn < game::HogBarnController::kBarns; ++barn) {
    double weight = 0, health = 0, hunger = 0;
    int n = 0;
    for (const game::Animal& a : barns.hogs) {
      if (a.barn_number != barn) continue;
      weight += a.production;
      health += a.health;
      hunger += a.hunger;
      ++n;
    }
    out.push_back({{"animals", n},
                   {"mean_weight", n ? weight / n : 0.0},
                   {"mean_health", n ? health / n : 0.0},
                   {"mean_hunger", n ? hunger / n : 0.0},
                   {"feed", barns.feed_level_barn[static_cast<std::size_t>(barn)]}});
  }
  return out;
}

const bool kRegistered = RegisterStateWriter("hog_barns", [](const RunContext&, engine::Engine& engine,
                                                              nlohmann::json& state) {
  game::LevelController* level = FindLevel(engine);
  const game::HogBarnController* barns = level ? level->HBC.get() : nullptr;
  if (!barns) return;
  nlohmann::json hogs = nlohmann::json::array();
  for (const game::Animal& a : barns->hogs)
    hogs.push_back({{"id", a.animal_id},
                    {"barn", a.barn_number},
                    {"weight", a.production},
                    {"health", a.health},
                    {"hunger", a.hunger},
                    {"age", a.age}});
  state["hog_barns"] = {{"is_purchased", barns->is_purchased},
                        {"purchase_price", barns->purchase_price},
                        {"max_feed_level", barns->max_feed_level},
                        {"barns", Barns(*barns)},
                        {"manure_level", barns->manure_level},
                        {"hogs", std::move(hogs)}};
});

}  // namespace
}  // namespace app
