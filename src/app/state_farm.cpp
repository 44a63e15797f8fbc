// The markets' keys of `farm run --state`: each commodity's unit price, current multiplier,
// quantity multiplier, last move and history at the elevator and the yard; the yard's stock and
// the console's bought animals with their prices; the bales lying in the world; the dealership's
// door button and free lot space.
#include <string>

#include "app/farm_lookup.h"
#include "app/state.h"
#include "farm/dealership_controller.h"
#include "farm/grain_elevator.h"

namespace app {
namespace {

// "up", "down" or "steady": how the current multiplier moved at the last flip.
const char* Trend(const game::PriceHistory& h) { return h[0] > h[1] ? "up" : h[0] < h[1] ? "down" : "steady"; }

template <std::size_t N>
nlohmann::json Markets(const std::array<game::MarketSeries, N>& series) {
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

const bool kRegistered = RegisterStateWriter("markets", [](const RunContext&, engine::Engine& engine,
                                                            nlohmann::json& state) {
  game::LevelController* level = FindLevel(engine);
  if (!level) return;
  if (game::GrainElevator* elevator = level->GrainElevator.get()) state["elevator"] = Markets(elevator->Commodities());
  if (game::LivestockYardController* yard = level->LYC.get()) {
    const engine::Vector3 lot = yard->FindLotSpace();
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
  if (const game::DealershipController* dealer = level->DLC.get()) {
    const engine::Transform* space = dealer->FindLotSpace();
    state["dealership"] = {{"door_button", dealer->showDealershipButton},
                           {"free_lot_space", space ? nlohmann::json(space->object().name()) : nlohmann::json()}};
  }
});

}  // namespace
}  // namespace app
