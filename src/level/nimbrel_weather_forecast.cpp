/*
 * Rolls a year of morning and afternoon weather and writes the current slot's type and temperature
 * into the clock every frame. Awake finds the clock, Start makes sure it has started and notes its
 * month and year, and Update compares these with the clock: a changed year rolls new tables, a
 * step into a new season raises change_season. AdoptCalendar notes a calendar that was set from
 * outside, so that Update sees no change in it. Without a clock these methods do nothing more.
 */
#include "level/nimbrel_weather_forecast.h"

#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/mathf.h"
#include "platform/net/network_scene.h"
#include "platform/random/random.h"

namespace game {
namespace {

// Base chance of precipitation of each slot's morning and afternoon.
constexpr std::array<float, NimbrelWeatherForecast::kSlots> kMorningChance{
    0.3f, 0.5f, 0.3f,  0.5f, 0.1f,  0.3f,  0.2f, 0.35f, 0.2f, 0.65f, 0.3f, 0.3f,
    0.35f, 0.25f, 0.15f, 0.25f, 0.3f, 0.3f, 0.45f, 0.85f, 0.5f, 0.5f, 0.3f, 0.5f};
constexpr std::array<float, NimbrelWeatherForecast::kSlots> kAfternoonChance{
    0.4f, 0.2f, 0.3f,  0.3f, 0.35f, 0.2f, 0.2f, 0.3f, 0.2f, 0.25f, 0.4f, 0.2f,
    0.35f, 0.35f, 0.15f, 0.25f, 0.4f, 0.2f, 0.45f, 0.6f, 0.5f, 0.5f, 0.3f, 0.5f};
// Multiplier of the worse quarter: a wetter spring, a drought summer, a wetter fall and winter.
constexpr std::array<float, 4> kWorseMultiplier{1.75f, 0.3f, 1.3f, 1.5f};

// Month 1 is March, so the seasons begin in months 1, 4, 7 and 10. Only the step from the month
// just before counts; a jump such as 2 to 4 is no season start.
bool IsSeasonStart(int from, int to) {
  return (from == 3 && to == 4) || (from == 6 && to == 7) || (from == 9 && to == 10) || (from == 12 && to == 1);
}

// The list must not be empty, which GenerateForecast checks before it rolls. The upper bound of
// Range is exclusive, so the index stays inside the list.
int Draw(engine::Random& random, const std::vector<int>& types) {
  return types[static_cast<size_t>(random.Range(0, static_cast<int>(types.size())))];
}

}  // namespace

const std::array<int, NimbrelWeatherForecast::kSlots> NimbrelWeatherForecast::kDefaultWeather{
    7, 2, 11, 3, 4, 8, 11, 8, 2, 8, 4, 3, 8, 4, 2, 11, 7, 2, 8, 2, 4, 3, 7, 1};
const std::array<int, NimbrelWeatherForecast::kSlots> NimbrelWeatherForecast::kDefaultTemperature{
    40, 40, 50, 50, 60, 60, 70, 70, 80, 80, 75, 75, 65, 65, 55, 55, 45, 45, 30, 30, 25, 25, 30, 30};

// Only the quarter picked as worse_season is scaled. Slot 8 in the morning has 0.2, or 0.2 × 0.3 =
// 0.06 in a drought summer. The result may exceed 1: slot 19 in a worse winter gives 0.85 × 1.5 =
// 1.275, which makes that morning certainly wet.
float NimbrelWeatherForecast::PrecipitationChance(int slot, bool afternoon, int worse_season) {
  slot = engine::math::Clamp(slot, 0, kSlots - 1);
  const int quarter = slot / kSlotsPerQuarter;
  const float multiplier = quarter == worse_season ? kWorseMultiplier[static_cast<size_t>(quarter)] : 1.0f;
  const auto s = static_cast<size_t>(slot);
  return multiplier * (afternoon ? kAfternoonChance[s] : kMorningChance[s]);
}

void NimbrelWeatherForecast::Awake() {
  engine::SceneObject* nimbrel = scene().FindWithTag(kNimbrelTag);
  nimbrel_object = nimbrel;
  weather_system = nimbrel ? nimbrel->GetComponent<NimbrelMobileWeatherSystem_C>() : nullptr;
  if (!weather_system) {
    engine::log::Error("Weather forecast on \"{}\": no object tagged \"{}\" with a clock; the forecast does nothing",
                       name(), kNimbrelTag);
    return;
  }
  weather_system->UWF = this;
}

void NimbrelWeatherForecast::Start() {
  if (!weather_system) return;
  // The clock may raise its year from 0 to 1 as it starts. Were the year noted before that, the
  // first Update would take the rise for a new year and roll the tables again.
  weather_system->EnsureStarted();
  weather_system->staticWeather = true;
  current_month = weather_system->monthCounter;
  current_year = weather_system->yearCounter;
  if (generateForecastOnStart) GenerateForecast();
}

// A game without a network scene counts as its own master.
bool NimbrelWeatherForecast::IsMasterClient() const {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  return !net || net->client().IsMasterClient();
}

void NimbrelWeatherForecast::RepairTables() {
  // One table of the wrong length replaces all three, so the slots of weather and temperature keep
  // belonging together.
  if (YearWeather.size() == kSlots && YearWeatherAfternoon.size() == kSlots && YearTemp.size() == kSlots) return;
  engine::log::Warning("Weather tables of {}, {} and {} slots replaced by the default tables", YearWeather.size(),
                       YearWeatherAfternoon.size(), YearTemp.size());
  YearWeather.assign(kDefaultWeather.begin(), kDefaultWeather.end());
  YearWeatherAfternoon.assign(kDefaultWeather.begin(), kDefaultWeather.end());
  YearTemp.assign(kDefaultTemperature.begin(), kDefaultTemperature.end());
}

int NimbrelWeatherForecast::ValidSlot(int slot) {
  if (slot >= 0 && slot < kSlots) return slot;
  const int limited = engine::math::Clamp(slot, 0, kSlots - 1);
  // Update asks every frame, so a bad slot is logged once and again only after a different bad
  // one.
  if (slot != last_bad_slot_) {
    last_bad_slot_ = slot;
    engine::log::Warning("Weather slot {} is outside the year (0 to {}); using slot {}", slot, kSlots - 1, limited);
  }
  return limited;
}

void NimbrelWeatherForecast::Update() {
  if (!weather_system) return;
  NimbrelMobileWeatherSystem_C& clock = *weather_system;
  // Must run before the tables are indexed below, since a slot is only checked against the length
  // of the year, not against the tables.
  RepairTables();
  if (current_year >= 0 && current_year != clock.yearCounter) {
    GenerateForecast();
    // Noted even when GenerateForecast returned without rolling, so a refused roll is not tried
    // again every frame.
    current_year = clock.yearCounter;
  }
  if (current_month >= 0 && current_month != clock.monthCounter) {
    // The flag is only raised here; it stays set until the level controller's ChangeSeason clears
    // it.
    if (IsSeasonStart(current_month, clock.monthCounter)) change_season = true;
    current_month = clock.monthCounter;
  }
  current_day = ValidSlot(SlotOf(clock.dayCounter, clock.monthCounter));
  const auto slot = static_cast<size_t>(current_day);
  clock.weatherForecaster = clock.hourCounter >= 12 ? YearWeatherAfternoon[slot] : YearWeather[slot];
  clock.temperature = YearTemp[slot];
}

void NimbrelWeatherForecast::GenerateForecast() {
  engine::log::Info("Generating Forecast");
  // In multiplayer only the master rolls, as separate random draws would give the devices
  // different weather.
  if (is_multiplayer && !IsMasterClient()) return;
  if (PrecipitationWeatherTypes.empty() || ClearWeatherTypes.empty()) {
    engine::log::Error("Forecast not rolled: the precipitation and clear weather lists must not be empty");
    return;
  }
  RepairTables();
  engine::Random& random = engine().random();
  // In about 60 of 100 rolls a quarter from 0 to 3 is picked anew; otherwise the earlier pick
  // stays in force.
  if (random.Value() > 0.4f) worse_season = random.Range(0, 4);
  auto roll = [&](std::vector<int>& table, bool afternoon) {
    for (int s = 0; s < kSlots; ++s) {
      // The draw decides wet or dry first, then a type is taken evenly from the matching list.
      // Temperatures are not rolled.
      const bool wet = random.Value() < PrecipitationChance(s, afternoon, worse_season);
      table[static_cast<size_t>(s)] = Draw(random, wet ? PrecipitationWeatherTypes : ClearWeatherTypes);
    }
  };
  roll(YearWeather, false);
  roll(YearWeatherAfternoon, true);
}

std::array<std::array<int, 2>, 3> NimbrelWeatherForecast::GetWeatherThree() const {
  std::array<std::array<int, 2>, 3> three{};
  const bool whole = YearWeather.size() == kSlots && YearWeatherAfternoon.size() == kSlots;
  for (int k = 0; k < 3; ++k) {
    // The outlook does not run into the next year, whose weather is not rolled yet: from slot 22
    // it shows 22, 23 and 23.
    const int slot = engine::math::Clamp(current_day + k, 0, kSlots - 1);
    const auto s = static_cast<size_t>(slot);
    // Tables of the wrong length are repaired on the next frame; until then the defaults stand.
    three[static_cast<size_t>(k)] = whole ? std::array<int, 2>{YearWeather[s], YearWeatherAfternoon[s]}
                                          : std::array<int, 2>{kDefaultWeather[s], kDefaultWeather[s]};
  }
  return three;
}

// Noting month and year together with the slot keeps the next Update from rolling over the present
// tables or announcing a season because the calendar jumped.
void NimbrelWeatherForecast::AdoptCalendar() {
  if (!weather_system) return;
  const NimbrelMobileWeatherSystem_C& clock = *weather_system;
  current_day = ValidSlot(SlotOf(clock.dayCounter, clock.monthCounter));
  current_month = clock.monthCounter;
  current_year = clock.yearCounter;
}

}  // namespace game
