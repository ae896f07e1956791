// The message windows.
#include "common/MessageWindow.h"

#include "console/Console.h"
#include "console/SavedScreen.h"

namespace sd {

namespace {

// Draws small framed messages over whatever the screen shows. The functions that wait take a
// snapshot first, draw, then hold until a key or a timeout, and the snapshot's scope ends with the
// function. DrawMessage alone leaves its window on the screen model.
constexpr MessageWindow PrinterNotReadyWindow{{20, 8, 55, 10}, WindowOptions::Shadowed, 9, 21};
constexpr std::string_view PrinterNotReadyText = "Printer Not Ready.  Press Esc key.";

constexpr Rectangle BytesFreeArea{30, 11, 50, 11};
constexpr int BytesFreeSeconds = 3;

}  // namespace

// Nothing here presents the screen; the text appears at the caller's next wait.
void DrawMessage(const MessageWindow& window, std::string_view text, int foreground, int background) {
  DrawWindow(window.interior, {FrameStyle::Double, window.options, foreground, background});
  Beep();
  WriteAt(window.row, window.column, text, foreground, background);
}

// The snapshot must be made before drawing, or it would hold the message itself.
Key ShowMessage(const MessageWindow& window, std::string_view text, int foreground, int background) {
  const SavedScreen under;
  DrawMessage(window, text, foreground, background);
  return WaitKey();
}

Key ShowMessage(const SharedState& state, const MessageWindow& window, std::string_view text) {
  return ShowMessage(window, text, state.settings.colours.MenuFg, state.settings.colours.MenuBg);
}

void ShowPrinterNotReady(const SharedState& state) {
  ShowPrinterNotReady(state.settings.colours.MenuFg, state.settings.colours.MenuBg);
}

// WaitKey accepts any key, so Esc is not the only one that closes the window.
void ShowPrinterNotReady(int foreground, int background) {
  ShowMessage(PrinterNotReadyWindow, PrinterNotReadyText, foreground, background);
}

void ShowBytesFree(const SharedState& state) {
  const ColourScheme& c = state.settings.colours;
  const SavedScreen under;
  DrawWindow(BytesFreeArea, {FrameStyle::Single, WindowOptions::Shadowed, c.FirstLetterFg, c.MenuBg});
  // NumberText ends in a space and the suffix begins with one, so two spaces separate them.
  WriteAt(BytesFreeArea.top, BytesFreeArea.left + 1, NumberText(state.store.BytesFree()) + " bytes free",
          c.FirstLetterFg, c.MenuBg);
  WaitSeconds(BytesFreeSeconds);
}

}  // namespace sd
