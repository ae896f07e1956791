// The message windows.
#include "common/MessageWindow.h"

#include <algorithm>
#include <utility>

#include "console/Console.h"
#include "console/SavedScreen.h"
#include "services/Text.h"

namespace sd {

namespace {

// Draws windows into the screen model and beeps, and the Show functions then hold the window until
// a key or a delay ends it. FailureRows turns a failure into rows of a given width, which
// DrawMessageRows fits the frame around; one-line texts go through DrawMessage. The Draw functions
// leave their window standing, while the Show functions hold a SavedScreen taken before drawing,
// so the covered screen returns when they end. Colours come from the caller or from the settings.
constexpr MessageWindow PrinterNotReadyWindow{{20, 8, 55, 10}, WindowOptions::Shadowed, 9, 21};
constexpr std::string_view PrinterNotReadyText = "Printer Not Ready.  Press Esc key.";

constexpr Rectangle BytesFreeArea{30, 11, 50, 11};
constexpr int BytesFreeSeconds = 3;

// A failure's window grows below its first row by at most this many rows of words.
constexpr std::size_t MostDetailRows = 3;

// The words broken into rows of at most `width` characters; a word longer than a row is cut.
std::vector<std::string> RowsOfWords(std::string_view words, std::size_t width) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    // A word longer than the width loses its tail, which is not carried to the next row.
    const std::string_view word = words.substr(at, std::min(end - at, width));
    at = end + 1;
    // Two spaces in a row give an empty word; skipping it keeps rows from starting with a space or
    // doubling one.
    if (word.empty()) continue;
    // The 1 is the joining space. At width 10, "disk full now" gives "disk full" and "now",
    // because 9 + 1 + 3 is more than 10.
    if (!row.empty() && row.size() + 1 + word.size() > width) rows.push_back(std::exchange(row, {}));
    if (!row.empty()) row += ' ';
    row += word;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace

std::vector<std::string> FailureRows(std::string_view lead, const Failure& failure, std::size_t width) {
  const std::string words = FailureInWords(failure);
  const std::string meaning = FailureMeaning(failure.number());
  // The meaning stays beside the number; what it has more goes below.
  const bool meaningFirst = !meaning.empty() && words.starts_with(meaning);
  std::string first = std::string(lead) + "Error # " + FormatNumber(failure.number());
  std::string_view more = words;
  if (meaningFirst) {
    first += ": " + meaning;
    // The cap matters when the words are the meaning alone: remove_prefix must not take more than
    // the view holds.
    more.remove_prefix(std::min(more.size(), meaning.size() + 2));  // and the ": " after it
  }
  // For a lead that is empty or all spaces the search finds nothing, and the indent becomes the
  // lead's whole length.
  const std::size_t indent = std::min(lead.find_first_not_of(' '), lead.size());
  // Words that do not begin with the meaning join the number only if they fit whole, with 2 for
  // the ": "; otherwise all of them go below.
  if (!meaningFirst && !more.empty() && first.size() + 2 + more.size() <= width) {
    first += ": " + std::string(more);
    more = {};
  }
  std::vector<std::string> rows{first.substr(0, width)};
  for (const std::string& row : RowsOfWords(more, width - indent)) {
    // The first row counts here too, so at most four rows result and further words are dropped.
    if (rows.size() > MostDetailRows) break;
    rows.push_back(std::string(indent, ' ') + row);
  }
  return rows;
}

// On an 80-column screen a text column of 21 gives 58 characters, columns 21 to 78.
std::size_t RowWidthFrom(const MessageWindow& window) {
  // The last column stays for the frame, the one before it blank.
  return static_cast<std::size_t>(std::max(ScreenColumns - 1 - window.column, 1));
}

void DrawMessageRows(const MessageWindow& window, const std::vector<std::string>& rows, int foreground,
                     int background) {
  Rectangle interior = window.interior;
  for (const std::string& row : rows)
    interior.right = std::max(interior.right, std::min(window.column + static_cast<int>(row.size()), ScreenColumns - 1));
  // The interior already holds one row, so three rows move a bottom of 10 to 12. The list must
  // have at least one entry.
  interior.bottom += static_cast<int>(rows.size()) - 1;
  DrawWindow(interior, {FrameStyle::Double, window.options, foreground, background});
  Beep();
  for (std::size_t i = 0; i < rows.size(); ++i)
    WriteAt(window.row + static_cast<int>(i), window.column, std::string_view(rows[i]).substr(0, RowWidthFrom(window)),
            foreground, background);
}

void DrawMessage(const MessageWindow& window, std::string_view text, int foreground, int background) {
  DrawWindow(window.interior, {FrameStyle::Double, window.options, foreground, background});
  Beep();
  WriteAt(window.row, window.column, text, foreground, background);
}

Key ShowMessage(const MessageWindow& window, std::string_view text, int foreground, int background) {
  const SavedScreen under;
  DrawMessage(window, text, foreground, background);
  // WaitKey presents the screen before it blocks, which is what makes the finished window visible.
  return WaitKey();
}

Key ShowMessage(const SharedState& state, const MessageWindow& window, std::string_view text) {
  return ShowMessage(window, text, state.settings.colours.MenuFg, state.settings.colours.MenuBg);
}

void ShowPrinterNotReady(const SharedState& state) {
  ShowPrinterNotReady(state.settings.colours.MenuFg, state.settings.colours.MenuBg);
}

void ShowPrinterNotReady(int foreground, int background) {
  ShowMessage(PrinterNotReadyWindow, PrinterNotReadyText, foreground, background);
}

void ShowBytesFree(const SharedState& state) {
  const ColourScheme& c = state.settings.colours;
  const SavedScreen under;
  DrawWindow(BytesFreeArea, {FrameStyle::Single, WindowOptions::Shadowed, c.FirstLetterFg, c.MenuBg});
  WriteAt(BytesFreeArea.top, BytesFreeArea.left + 1, NumberText(state.store.BytesFree()) + " bytes free",
          c.FirstLetterFg, c.MenuBg);
  // Presents the window first, then sleeps without reading keys, so typing does not shorten it.
  WaitSeconds(BytesFreeSeconds);
}

}  // namespace sd
