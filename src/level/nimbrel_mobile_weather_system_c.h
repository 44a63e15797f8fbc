#pragma once
// The clock, calendar and current weather of the game: the weather object of the game scene
// (tag "Nimbrel"). The day is a fraction `startTime` advanced at a day rate and a night rate,
// both scaled by `timeMultiplier` (the level controller copies its day speed there every frame);
// the calendar has 12 months of two days, month 1 being March. The weather type and temperature
// are written every frame by the forecast (`UWF`). Sky and weather effects are drawn by the
// renderer from `Hour`, `weatherForecaster` and `temperature`; none of that is game state.
#include <array>
#include <string>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class NimbrelWeatherForecast;

inline constexpr char kNimbrelTag[] = "Nimbrel";

class NimbrelMobileWeatherSystem_C : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kClock;
  static constexpr int kCustomCalendar = 2;

  float startTime = 0;   // fraction of the day, 0 at midnight
  float Hour = 0;        // startTime × 24, recomputed every frame
  int hourCounter = 0;   // Hour truncated, as of the previous frame
  int minuteCounter = 0; // 0..59
  int dayCounter = 1;    // 1..numberOfDaysInMonth
  int monthCounter = 1;  // 1..12, 1 = March
  int yearCounter = 0;   // raised to 1 at start
  float timeMultiplier = 1.0f;

  // Scene values: real minutes a whole day would take at the day rate and at the night rate,
  // and the whole hours at which day and night begin (daytime is dayLengthHour <= Hour <
  // nightLengthHour).
  float dayLength = 24;
  float nightLength = 24;
  int dayLengthHour = 6;
  int nightLengthHour = 20;
  bool timeStopped = false;
  float startTimeHour = 0;  // a whole hour
  int startTimeMinute = 0;
  int calendarType = kCustomCalendar;
  int numberOfDaysInMonth = 31;
  int numberOfMonthsInYear = 12;

  int weatherForecaster = 0;  // weather type (level/weather_type.h), written by the forecast
  int temperature = 0;        // °F, written by the forecast
  bool staticWeather = false;
  bool useInstantStartingWeather = false;

  engine::Ref<NimbrelWeatherForecast> UWF;  // set by the forecast when it wakes

  std::array<std::string, 12> MonthNames{"March", "April",    "May",     "June",     "July",    "August",
                                         "September", "October", "November", "December", "January", "February"};

  // Sets the day fraction from `startTimeHour` and `startTimeMinute`; `Hour` follows next frame.
  void LoadTime();

  // Checked writes for counters that come from outside (a save file, a peer). Each refuses a
  // value outside the calendar (logged, nothing changed) and returns whether it took it.
  // SetCalendar takes day 1..numberOfDaysInMonth, month 1..numberOfMonthsInYear, year >= 1.
  bool SetCalendar(int day, int month, int year);
  // SetTimeOfDay takes hour 0..23 and minute 0..59, stores them in startTimeHour and
  // startTimeMinute and runs LoadTime.
  bool SetTimeOfDay(int hour, int minute);

  bool IsDaytime() const { return dayLengthHour <= Hour && Hour < nightLengthHour; }
  // Fraction of a day the clock moves in `frame_time` seconds at the rate of the current hour,
  // whether or not the clock is stopped.
  float DayStep(float frame_time) const;

  // The start-up of the clock (year at least 1, the day fraction from the start time, one
  // calendar carry). Runs once; Start calls it, and so does the forecast's Start, so that the
  // forecast never sees the clock before it has started, whatever their order.
  void EnsureStarted();

  // One frame of the clock: counters from the previous frame's Hour, calendar carry, Hour, then
  // the day fraction advanced (unless stopped) and a new day when it reaches 1.
  void Step(float frame_time);

  void Start() override { EnsureStarted(); }
  void Update() override;

 private:
  void CalendarCarry();
  bool started_ = false;
};

}  // namespace game
