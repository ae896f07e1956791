// Framed windows, whole-screen snapshots and rectangle scrolling on the console's screen model.
#pragma once

#include <string_view>

#include "console/Screen.h"

namespace sd {

// Screen cells from (left, top) to (right, bottom), both corners included.
struct Rectangle {
  int left, top, right, bottom;
};

// The lines of a window's frame: none (blanks), single or double all round, double sides with single top and
// bottom, or single sides with double top and bottom.
enum class FrameStyle { Blank, Single, Double, DoubleSides, DoubleTopAndBottom };

// A plain window, or one with a shadow two columns wide left of its frame and one row deep below it.
enum class WindowOptions { Plain, Shadowed };

struct WindowStyle {
  FrameStyle frame;
  WindowOptions options;
  int foreground, background;  // of the frame and the cleared interior
};

// Draws the frame round the interior, the interior cleared, a title in the top line where it fits whole, and
// the shadow where the options ask for one; all in the style's colours.
void DrawWindow(const Rectangle& interior, const WindowStyle& style, std::string_view title = {});
void SaveScreen(ScreenBuffer& buffer);
void RestoreScreen(const ScreenBuffer& buffer);
// Moves the rows of the rectangle up or down by `lines`, blanking the rows freed; 0 lines blanks it all.
void ScrollUp(const Rectangle& area, int lines);
void ScrollDown(const Rectangle& area, int lines);

}  // namespace sd
