// The colour option menu: one function key per colour scheme value, a sample screen that shows every colour
// role after each change, and Esc to keep the colours, save the settings and go back to the main screen.
#pragma once

#include <array>
#include <string_view>

#include "shell/Program.h"

namespace sd {

// What the sample screen says for F1-F10; F(n) changes the scheme field n - 1.
extern const std::array<std::string_view, ColourScheme::FieldCount> ColourMenuKeyTexts;

// The next value of a colour (0-15, then 0 again) and of the pattern character (176, 177, 178, 219, 32, 176).
int NextColour(int colour);
int NextPatternChar(int character);

// Draws the sample screen in the current colours.
void DrawColourSample(const ProgramState& state);

Next ShowColourMenu(ProgramState& state);

}  // namespace sd
