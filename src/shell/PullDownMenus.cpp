// The pull-down menus and their shared key handling.
#include "shell/PullDownMenus.h"

#include "console/Console.h"
#include "console/KeyDecoder.h"
#include "shell/MainScreen.h"
#include "shell/MenuActions.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"

namespace sd {

const std::array<PullDown, MenuCount> PullDowns{{
    {5, 3, 32, 9, 5,
     {" Word/Phrase Search ", " Chapter & Verse Search ", " Miracles of Christ ", " Parables of Christ ",
      " Search Display: ", " Search on Drive: ", " Case Search: "}},
    {14, 3, 31, 5, 14, {" File-Save ", " Merge File-Save ", " View/Edit Search "}},
    {21, 3, 40, 6, 21, {" Search File ", " Order Form ", " Form Feed ", " Toggle Port: "}},
    {29, 3, 47, 11, 29,
     {" Color Option Menu ", " Color Screen 1 ", " Color Screen 2 ", " Color Screen 3 ", " Mono Screen ",
      " Editor Set-up ", " Toggle Sound ", " DOS Shell ", " Start-Up Options "}},
    {39, 3, 66, 9, 39,
     {" Scroll-Desk Editor ", " Subject Study Manager ", " Study Creator Toolkit ", " Interactive Workbook ",
      " Shell ", " Main Menu Scroll-Desk 5.0 ", " Quit And Return to DOS "}},
}};

namespace {

constexpr std::array<std::string_view, 4> CaseModeNames{"Sensitive", "UPPER CASE", "lower case", "Mixed Case"};

// Function keys F2-F10 and the entry each runs.
struct FunctionKeyEntry {
  int menu, item;
};
constexpr std::array<FunctionKeyEntry, 9> FunctionKeyEntries{{
    {SearchMenu, 6}, {RunProgramsMenu, 1}, {SearchMenu, 5}, {FileMenu, 3}, {RunProgramsMenu, 5},
    {SearchMenu, 7}, {RunProgramsMenu, 4}, {SearchMenu, 2}, {SearchMenu, 1},
}};

// The hot letters that open a menu, in menu order.
constexpr std::string_view MenuLetters = "SFPOR";

struct MenuCursor {
  int item = 1, previousItem = 1;
  int row = 3, previousRow = 3;
  int count = 0, lastRow = 0, column = 0;
};

void DrawPullDown(const ProgramState& state, int menu) {
  const ColourScheme& c = state.settings.colours;
  const PullDown& pullDown = PullDowns[menu];
  WriteAt(1, MenuTitleColumns[menu], state.MenuTitles[menu], c.MenuBg, c.MenuFg);
  SetColours(c.MenuFg, c.MenuBg);
  DrawWindow(pullDown.left, pullDown.top, pullDown.right, pullDown.bottom, "", 1, 2, c.MenuFg, c.MenuBg);
  for (int item = 1; item <= static_cast<int>(pullDown.entries.size()); ++item) {
    WriteAt(item + 2, pullDown.itemColumn, pullDown.entries[item - 1], c.MenuFg, c.MenuBg);
    const std::string value = EntryValue(state, menu, item);
    if (value.empty()) continue;
    // The printer port stands at a fixed column; every other value right behind its entry.
    if (menu == PrintMenu && item == 4) Locate(6, 35);
    WriteAt(CursorRow(), CursorColumn(), value, c.FirstLetterFg, c.MenuBg);
  }
}

Next LeaveForQuitConfirmation(ProgramState& state, int reopen) {
  RestoreScreen(state.ScreenBuffer1);
  if (ConfirmQuitInSearchProgram(state)) return ProgramExit(state);
  return {Place::Menu, reopen};
}

}  // namespace

std::string CommandLabel(const std::string& externalCommand) {
  std::string label = externalCommand.substr(0, 19);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label + " ";
}

std::string EntryValue(const ProgramState& state, int menu, int item) {
  const Settings& settings = state.settings;
  if (menu == SearchMenu && item == 5) return settings.searchDisplay == 0 ? "On" : "Off";
  if (menu == SearchMenu && item == 6) return std::string(1, static_cast<char>(settings.dataDriveLetter)) + ">";
  if (menu == SearchMenu && item == 7)
    return settings.caseMode >= 1 && settings.caseMode <= 4 ? std::string(CaseModeNames[settings.caseMode - 1]) : "";
  if (menu == PrintMenu && item == 4) return settings.printerPort;
  if (menu == OptionsMenu && item == 7) return settings.soundOn() ? "On" : "Off";
  if (menu == RunProgramsMenu && item == 5) return CommandLabel(settings.externalCommand);
  return {};
}

int NeighbourMenu(int menu, int step) { return (menu + step + MenuCount) % MenuCount; }

Key ShowQuickHelp(ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  state.QuickHelpLines[5] = std::string(QuickHelpTexts[5]) + CommandLabel(state.settings.externalCommand);
  SaveScreen(state.ScreenBuffer2);
  DrawWindow(27, 5, 60, 20, "Quick Key Help", 2, 2, c.Window1Fg, c.Window1Bg);
  for (int line = 0; line < QuickHelpLineCount; ++line)
    WriteAt(6 + line, 29, state.QuickHelpLines[line], c.Window1Fg, c.Window1Bg);
  const Key key = WaitKey();
  RestoreScreen(state.ScreenBuffer2);
  return key;
}

void ShowMemoryCheck(ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  SaveScreen(state.ScreenBuffer2);
  DrawWindow(30, 11, 50, 11, "", 1, 2, c.FirstLetterFg, c.MenuBg);
  WriteAt(11, 31, NumberText(state.store.BytesFree()) + " bytes free", c.FirstLetterFg, c.MenuBg);
  WaitSeconds(3);
  RestoreScreen(state.ScreenBuffer2);
}

Next OpenMenu(ProgramState& state, int menu) {
  const ColourScheme& c = state.settings.colours;
  const PullDown& pullDown = PullDowns[menu];
  DrawPullDown(state, menu);
  MenuCursor cursor;
  cursor.count = static_cast<int>(pullDown.entries.size());
  cursor.lastRow = cursor.count + 2;
  cursor.column = pullDown.itemColumn;

  for (;;) {
    WriteAt(cursor.previousRow, cursor.column, pullDown.entries[cursor.previousItem - 1], c.MenuFg, c.MenuBg);
    WriteAt(cursor.row, cursor.column, pullDown.entries[cursor.item - 1], c.MenuBg, c.MenuFg);
    Key key = WaitKey();
    int code = ExtendedCode(key);
    if (code >= dos::F2 && code <= dos::F10) RestoreScreen(state.ScreenBuffer1);

    if (!IsExtended(key)) {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      const std::size_t target = key[0] == '\0' ? std::string_view::npos : MenuLetters.find(letter);
      if (target != std::string_view::npos) {
        RestoreScreen(state.ScreenBuffer1);
        RedrawMenuBar(state);
        return {Place::Menu, static_cast<int>(target)};
      }
    }
    if (code == dos::F1) {
      key = ShowQuickHelp(state);
      code = ExtendedCode(key);
      // A function key that closes the help acts as if pressed in the menu, which also closes the pull-down.
      if (code >= dos::F2 && code <= dos::F10) RestoreScreen(state.ScreenBuffer1);
    }

    if (code >= dos::F2 && code <= dos::F10) {
      const FunctionKeyEntry entry = FunctionKeyEntries[code - dos::F2];
      if (auto next = RunMenuEntry(state, entry.menu, entry.item)) return *next;
      DrawPullDown(state, menu);
      continue;
    }
    switch (code) {
      case dos::AltF1:
        return ProgramExit(state);
      case dos::AltF2:
        return RunMenuEntry(state, RunProgramsMenu, 6).value();
      case dos::AltF3:
        ShowMemoryCheck(state);
        continue;
      case dos::Down:
        cursor.previousItem = cursor.item;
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
    if (key == EscapeKey) return LeaveForQuitConfirmation(state, SearchMenu);
    if (key == "\r") {
      if (auto next = RunMenuEntry(state, menu, cursor.item)) return *next;
    }
  }
}

}  // namespace sd
