// The recurring one-line windows: a double frame with one line of text, shown with the warning beep, and the
// windows every part of the program shows alike (the printer that is not ready, the memory figure).
#pragma once

#include <string_view>

#include "common/SharedState.h"
#include "console/Terminal.h"
#include "console/Windows.h"

namespace sd {

struct MessageWindow {
  Rectangle interior;
  WindowOptions options;
  int row, column;  // where the text stands
};

// The window in the colours with the text in it, after the warning beep. The caller waits and puts the
// screen back.
void DrawMessage(const MessageWindow& window, std::string_view text, int foreground, int background);

// The window until a key is typed; then the screen it covered comes back. Returns the key.
Key ShowMessage(const MessageWindow& window, std::string_view text, int foreground, int background);
// The same in the menu colours.
Key ShowMessage(const SharedState& state, const MessageWindow& window, std::string_view text);

// "Printer Not Ready.  Press Esc key." until a key, for a printer that cannot be used now (not ready, or
// stalled while printing): in the menu colours, or in the given ones.
void ShowPrinterNotReady(const SharedState& state);
void ShowPrinterNotReady(int foreground, int background);

// The bytes the text store can still take, for three seconds; then the screen it covered comes back.
void ShowBytesFree(const SharedState& state);

}  // namespace sd
