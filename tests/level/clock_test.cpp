// The clock: day and night rates, the counters' one-frame lag, the calendar carry, loading a time
// and the checked writes of counters that come from outside.
#include <gtest/gtest.h>

#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/log.h"

namespace game::test {
namespace {

// A clock as the game scene sets it up, stepped by hand.
struct Clock : NimbrelMobileWeatherSystem_C {
  Clock() {
    dayLength = 24;    // one game hour of daytime per real minute
    nightLength = 12;  // and half a minute at night
    dayLengthHour = 6;
    nightLengthHour = 20;
    numberOfDaysInMonth = 2;
    numberOfMonthsInYear = 12;
  }
  void SetHour(float hour) {
    startTime = hour / 24.0f;
    Hour = hour;
  }
};

TEST(ClockTest, CalendarCarriesAtTheMonthAndYearEdges) {
  struct Case {
    int day, month, year;
    int next_day, next_month, next_year;
  };
  const Case cases[] = {
      {1, 5, 1, 2, 5, 1}, {2, 5, 1, 1, 6, 1},   {2, 9, 3, 1, 10, 3},
      {1, 12, 1, 2, 12, 1}, {2, 12, 1, 1, 1, 2}, {2, 12, 7, 1, 1, 8},
  };
  for (const Case& c : cases) {
    Clock clock;
    clock.EnsureStarted();
    ASSERT_TRUE(clock.SetCalendar(c.day, c.month, c.year));
    clock.timeMultiplier = 1;
    clock.SetHour(23.99f);  // night: the day fraction grows by 1/720 a second
    clock.Step(10);
    EXPECT_EQ(clock.dayCounter, c.next_day) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(clock.monthCounter, c.next_month) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(clock.yearCounter, c.next_year) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(clock.startTime, 0) << "the excess of the day is dropped";
    EXPECT_EQ(clock.Hour, 0) << "and the hour reads 0 for the rest of the frame";
  }
}

TEST(ClockTest, DayRateFromDayStartToNightStart) {
  struct Case {
    float hour;
    float length;  // minutes of the rate that applies
  };
  const Case cases[] = {{5.99f, 12}, {6, 24}, {12, 24}, {19.99f, 24}, {20, 12}, {0, 12}};
  for (const Case& c : cases) {
    Clock clock;
    clock.timeMultiplier = 3;
    clock.SetHour(c.hour);
    const float before = clock.startTime;
    clock.Step(2);
    EXPECT_NEAR(clock.startTime - before, 3 * 2 / c.length / 60, 1e-6) << c.hour;
    EXPECT_NEAR(clock.DayStep(2), 3 * 2 / c.length / 60, 1e-6) << c.hour;
  }
}

TEST(ClockTest, CountersLagTheHourByAFrame) {
  Clock clock;
  clock.startTimeHour = 13;
  clock.startTimeMinute = 30;
  clock.timeStopped = true;
  clock.LoadTime();
  EXPECT_FLOAT_EQ(clock.startTime, 13.5f / 24);
  clock.Step(0.1f);
  EXPECT_FLOAT_EQ(clock.Hour, 13.5f) << "Hour follows on the next frame";
  EXPECT_EQ(clock.hourCounter, 0);
  EXPECT_EQ(clock.minuteCounter, 0);
  clock.Step(0.1f);
  EXPECT_EQ(clock.hourCounter, 13);
  EXPECT_EQ(clock.minuteCounter, 30) << "one frame later";
  for (int i = 0; i < 5; ++i) clock.Step(10);
  EXPECT_FLOAT_EQ(clock.startTime, 13.5f / 24) << "a stopped clock does not advance";
  EXPECT_EQ(clock.minuteCounter, 30) << "but its counters keep being recomputed";
}

TEST(ClockTest, StartUpRaisesTheYearAndLoadsTheStartTimeOnce) {
  Clock clock;
  clock.startTimeHour = 8;
  clock.dayCounter = 3;  // as a scene might leave it: carried at start
  clock.EnsureStarted();
  EXPECT_EQ(clock.yearCounter, 1);
  EXPECT_FLOAT_EQ(clock.startTime, 8.0f / 24);
  EXPECT_EQ(clock.dayCounter, 1);
  EXPECT_EQ(clock.monthCounter, 2);
  clock.startTime = 0.9f;
  clock.EnsureStarted();
  EXPECT_FLOAT_EQ(clock.startTime, 0.9f) << "a second call changes nothing";
}

TEST(ClockTest, CountersFromOutsideAreRangeChecked) {
  struct Case {
    int day, month, year;
    bool taken;
  };
  const Case cases[] = {{1, 1, 1, true},  {2, 12, 40, true}, {0, 5, 1, false}, {3, 5, 1, false},
                        {1, 0, 1, false}, {1, 13, 1, false}, {1, 5, 0, false}, {-1, -1, -1, false}};
  for (const Case& c : cases) {
    engine::log::CaptureSink log;
    Clock clock;
    ASSERT_TRUE(clock.SetCalendar(2, 7, 3));
    EXPECT_EQ(clock.SetCalendar(c.day, c.month, c.year), c.taken) << c.day << "/" << c.month << "/" << c.year;
    const int want[3] = {c.taken ? c.day : 2, c.taken ? c.month : 7, c.taken ? c.year : 3};
    EXPECT_EQ(clock.dayCounter, want[0]);
    EXPECT_EQ(clock.monthCounter, want[1]);
    EXPECT_EQ(clock.yearCounter, want[2]);
    EXPECT_EQ(log.Count("refused"), c.taken ? 0 : 1);
  }

  struct TimeCase {
    int hour, minute;
    bool taken;
  };
  const TimeCase times[] = {{0, 0, true}, {23, 59, true}, {24, 0, false}, {-1, 0, false}, {12, 60, false}};
  for (const TimeCase& t : times) {
    Clock clock;
    ASSERT_TRUE(clock.SetTimeOfDay(6, 15));
    EXPECT_EQ(clock.SetTimeOfDay(t.hour, t.minute), t.taken) << t.hour << ":" << t.minute;
    const float expected = t.taken ? t.hour / 24.0f + t.minute / 1440.0f : 6 / 24.0f + 15 / 1440.0f;
    EXPECT_FLOAT_EQ(clock.startTime, expected) << t.hour << ":" << t.minute;
  }
}

TEST(ClockTest, ACalendarWithoutDaysFallsBackToTheGamesCalendar) {
  engine::log::CaptureSink log;
  Clock clock;
  clock.numberOfDaysInMonth = 0;
  clock.dayCounter = 2;
  clock.EnsureStarted();
  EXPECT_EQ(clock.numberOfDaysInMonth, 2);
  EXPECT_TRUE(log.Contains("refused"));
  clock.SetHour(23.99f);
  clock.Step(10);
  EXPECT_EQ(clock.dayCounter, 1);
}

}  // namespace
}  // namespace game::test
