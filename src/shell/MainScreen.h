// The search program's main screen: the menu bar, the background pattern and the bottom line.
#pragma once

#include "common/MenuBar.h"
#include "shell/Program.h"

namespace sd {

void DrawMainScreen(const ProgramState& state);
// Draws the main screen, keeps it in ScreenBuffer1 and opens the Search menu. The first form also forgets
// the last search request; the second keeps it.
Next ShowMainScreen(ProgramState& state, bool firstForm);

}  // namespace sd
