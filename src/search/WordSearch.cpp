// The word/phrase search request and the result screen.
#include "search/WordSearch.h"

#include "console/Console.h"
#include "console/InputField.h"
#include "console/Keys.h"
#include "search/ScanEngine.h"
#include "search/ScreenScanView.h"
#include "search/SearchInput.h"
#include "search/WorkFile.h"
#include "search/DriveBookNames.h"
#include "common/MenuBar.h"
#include "common/MessageWindow.h"

namespace sd {

namespace {

void DrawBookList(const SharedState& state) {
  const ColourScheme& c = state.settings.colours;
  DrawWindow({2, 3, 79, 23}, {FrameStyle::Double, WindowOptions::Plain, c.Window2Fg, c.Window2Bg});
  WriteAt(4, 2, std::string(78, '\xC4'), c.Window2Fg, c.Window2Bg);
  WriteAt(3, 29, "*  BOOKS OF THE BIBLE  *", c.Window2Fg, c.Window2Bg);
  int row = 6, column = 3;
  const DriveBookNames names = BookNamesOnDrive(state.settings.dataDrive);
  constexpr int BookListWidth = 18;  // the narrower columns' width, as long as the longest English name
  for (int book = 1; book <= BookCount; ++book) {
    WriteUtf8At(row, column, DisplayNameOn(names, state.store, state.books, book), c.Window1Fg, c.Window1Bg,
                column + BookListWidth - 1);
    column += column <= 40 ? 20 : 18;
    if (column > 70) {
      column = 3;
      ++row;
    }
  }
}

void Prompt(const SharedState& state, std::string_view text, bool withCancelHint) {
  const ColourScheme& c = state.settings.colours;
  WriteAt(1, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  WriteAt(25, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  if (withCancelHint) WriteAt(25, 30, "Press  Esc  key to cancel", c.MenuFg, c.MenuBg);
  WriteAt(1, 2, text, c.MenuFg, c.MenuBg);
}

// The search string is at most this many characters (and columns: a wide character takes two).
constexpr int SearchStringLength = 40;

constexpr MessageWindow WorkFileApartWindow{{4, 11, 78, 13}, WindowOptions::Shadowed, 12, 5};

// The first search of this instance takes its work file; one that another instance holds is named with the
// name this instance writes instead, until a key.
void KeepResultsApartWhereInUse(const SharedState& state, WorkFileClaim& workFile) {
  const std::optional<std::string> inUse = ClaimWorkFile(workFile);
  if (!inUse) return;
  ShowMessage(state, WorkFileApartWindow, *inUse + " is in use by another search: the results go to " + workFile.name);
}

}  // namespace

Next StartWordSearch(SharedState& state, SearchState& search) {
  const ColourScheme& c = state.settings.colours;
  DrawBookList(state);
  search.CurrentBook = 0;
  search.FirstBook = 0;
  Prompt(state, "Enter number of book(s) you wish to search:", true);
  int exitCode = 0;
  std::string books;
  BookSelection selection;
  for (;;) {
    InputField(1, 45, 5, c.MenuBg, c.MenuFg, exitCode, books);
    if (exitCode == ExitEsc || books.empty()) return {Place::MainScreenKeep};
    selection = ParseBookField(books);
    if (BookSelectionProblem(books, selection).empty()) break;
    // Books that name no search: the field stays as typed for correction, the previous results untouched.
    Beep();
  }
  search.FirstBook = selection.firstBook;
  search.LastBook = selection.lastBook;
  search.BookStep = selection.bookStep;

  Prompt(state, "Enter Search String:", false);
  search.Pattern1.clear();
  search.Pattern2.clear();
  search.Pattern1Cap.clear();
  search.Pattern2Cap.clear();
  std::string text;
  SearchPatterns patterns;
  for (;;) {
    InputField(1, 23, SearchStringLength, c.MenuBg, c.MenuFg, exitCode, text);
    if (exitCode == ExitEsc || text.empty()) return {Place::MainScreenKeep};
    // The field gives UTF-8; the search takes it in normal form C, as the book files hold their text.
    const std::string typed = NormalisedNfc(text);
    patterns = PreparePatterns(typed, state.settings.caseMode, state.settings.matching.accentsIgnored);
    if (SearchStringUsable(patterns, typed)) break;
    // Nothing but word-boundary marks or an empty alternative: there is nothing to look for.
    Beep();
  }
  search.Pattern1 = patterns.pattern1;
  search.Pattern2 = patterns.pattern2;

  StartResults(search, VerseLookup::Off);
  // The previous search's lines are in its work file: the store takes them back before this one adds its own.
  state.store.CompactStore();
  return ScanIntoResults(state, search, ScanBooks);
}

Next ScanIntoResults(SharedState& state, SearchState& search, const std::function<ScanEnd(ScanContext&)>& scan) {
  const ColourScheme& c = state.settings.colours;
  KeepResultsApartWhereInUse(state, search.workFile);
  DrawWindow({2, 3, 79, 23}, {FrameStyle::Double, WindowOptions::Plain, c.Window2Fg, c.Window2Bg},
             ResultWindowTitle(state.settings));

  // Written to a copy beside the work file, which replaces it when the result screen comes: a failure or a
  // search that goes back to the main screen leaves the previous results whole.
  WorkFileSink workFile(search.workFile.name);
  ScreenScanView view(state, search);
  std::optional<CompareText> compare = CompareTextFor(state.settings);
  ScanContext context{search, state.store, state.books, state.settings, workFile, view, compare ? &*compare : nullptr};
  if (scan(context) == ScanEnd::BackToMainScreen) return {Place::MainScreenKeep};
  return ShowResults(state, context);
}

Next ShowResults(SharedState& state, ScanContext& context) {
  const ColourScheme& c = state.settings.colours;
  SearchState& search = context.search;
  // The work file first: a write that fails reaches the trap before the screen claims a completed search.
  FlushResults(context);
  context.sink.endResults();
  search.ResultHandles.fill(0);
  search.ResultIndex = 0;
  search.FirstFlushDone = false;

  WriteAt(25, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  if (!search.Pattern1.empty()) {
    WriteAt(25, 2, "Found" + NumberText(search.FoundCount) + "Scripture's with ", c.MenuFg, c.MenuBg);
    WriteUtf8At(CursorRow(), CursorColumn(), search.Pattern1 + "/" + search.Pattern2, c.FirstLetterFg, c.MenuBg);
  } else {
    WriteAt(25, 29, "CHAPTER & VERSE SEARCH", c.MenuFg, c.MenuBg);
  }
  if (state.settings.soundOn()) Beep();
  WriteAt(1, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  WriteAt(1, 4, "SEARCH IS COMPLETED", c.FirstLetterFg + BlinkingForeground, c.MenuBg);
  WriteAt(1, CursorColumn(), ". . . Press Esc key for menu or F5 to view/edit search.", c.MenuFg, c.MenuBg);
  Locate(search.DisplayRow, 4);  // where the flush leaves the cursor

  SaveScreen(state.ScreenBuffer1);
  // F5: the editor on the work file; any other key back to the menus.
  if (ExtendedCode(WaitKey()) == dos::F5) return {Place::Editor, 0, search.workFile.name};
  RestoreScreen(state.ScreenBuffer1);
  RedrawMenuBar(state);
  SaveScreen(state.ScreenBuffer1);
  return {Place::Menu, SearchMenu};
}

}  // namespace sd
