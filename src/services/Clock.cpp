// The real clock (monotonic ticks at 18.2065 per second, local time, sleeping) and the fake clock's local time,
// which is its start time moved on by the ticks that passed since it was set.
#include "services/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

namespace sd {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// Moves the date on by whole days, through month and year ends.
void AddDays(LocalTime& time, long days) {
  for (; days > 0; --days) {
    if (++time.day > DaysInMonth(time.month, time.year)) {
      time.day = 1;
      if (++time.month > 12) {
        time.month = 1;
        ++time.year;
      }
    }
  }
}

}  // namespace

double SystemClock::ticks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9) * TicksPerSecond;
}

LocalTime SystemClock::now() {
  const time_t seconds = std::time(nullptr);
  tm local{};
  localtime_r(&seconds, &local);
  return LocalTime{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), local.tm_mon + 1, local.tm_mday,
                   local.tm_year + 1900};
}

void SystemClock::sleepTicks(double ticks) {
  if (!(ticks > 0)) return;
  const double seconds = ticks / TicksPerSecond;
  timespec remaining{};
  remaining.tv_sec = static_cast<time_t>(seconds);
  remaining.tv_nsec = static_cast<long>((seconds - static_cast<double>(remaining.tv_sec)) * 1e9);
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

LocalTime FakeClock::now() {
  const double elapsedTicks = ticks_ - startTicks_;
  const long elapsed = elapsedTicks > 0 ? static_cast<long>(std::floor(elapsedTicks / TicksPerSecond)) : 0;
  const long secondOfDay = start_.hour * 3600L + start_.minute * 60L + start_.second + elapsed;
  LocalTime time = start_;
  time.hour = static_cast<int>(secondOfDay / 3600 % 24);
  time.minute = static_cast<int>(secondOfDay / 60 % 60);
  time.second = static_cast<int>(secondOfDay % 60);
  AddDays(time, secondOfDay / 86400);
  return time;
}

}  // namespace sd
