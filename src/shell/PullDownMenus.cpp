// The pull-down menus and their shared key handling.
#include "shell/PullDownMenus.h"
#include "services/Text.h"

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/Cp437.h"
#include "console/Keys.h"
#include "console/SavedScreen.h"
#include "shell/MainScreen.h"
#include "shell/MenuActions.h"
#include "shell/Options.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"

namespace sd {

namespace {

// The hot letters that open a menu, in menu order.
constexpr std::string_view MenuLetters = "SFPOR";

// Items count from 1 and the first stands on row 3, so row is item + 2 throughout. The previous
// pair names the entry whose highlight has to be taken off on the next pass.
struct MenuCursor {
  int item = 1, previousItem = 1;
  int row = 3, previousRow = 3;
  int count = 0, lastRow = 0, column = 0;
};

void DrawPullDown(const ProgramState& state, int menu) {
  const ColourScheme& c = state.settings.colours;
  const PullDown& pullDown = PullDowns[menu];
  WriteAt(1, MenuTitleColumns[menu], state.menuTitles[menu], c.MenuBg, c.MenuFg);
  SetColours(c.MenuFg, c.MenuBg);
  DrawWindow({pullDown.left, pullDown.top, pullDown.right, pullDown.bottom},
             {FrameStyle::Single, WindowOptions::Shadowed, c.MenuFg, c.MenuBg});
  int row = 3;
  for (const MenuEntry& entry : pullDown.entries) {
    WriteAt(row, pullDown.itemColumn, entry.label, c.MenuFg, c.MenuBg);
    const std::string value = entry.value != nullptr ? entry.value(state.settings) : std::string{};
    if (!value.empty()) {
      // With column 0 the cursor stays where the label ended, and the value follows directly
      // behind it.
      if (entry.valueColumn != 0) Locate(row, entry.valueColumn);
      WriteAt(CursorRow(), CursorColumn(), value, c.FirstLetterFg, c.MenuBg);
    }
    ++row;
  }
  const std::string note = pullDown.frameNote != nullptr ? pullDown.frameNote(state.settings) : std::string{};
  // The bottom frame lies one row below the interior, so the note must be written after DrawWindow
  // or the frame would cover it.
  if (!note.empty()) WriteAt(pullDown.bottom + 1, pullDown.left + 1, note, c.MenuFg, c.MenuBg);
}

// The pull-down is taken off first, so that the question stands over the main screen. A refusal
// opens the menu given in `reopen`.
Next LeaveForQuitConfirmation(ProgramState& state, int reopen) {
  RestoreScreen(state.ScreenBuffer1);
  if (ConfirmQuitInSearchProgram(state)) return ProgramExit(state);
  return {Place::Menu, reopen};
}

}  // namespace

std::string CommandLabel(const std::string& externalCommand) {
  // The conversion comes before the cut because code page text has one byte per character: 19
  // bytes are then 19 characters, where a cut in UTF-8 could split an accented letter.
  std::string label = Cp437TextFromUtf8(externalCommand).substr(0, 19);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label + " ";
}

// Adding MenuCount keeps the sum from going negative for a step of -1: from menu 0 of five, (0 - 1
// + 5) % 5 gives 4, the last menu.
int NeighbourMenu(int menu, int step) { return (menu + step + MenuCount) % MenuCount; }

Key ShowQuickHelp(ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  // Built anew on each call, since the external command can change during the run.
  state.quickHelpLines[5] = std::string(QuickHelpTexts[5]) + CommandLabel(state.settings.externalCommand);
  // The help uses ScreenBuffer2 because ScreenBuffer1 still holds the main screen that closing the
  // pull-down brings back.
  const SavedScreen under(state.ScreenBuffer2);
  DrawWindow({27, 5, 60, 20}, {FrameStyle::Double, WindowOptions::Shadowed, c.Window1Fg, c.Window1Bg},
             "Quick Key Help");
  for (int line = 0; line < QuickHelpLineCount; ++line)
    WriteAt(6 + line, 29, state.quickHelpLines[line], c.Window1Fg, c.Window1Bg);
  return WaitKey();
}

// Each pass of the loop repaints the highlight and handles one key: returning a Next leaves the
// menu, while `continue` or falling through keeps it open with the cursor where it is.
Next OpenMenu(ProgramState& state, int menu) {
  const ColourScheme& c = state.settings.colours;
  const PullDown& pullDown = PullDowns[menu];
  DrawPullDown(state, menu);
  MenuCursor cursor;
  cursor.count = static_cast<int>(pullDown.entries.size());
  cursor.lastRow = cursor.count + 2;
  cursor.column = pullDown.itemColumn;

  for (;;) {
    // The old entry is painted plain before the current one is highlighted. On the first pass both
    // are entry 1, and the reverse order would wipe out the highlight.
    WriteAt(cursor.previousRow, cursor.column, pullDown.entries[cursor.previousItem - 1].label, c.MenuFg, c.MenuBg);
    WriteAt(cursor.row, cursor.column, pullDown.entries[cursor.item - 1].label, c.MenuBg, c.MenuFg);
    Key key = WaitKey();
    int code = ExtendedCode(key);
    // These keys act over the main screen, so the pull-down goes before they run; the later
    // branches rely on that.
    if ((code >= dos::F2 && code <= dos::F10) || code == dos::AltC) RestoreScreen(state.ScreenBuffer1);

    if (!IsExtended(key)) {
      // The menus' letters are ASCII: a character beyond it names no menu.
      const char letter = AsciiUpper(AsciiOfKey(key));
      // The position in MenuLetters is the menu number, so 'p' becomes 'P' and opens menu 2. Enter
      // and Esc match no letter and go on to the tests below.
      const std::size_t target = letter == '\0' ? std::string_view::npos : MenuLetters.find(letter);
      if (target != std::string_view::npos) {
        RestoreScreen(state.ScreenBuffer1);
        RedrawMenuBar(state);
        return {Place::Menu, static_cast<int>(target)};
      }
    }
    if (code == dos::F1) {
      // The key that closes the help is handled by the tests below but not by the letter test
      // above: Down moves the highlight and Esc asks about quitting, while a menu letter merely
      // closes the help.
      key = ShowQuickHelp(state);
      code = ExtendedCode(key);
      // A function key that closes the help acts as if pressed in the menu, which also closes the pull-down.
      if ((code >= dos::F2 && code <= dos::F10) || code == dos::AltC) RestoreScreen(state.ScreenBuffer1);
    }

    if (code >= dos::F2 && code <= dos::F10) {
      const MenuEntry* entry = EntryOfQuickKey(code);
      if (entry != nullptr) {
        if (auto next = entry->run(state)) return *next;
      }
      // The pull-down was removed when the key came in, so it is drawn again when the key runs no
      // entry or its action leads nowhere else.
      DrawPullDown(state, menu);
      continue;
    }
    switch (code) {
      case dos::AltF1:
        // Leaves without the question that Esc asks.
        return ProgramExit(state);
      case dos::AltF2:
        if (auto next = RunMenuAction(state, MenuAction::MainMenu)) return *next;
        continue;
      case dos::AltF3:
        ShowBytesFree(state);
        continue;
      case dos::AltC:
        return NextCompareDrive(state);
      case dos::Down:
        cursor.previousItem = cursor.item;
        // Item and row wrap together to keep row at item + 2: with 10 entries, Down from item 10
        // on row 12 goes to item 1 on row 3, and Up does the reverse.
        cursor.item = cursor.item == cursor.count ? 1 : cursor.item + 1;
        cursor.previousRow = cursor.row;
        cursor.row = cursor.row == cursor.lastRow ? 3 : cursor.row + 1;
        continue;
      case dos::Up:
        cursor.previousItem = cursor.item;
        cursor.item = cursor.item == 1 ? cursor.count : cursor.item - 1;
        cursor.previousRow = cursor.row;
        cursor.row = cursor.row == 3 ? cursor.lastRow : cursor.row - 1;
        continue;
      case dos::Left:
      case dos::Right:
        RestoreScreen(state.ScreenBuffer1);
        RedrawMenuBar(state);
        return {Place::Menu, NeighbourMenu(menu, code == dos::Left ? -1 : 1)};
      default:
        break;
    }
    // A refused quit opens the Search menu, whichever menu was open.
    if (key == EscapeKey) return LeaveForQuitConfirmation(state, SearchMenu);
    if (IsCharacter(key, keychar::Enter)) {
      // Without a next place the loop simply goes on; unlike the quick keys, Enter has not taken
      // the pull-down off, so no redraw is needed here.
      if (auto next = RunMenuEntry(state, menu, cursor.item)) return *next;
    }
  }
}

}  // namespace sd
