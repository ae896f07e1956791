// Program entry and orderly exit: the start-up sequence, applying a ready-made scheme, and leaving.
#pragma once

#include "shell/Program.h"

namespace sd {

// The start flag from the command-line argument text: leading spaces dropped, letters in upper case.
std::string StartFlagFrom(const std::string& argumentText);

// Discards all state, sets the defaults, loads the fixed texts and the book table and reads "SEARCH.CFG"
// (creating it on a first run). Leads to the title screen, or to the main screen on a first run.
Next Startup(Program& program, const std::string& startFlag);

// Makes the ready-made scheme current, saves the settings and leads to the main screen.
Next ApplyScheme(ProgramState& state, int schemeNumber);

// Colours 7 on 0, a cleared screen, the string store released, the end.
Next ProgramExit(ProgramState& state);

}  // namespace sd
