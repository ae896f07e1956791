// Framed windows, whole-screen snapshots and rectangle scrolling on the console's screen model.
#pragma once

#include <string_view>

#include "console/Screen.h"

namespace sd {

// Draws a frame of style 0-3 (0 blank, 1 single, 2 double, 3 double sides; any other double top and bottom)
// round the interior (left, top)-(right, bottom), the interior cleared, a title in the top line where it fits
// whole, and with window options 2 and up a shadow left of and below the frame.
void DrawWindow(int left, int top, int right, int bottom, std::string_view title, int frameStyle, int windowOptions,
                int foreground, int background, int page = 0);
void SaveScreen(ScreenBuffer& buffer);
void RestoreScreen(const ScreenBuffer& buffer);
// Moves the rows of the rectangle up or down by `lines`, blanking the rows freed; 0 lines blanks it all.
void ScrollUp(int left, int top, int right, int bottom, int lines);
void ScrollDown(int left, int top, int right, int bottom, int lines);

}  // namespace sd
