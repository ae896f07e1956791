// The search program's main screen: the menu bar, the background pattern and the bottom line.
#pragma once

#include "shell/Program.h"

namespace sd {

// Row 1: the menu bar line with the hot letters of the five titles in the first-letter colour.
void RedrawMenuBar(const ProgramState& state);
void DrawMainScreen(const ProgramState& state);
// Draws the main screen, keeps it in ScreenBuffer1 and opens the Search menu. The first form also forgets
// the last search request; the second keeps it.
Next ShowMainScreen(ProgramState& state, bool firstForm);

}  // namespace sd
