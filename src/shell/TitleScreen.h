// The title screen with its live date and time bar and the numbered program menu, and the quit
// confirmations of the title screen and the search program.
#pragma once

#include <string>

#include "services/Clock.h"
#include "shell/Program.h"

namespace sd {

struct ClockText {
  std::string time;    // "09:15", "12:40", "1:05"
  std::string suffix;  // "am " or "pm "
};
// The 12-hour clock of the title bar.
ClockText TwelveHourClock(const LocalTime& time);
// Two-digit month, day and year joined by "-": "06-01-90".
std::string DateText(const LocalTime& time);

void DrawTitleScreen(const ProgramState& state);
Next ShowTitleScreen(ProgramState& state);

// "Do you want to quit? (Y/N)": true when the user answered Y.
bool ConfirmQuitOnTitleScreen(ProgramState& state);
bool ConfirmQuitInSearchProgram(ProgramState& state);

}  // namespace sd
