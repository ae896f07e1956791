// The recurring one-line windows: a double frame with one line of text, shown with the warning beep, and the
// windows every part of the program shows alike (the printer that is not ready, the memory figure).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/SharedState.h"
#include "console/Terminal.h"
#include "console/Windows.h"
#include "services/Failure.h"

namespace sd {

struct MessageWindow {
  Rectangle interior;
  WindowOptions options;
  int row, column;  // where the text stands
};

// The window in the colours with the text in it, after the warning beep. The caller waits and puts the
// screen back.
void DrawMessage(const MessageWindow& window, std::string_view text, int foreground, int background);

// The rows of a failure's window: `lead`, "Error # N" and the meaning of the number on the first ("Error #  61:
// disk full"), the rest of its words (a detail, the system's text) on the rows after it, indented as the
// first's text is and broken between words, every row at most `width` characters.
std::vector<std::string> FailureRows(std::string_view lead, const Failure& failure, std::size_t width);
// The window with one row of text per entry from the window's text position on, the interior widened and
// deepened as far as the rows need (to the screen's last column at most), after the warning beep.
void DrawMessageRows(const MessageWindow& window, const std::vector<std::string>& rows, int foreground,
                     int background);
// How many columns a row of a failure's window may take from the window's text column.
std::size_t RowWidthFrom(const MessageWindow& window);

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
