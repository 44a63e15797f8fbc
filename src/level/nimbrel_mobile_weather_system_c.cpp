/*
 * Runs the game clock as a fraction of a day and carries full days into months and years.
 * EnsureStarted must come before the first Step, because it makes the calendar limits usable as
 * divisors and sets the day fraction. SetCalendar and SetTimeOfDay check values from outside
 * before they reach the same counters.
 */
#include "level/nimbrel_mobile_weather_system_c.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace game {

void NimbrelMobileWeatherSystem_C::LoadTime() {
  // 6:30 gives 6 / 24 + 30 / 1440, about 0.271 of a day.
  startTime = startTimeHour / 24.0f + static_cast<float>(startTimeMinute) / 1440.0f;
}

bool NimbrelMobileWeatherSystem_C::SetCalendar(int day, int month, int year) {
  if (day < 1 || day > numberOfDaysInMonth || month < 1 || month > numberOfMonthsInYear || year < 1) {
    engine::log::Error("Calendar day {} of month {}, year {} refused: days are 1 to {}, months 1 to {}, years from 1",
                       day, month, year, numberOfDaysInMonth, numberOfMonthsInYear);
    return false;
  }
  dayCounter = day;
  monthCounter = month;
  yearCounter = year;
  return true;
}

bool NimbrelMobileWeatherSystem_C::SetTimeOfDay(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    engine::log::Error("Time of day {}:{} refused: hours are 0 to 23, minutes 0 to 59", hour, minute);
    return false;
  }
  startTimeHour = static_cast<float>(hour);
  startTimeMinute = minute;
  LoadTime();
  return true;
}

float NimbrelMobileWeatherSystem_C::DayStep(float frame_time) const {
  const float length = IsDaytime() ? dayLength : nightLength;
  // The lengths are in minutes, hence the 60: at length 24 and multiplier 1 a whole day takes 1440
  // s, at multiplier 300 only 4.8 s.
  return timeMultiplier * frame_time / length / 60.0f;
}

void NimbrelMobileWeatherSystem_C::EnsureStarted() {
  if (started_) return;
  started_ = true;
  // The carry divides by these; the game runs 2 days and 12 months.
  if (numberOfDaysInMonth < 1 || numberOfMonthsInYear < 1) {
    engine::log::Error("Calendar of {} days and {} months refused: using 2 days and 12 months", numberOfDaysInMonth,
                       numberOfMonthsInYear);
    numberOfDaysInMonth = 2;
    numberOfMonthsInYear = 12;
  }
  if (yearCounter < 1) yearCounter = 1;
  LoadTime();
  CalendarCarry();
}

void NimbrelMobileWeatherSystem_C::CalendarCarry() {
  if (dayCounter > numberOfDaysInMonth) {
    // Day 3 of a two-day month becomes day 1 of the next; month 13 of 12 then becomes month 1 of
    // the next year.
    dayCounter %= numberOfDaysInMonth;
    ++monthCounter;
  }
  if (monthCounter > numberOfMonthsInYear) {
    monthCounter %= numberOfMonthsInYear;
    ++yearCounter;
  }
}

void NimbrelMobileWeatherSystem_C::Step(float frame_time) {
  hourCounter = static_cast<int>(Hour);
  // These are minutes since midnight: Hour 13.5 gives 810, and the remainder by 60 is minute 30.
  const int minutes = static_cast<int>(Hour * 60.0f);
  minuteCounter = minutes >= 60 ? minutes % 60 : minutes;
  // Catches counters changed since the last frame; the carry further down handles the day that
  // ends in this one.
  CalendarCarry();
  Hour = startTime * 24.0f;
  if (!timeStopped) startTime += DayStep(frame_time);
  if (startTime >= 1.0f) {
    startTime = 0;
    Hour = 0;
    ++dayCounter;
    CalendarCarry();
  }
}

void NimbrelMobileWeatherSystem_C::Update() { Step(time().delta_time()); }

}  // namespace game
