// The recurring message window of the search program: a framed window with one line of text and a warning
// beep, waiting for any key, after which the screen kept in ScreenBuffer1 comes back.
#pragma once

#include <string_view>

#include "common/SharedState.h"

namespace sd {

struct MessageWindow {
  int left, top, right, bottom;  // the window's interior
  bool shadow;
  int row, column;  // where the text stands
};

void ShowMessage(SharedState& state, const MessageWindow& window, std::string_view text, int foreground,
                 int background);
// The same in the menu colours.
void ShowMessage(SharedState& state, const MessageWindow& window, std::string_view text);

// The window of a printer that cannot be used now (not ready, or stalled while printing).
void ShowPrinterNotReady(SharedState& state);

}  // namespace sd
