// The message window.
#include "common/MessageWindow.h"

#include "console/Console.h"

namespace sd {

void ShowMessage(SharedState& state, const MessageWindow& window, std::string_view text, int foreground,
                 int background) {
  DrawWindow({window.left, window.top, window.right, window.bottom},
             {FrameStyle::Double, window.shadow ? WindowOptions::Shadowed : WindowOptions::Plain, foreground, background});
  Beep();
  WriteAt(window.row, window.column, text, foreground, background);
  WaitKey();
  RestoreScreen(state.ScreenBuffer1);
}

void ShowPrinterNotReady(SharedState& state) {
  ShowMessage(state, {20, 8, 55, 10, true, 9, 21}, "Printer Not Ready.  Press Esc key.");
}

void ShowMessage(SharedState& state, const MessageWindow& window, std::string_view text) {
  ShowMessage(state, window, text, state.settings.colours.MenuFg, state.settings.colours.MenuBg);
}

}  // namespace sd
