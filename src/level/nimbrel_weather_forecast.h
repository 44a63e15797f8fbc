#pragma once
// The year's weather: one slot per calendar day (24), each with a morning type, an afternoon type
// and a temperature. Every frame it writes the current slot's weather into the clock; at each
// new year it rolls new morning and afternoon tables (single player and the multiplayer master
// only), one quarter of the year, chosen at random, made worse. It also raises `change_season`
// at the first month of each season, which the level controller consumes.
#include <array>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class NimbrelMobileWeatherSystem_C;

class NimbrelWeatherForecast : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kForecast;
  static constexpr int kSlots = 24;
  static constexpr int kSlotsPerQuarter = 6;
  static const std::array<int, kSlots> kDefaultWeather;      // both halves of the day
  static const std::array<int, kSlots> kDefaultTemperature;  // °F

  engine::Ref<NimbrelMobileWeatherSystem_C> weather_system;  // found when it wakes
  engine::Ref<engine::SceneObject> nimbrel_object;           // the object tagged "Nimbrel"

  std::vector<int> YearWeather{kDefaultWeather.begin(), kDefaultWeather.end()};
  std::vector<int> YearWeatherAfternoon{kDefaultWeather.begin(), kDefaultWeather.end()};
  std::vector<int> YearTemp{kDefaultTemperature.begin(), kDefaultTemperature.end()};
  std::vector<int> PrecipitationWeatherTypes{2, 3};
  std::vector<int> ClearWeatherTypes{1, 4, 7, 8, 11};
  bool generateForecastOnStart = false;  // scene value

  int current_day = -1;    // slot
  int current_month = -1;  // month seen in the last frame
  int current_year = -1;   // year of the current forecast
  int worse_season = -1;   // quarter made worse, 0..3, or -1
  bool is_multiplayer = false;
  bool change_season = false;

  // Slot of a calendar day: day 1 of month 1 (March) is 0, day 2 of month 12 (February) is 23.
  // Not limited: see ValidSlot.
  static int SlotOf(int day, int month) { return day + 2 * month - 3; }
  // The chance that a half day of `slot` is wet, with `worse_season` (or -1) made worse.
  static float PrecipitationChance(int slot, bool afternoon, int worse_season);

  // Rolls new morning and afternoon tables; on a multiplayer client it only logs.
  void GenerateForecast();
  // Morning and afternoon types of the current slot and the next two, limited to 0..23 (the
  // last slot repeats at the end of February; nothing wraps).
  std::array<std::array<int, 2>, 3> GetWeatherThree() const;
  // Takes the clock's day, month and year as already seen, as a load does, so that the restored
  // calendar neither rolls a new year nor raises a season change.
  void AdoptCalendar();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Whether this device is the room's master client (an engine without a network layer is).
  bool IsMasterClient() const;
  void RepairTables();
  // `slot` limited to 0..23; a slot outside (counters written from outside) is logged once per value.
  int ValidSlot(int slot);
  int last_bad_slot_ = 0;  // 0..23 is never bad
};

}  // namespace game
