// The markets' keys of `farm run --state`: each commodity's unit price, current multiplier,
// quantity multiplier, last move and history at the elevator and the yard; the yard's stock and
// the console's bought animals with their prices; the bales lying in the world; the dealership's
// door button and free lot space; the pastures' pens and animals.
#include <string>

#include "app/farm_lookup.h"
#include "app/state.h"
#include "farm/barn_controller.h"
#include "farm/dealership_controller.h"
#include "farm/grain_elevator.h"

namespace app {
namespace {

// "up", "down" or "steady": how the current multiplier moved at the last flip.
const char* Trend(const game::PriceHistory& h) { return h[0] > h[1] ? "up" : h[0] < h[1] ? "down" : "steady"; }

// Works for any number of series, as the elevator and the yard may differ in theirs. Trend
// compares the two front entries of the history, entry 0 being the newer: 1.10 before 1.05 reads
// "up", the reverse "down", and equal values "steady".
template <std::size_t N>
nlohmann::json Markets(const std::array<game::MarketSeries, N>& series) {
  // Keyed by the series name, so names must be unique within one market or the later series
  // replaces the earlier.
  nlohmann::json out = nlohmann::json::object();
  for (const game::MarketSeries& s : series)
    out[std::string(s.name)] = {{"price", s.UnitPrice()},
                                {"base_price", s.base_price},
                                {"multiplier", s.current()},
                                {"qty_multiplier", s.qty_multiplier},
                                {"direction", Trend(s.multiplier)},
                                {"dir", {s.dir.x, s.dir.y}},
                                {"history", s.multiplier}};
  return out;
}

// Prices come from the yard at the moment of the call and are not stored with the animal; the flag
// passed to GetAnimalPrice selects buying (true) or selling (false). The same function serves the
// yard's own stock and the animals bought through the console.
nlohmann::json Animals(const std::vector<game::Animal>& animals, const game::LivestockYardController& yard) {
  nlohmann::json out = nlohmann::json::array();
  for (const game::Animal& a : animals)
    out.push_back({{"id", a.animal_id},
                   {"type", game::AnimalTypeName(a.animal_type)},
                   {"sex", game::AnimalSexName(a.animal_sex)},
                   {"production", a.production},
                   {"age", a.age},
                   {"health", a.health},
                   {"hunger", a.hunger},
                   {"pregnancy", a.pregnancy},
                   {"buy_price", yard.GetAnimalPrice(a, true)},
                   {"sell_price", yard.GetAnimalPrice(a, false)}});
  return out;
}

// Per pen: the head count by breed and sex, mean weight and health, and the pen's stores.
nlohmann::json Pastures(const game::BarnController& barn) {
  nlohmann::json out = nlohmann::json::array();
  // Goes through all the cows once per pen, so the output has kPastures entries in pen order,
  // empty pens included. Their place in the array is the pen number.
  for (int pen = 0; pen < game::BarnController::kPastures; ++pen) {
    const std::size_t i = static_cast<std::size_t>(pen);
    nlohmann::json counts = nlohmann::json::object();
    double weight = 0, health = 0;
    int n = 0, calves = 0, pregnant = 0;
    for (const game::Animal& a : barn.cows) {
      // A cow whose barn_number matches no pen adds to no entry here, though the writer below
      // still lists it under "animals".
      if (a.barn_number != pen) continue;
      const std::string kind = std::string(game::AnimalTypeName(a.animal_type)) + "_" +
                               std::string(game::AnimalSexName(a.animal_sex));
      counts[kind] = counts.value(kind, 0) + 1;
      // For pasture cattle `production` is reported as weight.
      weight += a.production;
      health += a.health;
      // Counts cows that have a calf, not entries of their own in `cows`, so calves are not part
      // of "animals" or of the mean weight.
      calves += a.HasCalf() ? 1 : 0;
      // Only a value above 1 counts as pregnant: 1 itself does not, 1.5 does.
      pregnant += a.pregnancy > 1 ? 1 : 0;
      ++n;
    }
    // An empty pen reports means of 0.0, which avoids a division by zero, and still shows its hay
    // and grass.
    out.push_back({{"animals", n},
                   {"by_kind", std::move(counts)},
                   {"calves_at_foot", calves},
                   {"pregnant", pregnant},
                   {"mean_weight", n ? weight / n : 0.0},
                   {"mean_health", n ? health / n : 0.0},
                   {"hay", barn.feed_level_feeder[i]},
                   {"grass", barn.pasture_grass_amount[i]},
                   {"grass_removal", barn.pasture_removal_amount[i]}});
  }
  return out;
}

// Adds up to five top-level keys, none of them named "markets", which is only the name for the
// log. Without a level nothing is written; with one, "bales" is always written, while "elevator",
// "yard", "pastures" and "dealership" each need their controller.
const bool kRegistered = RegisterStateWriter("markets", [](const RunContext&, engine::Engine& engine,
                                                            nlohmann::json& state) {
  game::LevelController* level = FindLevel(engine);
  if (!level) return;
  if (game::GrainElevator* elevator = level->GrainElevator.get()) state["elevator"] = Markets(elevator->Commodities());
  if (game::LivestockYardController* yard = level->LYC.get()) {
    // FindLotSpace returns a position by value, so the zero vector stands for no free place and
    // becomes null below. Any other position is written as an array of x, y and z.
    const engine::Vector3 lot = yard->FindLotSpace();
    // Can be null when there is no console livestock; "bought_animals" is then an empty array, so
    // the key is present either way.
    const ConsoleLivestock* held = FindConsoleLivestock(*yard, false);
    state["yard"] = {{"markets", Markets(yard->Commodities())},
                     {"animals", Animals(yard->lyc_animals, *yard)},
                     {"bought_animals", Animals(held ? held->animals : std::vector<game::Animal>(), *yard)},
                     {"bale_cost", {{"round", yard->BaleCost(0)}, {"square", yard->BaleCost(1)}}},
                     {"free_bale_lot", lot == engine::Vector3::Zero() ? nlohmann::json() : nlohmann::json{lot.x, lot.y, lot.z}},
                     {"show_hay_purchase", yard->show_hay_purchase}};
  }
  state["bales"] = {{"RoundBalesHay", level->RoundBalesHay.size()},
                    {"SquareBalesHay", level->SquareBalesHay.size()},
                    {"RoundBalesStraw", level->RoundBalesStraw.size()},
                    {"SquareBalesStraw", level->SquareBalesStraw.size()}};
  if (const game::BarnController* barn = level->BC.get()) {
    // The raw record of each cow, calf fields included, beside the per-pen sums of Pastures. A
    // reader can check one against the other by grouping on "pen".
    nlohmann::json animals = nlohmann::json::array();
    for (const game::Animal& a : barn->cows)
      animals.push_back({{"id", a.animal_id},
                         {"pen", a.barn_number},
                         {"type", game::AnimalTypeName(a.animal_type)},
                         {"sex", game::AnimalSexName(a.animal_sex)},
                         {"weight", a.production},
                         {"health", a.health},
                         {"hunger", a.hunger},
                         {"age", a.age},
                         {"pregnancy", a.pregnancy},
                         {"child_id", a.child_id},
                         {"child_age", a.child_age}});
    state["pastures"] = {{"pens", Pastures(*barn)},
                         {"animals", std::move(animals)},
                         {"objects", barn->animal_gameobjects.size()},
                         {"calf_objects", barn->animal_child_gameobjects.size()}};
  }
  // Here a missing space is a null pointer, and the key is written as null; a free one is given by
  // its object's name.
  if (const game::DealershipController* dealer = level->DLC.get()) {
    const engine::Transform* space = dealer->FindLotSpace();
    state["dealership"] = {{"door_button", dealer->showDealershipButton},
                           {"free_lot_space", space ? nlohmann::json(space->object().name()) : nlohmann::json()}};
  }
});

}  // namespace
}  // namespace app
