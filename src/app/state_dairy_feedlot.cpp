// The dairy's and the feedlot's keys of `farm run --state`: whether each is bought, its animals by
// kind with their mean yield or weight, health and hunger, its feed in the stores and on each
// mound, the milk in the tank and the manure in the pit and piles, and every animal.
#include <string>

#include "app/farm_lookup.h"
#include "app/state.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"

namespace app {
namespace {

using game::Animal;

// Count by kind (type and sex), mean production, health and hunger of the animals `in` takes.
template <class In>
nlohmann::json Herd(const std::vector<Animal>& animals, std::string_view production, In in) {
  // Starts as an object, so a herd without animals gives {} here and not null.
  nlohmann::json counts = nlohmann::json::object();
  double sum_production = 0, health = 0, hunger = 0;
  int n = 0;
  for (const Animal& a : animals) {
    if (!in(a)) continue;
    // The key joins both names with an underscore, so each pairing of type and sex has its own
    // count; a kind with no animals has no key.
    const std::string kind = std::string(game::AnimalTypeName(a.animal_type)) + "_" +
                             std::string(game::AnimalSexName(a.animal_sex));
    counts[kind] = counts.value(kind, 0) + 1;
    sum_production += a.production;
    health += a.health;
    hunger += a.hunger;
    ++n;
  }
  // `production` is the caller's word for the same field: "yield" makes the key "mean_yield",
  // "weight" makes "mean_weight". Productions of 10, 20 and 30 give 60 / 3 = 20. With n at 0 the
  // means are 0.0, because 0.0 / 0 would be NaN, which JSON cannot hold.
  return {{"animals", n},
          {"by_kind", std::move(counts)},
          {std::string("mean_") + std::string(production), n ? sum_production / n : 0.0},
          {"mean_health", n ? health / n : 0.0},
          {"mean_hunger", n ? hunger / n : 0.0}};
}

// Storage and quality are parallel arrays: index m in both is the same mound, and the output keeps
// that order.
nlohmann::json Mounds(const game::FeedBunk& bunk) {
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t m = 0; m < bunk.size(); ++m)
    out.push_back({{"storage", bunk.feed_mounds_storage[m]}, {"quality", bunk.feed_mound_quality[m]}});
  return out;
}

// One record per animal in the controller's order, with no filter. `production` names the key here
// as it does in Herd, so the two must be given the same word to match.
nlohmann::json Each(const std::vector<Animal>& animals, std::string_view production) {
  nlohmann::json out = nlohmann::json::array();
  for (const Animal& a : animals)
    out.push_back({{"id", a.animal_id},
                   {"pen", a.barn_number},
                   {"type", game::AnimalTypeName(a.animal_type)},
                   {"sex", game::AnimalSexName(a.animal_sex)},
                   {std::string(production), a.production},
                   {"health", a.health},
                   {"hunger", a.hunger},
                   {"age", a.age}});
  return out;
}

nlohmann::json Dairy(const game::DairyFarmController& dairy) {
  // The filter takes every cow, whatever its barn_number, so these totals cover the whole dairy.
  nlohmann::json out = Herd(dairy.dairy_cows, "yield", [](const Animal&) { return true; });
  // update() merges into Herd's object and replaces keys of the same name. Herd has already used
  // "animals" for the head count, so the list of cows goes under "cows"; naming it "animals" would
  // overwrite the count.
  out.update({{"is_purchased", dairy.sale.is_purchased},
              {"purchase_price", dairy.sale.purchase_price},
              {"silage", dairy.storage_silage},
              {"feedbins", dairy.storage_feedbins},
              {"mounds", Mounds(dairy.bunk)},
              {"total_feed", dairy.bunk.Total()},
              {"milk", dairy.milk_storage},
              {"manure_pile", dairy.manure_bunk_pile_lvl},
              {"cows", Each(dairy.dairy_cows, "yield")},
              {"objects", dairy.animal_gameobjects.size()}});
  return out;
}

// Herd figures are given per pen, not for the lot as a whole, which leaves "animals" free at the
// top level for the full list; inside a pen "animals" is a count.
nlohmann::json Feedlot(const game::FeedLotController& lot) {
  nlohmann::json pens = nlohmann::json::array();
  for (int pen = 0; pen < game::FeedLotController::kPens; ++pen) {
    const std::size_t i = static_cast<std::size_t>(pen);
    // Pens are numbered from 0 and matched to barn_number. An animal whose number is outside 0 to
    // kPens - 1 is counted in no pen but still appears in the "animals" list below.
    nlohmann::json p = Herd(lot.feedlot_cows, "weight", [pen](const Animal& a) { return a.barn_number == pen; });
    p.update({{"mounds", Mounds(lot.bunks[i])}, {"total_feed", lot.bunks[i].Total()},
              {"manure_pile", lot.manure_bunk_pile_lvl[i]}});
    pens.push_back(std::move(p));
  }
  return {{"is_purchased", lot.sale.is_purchased},
          {"purchase_price", lot.sale.purchase_price},
          {"pens", std::move(pens)},
          {"feedbins", lot.storage_feedbins},
          {"manure_pit", lot.manure_level},
          {"animals", Each(lot.feedlot_cows, "weight")},
          {"objects", lot.animal_gameobjects.size()}};
}

// The string only names the writer in the log; the keys are "dairy" and "feedlot". Each is left
// out when its controller is not there, and both are when the engine has no level, so a reader
// must allow for their absence.
const bool kRegistered = RegisterStateWriter("dairy and feedlot", [](const RunContext&, engine::Engine& engine,
                                                                    nlohmann::json& state) {
  game::LevelController* level = FindLevel(engine);
  if (!level) return;
  if (const game::DairyFarmController* dairy = level->DFC.get()) state["dairy"] = Dairy(*dairy);
  if (const game::FeedLotController* lot = level->FLC.get()) state["feedlot"] = Feedlot(*lot);
});

}  // namespace
}  // namespace app
