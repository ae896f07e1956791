// The start-up options dialog: the five settings "SEARCH.CFG" keeps besides the colours, asked one after the
// other in one window, then saved.
#pragma once

#include <array>
#include <string_view>

#include "shell/Program.h"

namespace sd {

// The case search names in mode order (modes 1-4).
extern const std::array<std::string_view, 4> CaseSearchNames;

// Opened from the Options menu over the main screen kept in ScreenBuffer1. Leads back to the Options menu
// when the first field is left, else saves the settings and leads to the main screen.
Next RunStartUpOptions(ProgramState& state);

}  // namespace sd
