// The dairy and the feedlot on the console: feed fills their silo, feed bins and mounds as the
// loading triggers do, unload takes in bought animals as unloading a trailer does, and
// buy-building pays for a building as its purchase button does.
#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

#include "app/console.h"
#include "app/console_buildings.h"
#include "app/farm_lookup.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/feed_ration.h"
#include "platform/core/log.h"

namespace app {
namespace {

using game::Animal;

// What one physics step of a trigger moves: a feed wagon or silo auger 125, a mixer wagon 3 for
// each of hay, straw and feed in its mix and 6 for silage.
constexpr int kBinLoad = 125;
int MixerLoad(const game::RationMix& mix) {
  return (mix.hay > 0 ? 3 : 0) + (mix.straw > 0 ? 3 : 0) + (mix.feed > 0 ? 3 : 0) + (mix.silage > 0 ? 6 : 0);
}

// The livestock menus' limits on what each building takes in.
constexpr std::size_t kDairyHead = 200;
constexpr std::size_t kFeedlotHeadPerPen = 20;

game::DairyFarmController* Dairy(ConsoleContext& context) {
  game::LevelController* level = FindLevel(context.engine);
  return level ? level->DFC.get() : nullptr;
}
game::FeedLotController* Feedlot(ConsoleContext& context) {
  game::LevelController* level = FindLevel(context.engine);
  return level ? level->FLC.get() : nullptr;
}

template <class T>
T* Need(T* building, std::string_view command, std::string_view what) {
  if (!building) engine::log::Error("{}: the scene has no {}", command, what);
  return building;
}

nlohmann::json Mound(const game::FeedBunk& bunk, std::size_t m) {
  return {{"mound", m + 1}, {"storage", bunk.feed_mounds_storage[m]}, {"quality", bunk.feed_mound_quality[m]}};
}

// A ration KIND onto mound MOUND (default 1) of `bunk` through `add` (the building's
// AddToFeedMound), in mixer-wagon loads. Another load is refused ("taken": false); false when KIND
// is no load or the mound is not there.
template <class Add>
bool FeedMound(const ConsoleArgs& args, const game::FeedBunk& bunk, nlohmann::json& line, Add add) {
  const std::optional<game::RationMix> mix = game::ParseRation(args.Text("KIND"));
  if (!mix && IsLoad(args.Text("KIND")) && !args.Has("MOUND")) {  // a load this building does not take
    line["taken"] = false;
    line["delivered"] = 0;
    return true;
  }
  const std::size_t m = static_cast<std::size_t>(args.Int("MOUND", 1) - 1);
  if (!mix || m >= bunk.size() || !bunk.feed_mounds[m]) {
    engine::log::Error("feed: {} takes feed, silage where it has a silo, or a ration HAY:STRAW:FEED:SILAGE on "
                       "a mound 1 to {}",
                       args.Text("BUILDING"), bunk.size());
    return false;
  }
  const std::string name = bunk.feed_mounds[m]->name();
  const int taken = DeliverInLoads(args.Int("AMOUNT"), MixerLoad(*mix), [&](int load) {
    return add(name, args.Text("KIND"), load);
  });
  line["taken"] = taken > 0;
  line["delivered"] = taken;
  line.update(Mound(bunk, m));
  return true;
}

// KIND "feed" into the feed bins in a feed wagon's loads; false for any other KIND or a MOUND.
template <class Add>
std::optional<bool> FeedStore(const ConsoleArgs& args, std::string_view kind, nlohmann::json& line,
                              std::int32_t& store, Add add) {
  if (args.Text("KIND") != kind) return std::nullopt;
  if (args.Has("MOUND")) {
    engine::log::Error("feed: {} goes into {}'s store, not onto a mound", kind, args.Text("BUILDING"));
    return false;
  }
  const int taken = DeliverInLoads(args.Int("AMOUNT"), kBinLoad, add);
  line["taken"] = taken > 0;
  line["delivered"] = taken;
  line["level"] = store;
  return true;
}

ConsoleBuilding DairyBuilding() {
  ConsoleBuilding b;
  b.name = "dairy";
  b.feed = [](ConsoleContext& context, const ConsoleArgs& args, nlohmann::json& line) {
    game::DairyFarmController* dairy = Need(Dairy(context), "feed", "dairy");
    if (!dairy) return false;
    if (auto done = FeedStore(args, "feed", line, dairy->storage_feedbins, [&](int n) { return dairy->AddFeed(n); }))
      return *done;
    if (auto done = FeedStore(args, "silage", line, dairy->storage_silage, [&](int n) { return dairy->AddSilage(n); }))
      return *done;
    return FeedMound(args, dairy->bunk, line, [&](std::string_view name, std::string_view mix, int n) {
      return dairy->AddToFeedMound(name, mix, n);
    });
  };
  b.refuses = [](ConsoleContext& context, const Animal& a) -> std::optional<std::string> {
    const game::DairyFarmController* dairy = Dairy(context);
    if (!dairy) return "the scene has no dairy";
    if (a.animal_type != Animal::AnimalType::dairy_cow) return "the dairy keeps dairy cows";
    if (!dairy->sale.is_purchased) return "the dairy is not bought";
    if (dairy->dairy_cows.size() >= kDairyHead) return "the dairy holds " + std::to_string(kDairyHead) + " cows";
    return std::nullopt;
  };
  b.take = [](ConsoleContext& context, Animal animal) { return Dairy(context)->AddAnimal(std::move(animal)); };
  return b;
}

ConsoleBuilding FeedlotPen(int pen) {
  ConsoleBuilding b;
  b.name = "feedlot" + std::to_string(pen + 1);
  b.feed = [pen](ConsoleContext& context, const ConsoleArgs& args, nlohmann::json& line) {
    game::FeedLotController* lot = Need(Feedlot(context), "feed", "feedlot");
    if (!lot) return false;
    if (auto done = FeedStore(args, "feed", line, lot->storage_feedbins, [&](int n) { return lot->AddFeed(n); }))
      return *done;
    return FeedMound(args, lot->bunks[static_cast<std::size_t>(pen)], line,
                     [&](std::string_view name, std::string_view mix, int n) {
                       return lot->AddToFeedMound(name, mix, n, pen);
                     });
  };
  b.refuses = [pen](ConsoleContext& context, const Animal& a) -> std::optional<std::string> {
    const game::FeedLotController* lot = Feedlot(context);
    if (!lot) return "the scene has no feedlot";
    if (a.animal_type != Animal::AnimalType::beef_cow_angus && a.animal_type != Animal::AnimalType::beef_cow_hereford)
      return "the feedlot keeps beef cattle";
    if (a.animal_sex == Animal::AnimalSex::bull || a.HasCalf() || a.pregnancy > 1)
      return "the feedlot takes no bulls, cows with calves or pregnant cows";
    if (!lot->sale.is_purchased) return "the feedlot is not bought";
    const auto head = std::count_if(lot->feedlot_cows.begin(), lot->feedlot_cows.end(),
                                    [&](const Animal& c) { return c.barn_number == pen; });
    if (static_cast<std::size_t>(head) >= kFeedlotHeadPerPen)
      return "the pen holds " + std::to_string(kFeedlotHeadPerPen) + " head";
    return std::nullopt;
  };
  b.take = [pen](ConsoleContext& context, Animal animal) {
    animal.barn_number = pen;
    return Feedlot(context)->AddAnimal(std::move(animal));
  };
  return b;
}

// The purchase buttons at the dairy's and the feedlot's for-sale signs.
template <class Building>
ConsolePurchase Buy(Building* (*find)(ConsoleContext&), std::string_view what) {
  return [find, what](ConsoleContext& context, nlohmann::json& line) {
    game::LevelController* level = FindLevel(context.engine);
    Building* building = level ? Need(find(context), "buy-building", what) : nullptr;
    if (!building) return false;
    const bool bought = building->sale.Purchase(*level);
    line["bought"] = bought;
    line["cost"] = bought ? building->sale.purchase_price : 0.0f;
    return true;
  };
}

const bool kRegistered =
    RegisterConsoleBuilding(DairyBuilding()) && RegisterConsoleBuilding(FeedlotPen(0)) &&
    RegisterConsoleBuilding(FeedlotPen(1)) &&
    RegisterConsolePurchase("dairy", Buy(Dairy, "dairy")) && RegisterConsolePurchase("feedlot", Buy(Feedlot, "feedlot"));

}  // namespace
}  // namespace app
