// The escape delay taken from ESCDELAY: a whole number of milliseconds up to a second, anything else the
// program's own 25 ms, so a mistyped setting never makes a lone Esc wait a second or more.
#include "console/CursesTerminal.h"

#include <gtest/gtest.h>

namespace sd {
namespace {

TEST(EscapeDelay, OnlyAWholeNumberOfMillisecondsUpToASecondIsTaken) {
  const struct {
    const char* setting;
    int delayMs;
  } cases[] = {
      {nullptr, 25}, {"", 25},   {"-1", 25},    {"abc", 25},   {"99999999", 25}, {"1001", 25}, {" 5", 25},
      {"5ms", 25},   {"+5", 25}, {"0", 0},      {"10", 10},    {"0050", 50},     {"1000", 1000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscapeDelayMs(c.setting), c.delayMs) << (c.setting ? c.setting : "(unset)");
}

}  // namespace
}  // namespace sd
