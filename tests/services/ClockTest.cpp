// The clocks: the fake clock's local time follows its ticks across minutes, hours, days, months and years.
#include "services/Clock.h"

#include <gtest/gtest.h>

#include <tuple>

namespace sd {
namespace {

// Puts the six fields into a tuple, so one EXPECT_EQ compares them together. The year comes first
// here, while the braces in the cases below run hour, minute, second, month, day, year.
auto Fields(const LocalTime& t) { return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second); }

TEST(FakeClockTime, CarriesElapsedTicksIntoTheDate) {
  struct Case {
    LocalTime start;
    double seconds;
    LocalTime expected;
  };
  // February 2000 has a 29th and February 1900 has none, so the same hour ends on different dates.
  // In the last row two days and 61 seconds lead from 30 April 12:00:00 to 2 May 12:01:01.
  const Case cases[] = {
      {{9, 15, 0, 6, 1, 1990}, 0, {9, 15, 0, 6, 1, 1990}},
      {{9, 15, 0, 6, 1, 1990}, 75.5, {9, 16, 15, 6, 1, 1990}},
      {{9, 59, 59, 6, 1, 1990}, 1, {10, 0, 0, 6, 1, 1990}},
      {{23, 59, 59, 12, 31, 1999}, 1, {0, 0, 0, 1, 1, 2000}},
      {{23, 0, 0, 2, 28, 2000}, 3600, {0, 0, 0, 2, 29, 2000}},
      {{23, 0, 0, 2, 28, 1900}, 3600, {0, 0, 0, 3, 1, 1900}},
      {{12, 0, 0, 4, 30, 2024}, 2 * 86400 + 61, {12, 1, 1, 5, 2, 2024}},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    clock.advanceTicks(100);  // the time is set at some later tick
    clock.setTime(c.start);
    // The extra 0.001 tick keeps rounding from leaving the sum just short of a whole second, which
    // would show one second less.
    clock.advanceTicks(c.seconds * TicksPerSecond + 0.001);
    EXPECT_EQ(Fields(clock.now()), Fields(c.expected)) << c.seconds;
  }
}

TEST(FakeClockTime, SleepingMovesTheClockAtOnce) {
  FakeClock clock;
  clock.sleepTicks(54);
  clock.advanceMilliseconds(1000);
  EXPECT_DOUBLE_EQ(clock.ticks(), 54 + TicksPerSecond);
  EXPECT_EQ(clock.now().second, 3);  // 54 ticks is 2.97 s, plus one second
}

TEST(SystemClockTime, TicksMoveForwardAndTheDateIsPlausible) {
  SystemClock clock;
  const double first = clock.ticks();
  clock.sleepTicks(0);
  // A sleep of zero or less must return, and must not take the ticks back.
  clock.sleepTicks(-5);
  EXPECT_GE(clock.ticks(), first);
  const LocalTime now = clock.now();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute >= 0 && now.minute <= 59);
}

}  // namespace
}  // namespace sd
