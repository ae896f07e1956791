// The scan on screen.
#include "search/ScreenScanView.h"

#include <string>

#include "console/Console.h"
#include "console/Keys.h"
#include "console/SavedScreen.h"

namespace sd {

namespace {

constexpr int LastPageRow = 23;   // a line written here fills the page
constexpr int LastVerseRow = 20;  // a verse that ends here leaves too little room for the next one

// The blank inside of the result window.
void ClearResultArea(int foreground, int background) {
  DrawWindow({3, 4, 78, 22}, {FrameStyle::Blank, WindowOptions::Plain, foreground, background});
}

}  // namespace

ScreenScanView::ScreenScanView(SharedState& shared, SearchState& search)
    : settings_(shared.settings), colours_(shared.settings.colours), underWindow_(shared.ScreenBuffer1),
      search_(search), displayOn_(shared.settings.searchDisplay == 0) {}

bool ScreenScanView::mayGoOn() { return PollKey() != EscapeKey; }

bool ScreenScanView::bookMissing(std::string_view shortName) {
  // The window goes over whatever the search shows; the snapshot is taken for it alone.
  SavedScreen under(underWindow_);
  Beep();
  DrawWindow({10, 11, 70, 12}, {FrameStyle::Double, WindowOptions::Shadowed, colours_.MenuFg, colours_.MenuBg});
  WriteUtf8At(11, 23, std::string(shortName) + " not found on drive " + settings_.dataDrive, colours_.MenuFg,
          colours_.MenuBg);
  WriteAt(12, 12, "- Press Esc to abort or any other key to continue. -", colours_.MenuFg, colours_.MenuBg);
  const Key key = WaitKey();
  under.restore();
  return key != EscapeKey;
}

bool ScreenScanView::bookStarted(std::string_view header, std::string_view shortName, bool headerShown) {
  clearIfPending();
  if (displayOn_ && headerShown) {
    WriteUtf8At(search_.DisplayRow, 2, " " + std::string(header), colours_.Window1Fg, colours_.Window1Bg);
    if (++search_.DisplayRow > LastPageRow) {
      if (!pause()) return false;
      SetColours(colours_.Window2Fg, colours_.Window2Bg);
    }
  }
  WriteAt(1, 1, std::string(ScreenColumns, ' '), colours_.MenuFg, colours_.MenuBg);
  WriteUtf8At(1, 30, "Searching " + std::string(shortName) + ". . .", colours_.MenuFg, colours_.MenuBg);
  WriteAt(25, 30, "Press Esc to Abort Search", colours_.MenuFg, colours_.MenuBg);
  if (!displayOn_) {
    DrawWindow({30, 11, 51, 13},
               {FrameStyle::Double, WindowOptions::Shadowed, colours_.FirstLetterFg, colours_.MenuBg});
    WriteAt(12, 34, "DISPLAY IS OFF", colours_.FirstLetterFg, colours_.MenuBg);
  }
  return true;
}

void ScreenScanView::resultLineComing() { clearIfPending(); }

bool ScreenScanView::resultLine(std::string_view line, bool first, bool last) {
  if (!displayOn_) return true;
  showLine(line, first);
  if (last || ++search_.DisplayRow <= LastPageRow) return true;
  if (!pause()) return false;
  SetColours(colours_.Window2Fg, colours_.Window2Bg);
  return true;
}

bool ScreenScanView::verseKept() { return !displayOn_ || ++search_.DisplayRow <= LastVerseRow || pause(); }

void ScreenScanView::savingStarted() {
  WriteAt(25, 65, "Saving to disk", colours_.MenuFg + BlinkingForeground, colours_.MenuBg);
}

void ScreenScanView::savingEnded() {
  WriteAt(25, 65, std::string(14, ' '), colours_.MenuFg + BlinkingForeground, colours_.MenuBg);
  Locate(search_.DisplayRow, 4);
}

// A page pause cleared nothing yet: the result window is blanked when the next line comes.
void ScreenScanView::clearIfPending() {
  if (search_.ClearPending && search_.DisplayRow == 3) {
    ClearResultArea(colours_.Window2Fg, colours_.Window2Bg);
    search_.ClearPending = false;
  }
}

// The page is full: false when the user ends the search with Esc.
bool ScreenScanView::pause() {
  WriteAt(25, 12, "- Press Esc To Abort Search Or Any Other Key To Continue -", colours_.FirstLetterFg,
          colours_.MenuBg);
  if (WaitKey() == EscapeKey) return false;
  search_.ClearPending = true;
  WriteAt(25, 1, std::string(ScreenColumns, ' '), colours_.MenuFg, colours_.MenuBg);
  WriteAt(25, 30, "Press Esc to Abort Search", colours_.MenuFg, colours_.MenuBg);
  search_.DisplayRow = 3;
  return true;
}

// A verse's first line shows its reference in the first window colours.
void ScreenScanView::showLine(std::string_view line, bool first) {
  // The verse text is UTF-8, as the book files hold it.
  if (!first) {
    WriteUtf8At(search_.DisplayRow, 4, line, colours_.Window2Fg, colours_.Window2Bg);
    return;
  }
  const std::size_t space = line.find(' ');
  const std::size_t split = space == std::string_view::npos ? line.size() : space + 1;
  WriteUtf8At(search_.DisplayRow, 4, line.substr(0, split), colours_.Window1Fg, colours_.Window1Bg);
  WriteUtf8At(CursorRow(), CursorColumn(), line.substr(split), colours_.Window2Fg, colours_.Window2Bg);
}

}  // namespace sd
