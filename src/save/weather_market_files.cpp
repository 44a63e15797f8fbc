/*
 * Saves and restores the weather and market state as tagged records, one per field. Loading goes
 * through Take, or TakeHistory for price histories: a missing tag or a refused value keeps the
 * current one and the load goes on, while a failed read ends it with false. The market's tags and
 * fields stand in one table, MarketEntries, which both directions walk. LoadWeather gathers the
 * clock's values in locals, sets them together and restarts the clock last.
 */
#include "save/weather_market_files.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>
#include <vector>

#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/log.h"
#include "save/read_if_present.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

constexpr int kMinutesPerHour = 60, kHoursPerDay = 24;

// Reads `tag` into `out` when present and `valid` takes it (else logged and kept); false when the
// file is damaged there.
template <class T, class Valid>
bool Take(TaggedFileReader& r, std::string_view file, std::string_view tag, T& out, Valid valid, bool* read = nullptr) {
  // The read goes into a copy, so a failed read or a refused value leaves out untouched.
  T value = out;
  const ReadResult result = ReadIfPresent(r, tag, value);
  // Cleared before any return, so it ends up true only for a value that was present and accepted.
  if (read) *read = false;
  if (result == ReadResult::kFailed) return false;
  if (result == ReadResult::kMissing) return true;
  // A refused value still returns true: one bad field must not stop the fields after it from
  // loading.
  if (!valid(value)) {
    engine::log::Error("{}: the value of {} is out of range; it is not applied", file, tag);
    return true;
  }
  out = std::move(value);
  if (read) *read = true;
  return true;
}

bool FiniteFloat(float v) { return std::isfinite(v); }

// One field of a market, declared once for the save and the load.
using MarketField = std::variant<float*, PriceHistory*, engine::Vector2*>;
// The pointer leads into the live elevator or yard, so one entry serves as source when saving and
// as target when loading. Entries must not outlive those objects.
struct MarketEntry {
  std::string_view tag;
  MarketField field;
  bool positive = false;  // a quantity multiplier: finite and above 0
};

// Either pointer may be null, and its entries are then left out. A save writes nothing under those
// tags, so Commit keeps the file's old records of them.
std::vector<MarketEntry> MarketEntries(GrainElevator* ge, LivestockYardController* yard) {
  std::vector<MarketEntry> e;
  if (ge) {
    e.push_back({"market_update_timer", &ge->update_timer});
    // The first pair fixes the element type and the braced ones convert to it, so each loop can
    // hold fields of one type only.
    for (auto [tag, h] : {std::pair{"corn_multiplier", &ge->corn_multiplier}, {"soybeans_multiplier", &ge->soybeans_multiplier},
                          {"wheat_multiplier", &ge->wheat_multiplier}, {"barley_multiplier", &ge->barley_multiplier},
                          {"feed_multiplier", &ge->feed_multiplier}, {"milk_multiplier", &ge->milk_multiplier}})
      e.push_back({tag, h});
    // The flag makes LoadMarket refuse 0 or -0.5 here, while the timers may be 0.
    for (auto [tag, q] : {std::pair{"corn_qty_multiplier", &ge->corn_qty_multiplier},
                          {"soybeans_qty_multiplier", &ge->soybeans_qty_multiplier},
                          {"wheat_qty_multiplier", &ge->wheat_qty_multiplier},
                          {"barley_qty_multiplier", &ge->barley_qty_multiplier},
                          {"feed_qty_multiplier", &ge->feed_qty_multiplier}, {"milk_qty_multiplier", &ge->milk_qty_multiplier}})
      e.push_back({tag, q, true});
    // The tags are the stored names. After renaming one, the value in an existing file would no
    // longer be found, and its old record would stay in the file.
    for (auto [tag, d] : {std::pair{"corn_dir", &ge->corn_dir}, {"sb_dir", &ge->sb_dir}, {"w_dir", &ge->w_dir},
                          {"b_dir", &ge->b_dir}, {"f_dir", &ge->f_dir}, {"milk_dir", &ge->milk_dir}})
      e.push_back({tag, d});
  }
  if (yard) {
    // Both objects have an update_timer and share one file, so the yard's needs a tag of its own.
    e.push_back({"livestock_market_update_timer", &yard->update_timer});
    e.push_back({"beef_multiplier", &yard->beef_multiplier});
    e.push_back({"beef_qty_multiplier", &yard->beef_qty_multiplier, true});
    e.push_back({"beef_dir", &yard->beef_dir});
    e.push_back({"pig_multiplier", &yard->pig_multiplier});
    e.push_back({"pig_qty_multiplier", &yard->pig_qty_multiplier, true});
    e.push_back({"pig_dir", &yard->pig_dir});
    e.push_back({"bale_multiplier", &yard->bale_multiplier});
    e.push_back({"bale_qty_multiplier", &yard->bale_qty_multiplier, true});
    e.push_back({"bale_dir", &yard->bale_dir});
  }
  return e;
}

// A saved history replaces the current one from its first entry on.
bool TakeHistory(TaggedFileReader& r, std::string_view tag, PriceHistory& history) {
  // A vector takes however many entries the file holds; the fit to the history is made below.
  std::vector<float> saved;
  const ReadResult result = ReadIfPresent(r, tag, saved);
  if (result != ReadResult::kRead) return result == ReadResult::kMissing;
  // The empty test is needed because all_of is true for no entries. A single NaN or infinity
  // refuses the whole history, so saved and current prices are not mixed around a gap.
  if (saved.empty() || !std::all_of(saved.begin(), saved.end(), FiniteFloat)) {
    engine::log::Error("market.txt: {} holds {} entries, not all of them numbers; the history is kept", tag,
                       saved.size());
    return true;
  }
  if (saved.size() != history.size())
    engine::log::Warning("market.txt: {} holds {} entries, not {}; the first ones are taken", tag, saved.size(),
                         history.size());
  // With a history of 5 and 3 saved entries, the first 3 are replaced and the last 2 stay; with 7
  // saved, the last 2 are ignored.
  std::copy_n(saved.begin(), std::min(saved.size(), history.size()), history.begin());
  return true;
}

}  // namespace

bool SaveWeather(LevelController& level) {
  const NimbrelMobileWeatherSystem_C* clock = level.weather.get();
  TaggedFileWriter w;
  if (!w.Open(kWeatherFile)) return false;
  w.Write("globalMoisture", level.globalMoisture);
  w.Write("shader_snow_level", level.shader_snow_level);
  // Without a clock its tags are not written, and the merge in Commit keeps the ones already in
  // the file.
  if (clock) {
    // The casts select the 32-bit integer overload of Write, matching the std::int32_t locals that
    // LoadWeather reads these tags into.
    w.Write("minuteCounter", static_cast<std::int32_t>(clock->minuteCounter));
    w.Write("Hour", clock->Hour);
    w.Write("dayCounter", static_cast<std::int32_t>(clock->dayCounter));
    w.Write("monthCounter", static_cast<std::int32_t>(clock->monthCounter));
    w.Write("yearCounter", static_cast<std::int32_t>(clock->yearCounter));
    if (const NimbrelWeatherForecast* forecast = clock->UWF.get()) {
      // The explicit span selects the integer array overload, which stores the table as one
      // record.
      w.Write("Weather_YearWeather", std::span<const std::int32_t>(forecast->YearWeather));
      w.Write("Weather_YearWeatherAfternoon", std::span<const std::int32_t>(forecast->YearWeatherAfternoon));
    }
  }
  return w.Commit();
}

bool LoadWeather(LevelController& level) {
  if (level.beta_reset) return true;
  NimbrelMobileWeatherSystem_C* clock = level.weather.get();
  NimbrelWeatherForecast* forecast = clock ? clock->UWF.get() : nullptr;
  // Tested before Open because a missing file is a normal start and returns true, while a file
  // that exists but cannot be opened returns false.
  if (!TaggedSaveFile::FileExists(kWeatherFile)) {
    engine::log::Info("No Weather");
    if (forecast) forecast->current_day = 1;
    return true;
  }
  TaggedFileReader r;
  if (!r.Open(kWeatherFile)) return false;
  const std::string_view f = kWeatherFile;
  const auto any = [](auto) { return true; };
  // The chain stops at the first failed read. NaN fails both comparisons, so these range checks
  // need no separate test for it.
  if (!Take(r, f, "globalMoisture", level.globalMoisture, [](float v) { return v >= 0 && v <= 100; }) ||
      !Take(r, f, "shader_snow_level", level.shader_snow_level, [](float v) { return v >= 0 && v <= 1; }))
    return false;
  if (!clock) return true;
  const auto in = [](int lo, int hi) { return [lo, hi](std::int32_t v) { return v >= lo && v <= hi; }; };
  // The saved minute and hour go into the start time, not back into minuteCounter and Hour.
  // Starting from the present values means a missing or refused tag changes nothing.
  std::int32_t minute = clock->startTimeMinute;
  float hour = clock->startTimeHour;
  std::int32_t day = clock->dayCounter, month = clock->monthCounter, year = clock->yearCounter;
  bool day_read = false, month_read = false, year_read = false;
  // Integer bounds are inclusive, so minute 59 passes and 60 is refused. The hour is a float with
  // an open upper end: 23.75 passes, 24 does not. Day and month limits come from the clock's own
  // calendar, which must be set up before this call.
  if (!Take(r, f, "minuteCounter", minute, in(0, kMinutesPerHour - 1)) ||
      !Take(r, f, "Hour", hour, [](float v) { return v >= 0 && v < kHoursPerDay; }) ||
      !Take(r, f, "dayCounter", day, in(1, clock->numberOfDaysInMonth), &day_read) ||
      !Take(r, f, "monthCounter", month, in(1, clock->numberOfMonthsInYear), &month_read) ||
      !Take(r, f, "yearCounter", year, in(0, std::numeric_limits<std::int32_t>::max()), &year_read))
    return false;
  clock->startTimeMinute = minute;
  // Only the whole hour is kept, 13.75 becoming 13, since the minutes have their own record.
  clock->startTimeHour = std::trunc(hour);
  clock->dayCounter = day;
  clock->monthCounter = month;
  clock->yearCounter = year;
  if (forecast) {
    // Without an accepted day the forecast goes to day 1, not to the clock's day; month and year
    // then keep what the forecast had.
    forecast->current_day = day_read ? day : 1;
    if (month_read) forecast->current_month = month;
    if (year_read) forecast->current_year = year;
    if (!Take(r, f, "Weather_YearWeather", forecast->YearWeather, any) ||
        !Take(r, f, "Weather_YearWeatherAfternoon", forecast->YearWeatherAfternoon, any))
      return false;
  }
  // These come last because the start time, calendar and forecast must be in place first. A
  // forecast table that fails to read returns before them, so the clock is not restarted.
  clock->LoadTime();
  level.ChangeSeason(LevelController::SeasonChange::kRestored);
  return true;
}

bool SaveMarket(LevelController& level) {
  TaggedFileWriter w;
  if (!w.Open(kMarketFile)) return false;
  for (const MarketEntry& e : MarketEntries(level.GrainElevator.get(), level.LYC.get()))
    std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          // A history has to be passed as a float span; a float or a vector matches a Write
          // overload directly.
          if constexpr (std::is_same_v<T, PriceHistory>) w.Write(e.tag, std::span<const float>(*field));
          else w.Write(e.tag, *field);
        },
        e.field);
  return w.Commit();
}

bool LoadMarket(LevelController& level) {
  if (!TaggedSaveFile::FileExists(kMarketFile)) {
    engine::log::Info("No Market");
    return true;
  }
  TaggedFileReader r;
  if (!r.Open(kMarketFile)) return false;
  for (const MarketEntry& e : MarketEntries(level.GrainElevator.get(), level.LYC.get())) {
    // Every branch returns bool, as std::visit needs one result type for all alternatives.
    const bool ok = std::visit(
        [&](auto* field) {
          using T = std::remove_pointer_t<decltype(field)>;
          if constexpr (std::is_same_v<T, PriceHistory>) {
            return TakeHistory(r, e.tag, *field);
          } else if constexpr (std::is_same_v<T, float>) {
            // A plain float needs only to be finite, so -1 passes for a timer but not for an entry
            // marked positive.
            return Take(r, kMarketFile, e.tag, *field,
                        [&e](float v) { return std::isfinite(v) && (!e.positive || v > 0); });
          } else {
            return Take(r, kMarketFile, e.tag, *field,
                        [](const engine::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); });
          }
        },
        e.field);
    // Only a failed read gets here. Entries already taken went straight into the live objects and
    // keep their loaded values.
    if (!ok) return false;
  }
  return true;
}

}  // namespace game
