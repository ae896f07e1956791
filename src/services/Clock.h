// The system clock: local time and date, and the 18.2 Hz tick count used for pauses. The real clock reads the
// machine's clocks; the fake one, for tests, moves only when told to, so pauses end at once.
#pragma once

namespace sd {

constexpr double TicksPerSecond = 18.2065;

struct LocalTime {
  int hour = 0;  // 0-23
  int minute = 0;
  int second = 0;
  int month = 1;  // 1-12
  int day = 1;
  int year = 1990;  // four digits
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since some fixed point, from a monotonic source (midnight is no special case).
  virtual double ticks() = 0;
  virtual LocalTime now() = 0;
  // Sleeps for the given number of ticks.
  virtual void sleepTicks(double ticks) = 0;
};

class SystemClock : public Clock {
 public:
  double ticks() override;
  LocalTime now() override;
  void sleepTicks(double ticks) override;
};

class FakeClock : public Clock {
 public:
  double ticks() override { return ticks_; }
  LocalTime now() override;
  void sleepTicks(double ticks) override { advanceTicks(ticks); }
  // Moves time on; the local time moves with the ticks, seconds carried into minutes and hours.
  void advanceTicks(double ticks) { ticks_ += ticks; }
  void advanceMilliseconds(double ms) { ticks_ += ms * TicksPerSecond / 1000.0; }
  void setTime(const LocalTime& time) { start_ = time; startTicks_ = ticks_; }

 private:
  double ticks_ = 0;
  double startTicks_ = 0;
  LocalTime start_{9, 15, 0, 6, 1, 1990};
};

}  // namespace sd
