// The five pull-down menus of the search program: their windows and entries as data (label, value shown behind
// it, quick key and action in one row), and the key handling shared by all of them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Settings.h"
#include "console/Terminal.h"
#include "shell/Program.h"

namespace sd {

// What an entry of the pull-down menus does, one value per entry. Code that runs an entry without its menu
// (Alt-F2 runs the main menu entry from every menu) finds it by this value, wherever the entry stands.
enum class MenuAction {
  WordSearch, ChapterVerseSearch, Miracles, Parables, SearchDisplay, SearchDrive, CaseSearch,
  FileSave, MergeFileSave, ViewEditSearch,
  PrintSearchFile, PrintOrderForm, FormFeed, TogglePort,
  ColourMenu, ColourScreen1, ColourScreen2, ColourScreen3, MonoScreen, EditorSetUp, ToggleSound, Accents, WholeWords,
  DosShell,
  StartUpOptions,
  Editor, SubjectStudyManager, StudyCreatorToolkit, InteractiveWorkbook, Shell, MainMenu, Quit,
};

// One entry of a pull-down menu: what it does, what it shows, the function key that runs it from any menu, and
// how it runs.
struct MenuEntry {
  using Value = std::string (*)(const Settings& settings);
  using Run = std::optional<Next> (*)(ProgramState& state);

  MenuAction action;
  std::string_view label;
  Value value = nullptr;  // the setting shown behind the label, in the first-letter colour; none when null
  int valueColumn = 0;    // where the value stands; 0: right behind the label
  int quickKey = 0;       // the extended code of F2-F10 that runs the entry; 0 for none
  // Where to go next; nullopt when the menu stays open as it is (the form feed).
  Run run = nullptr;
};

struct PullDown {
  int left, top, right, bottom;  // window interior
  int itemColumn;
  std::vector<MenuEntry> entries;  // entry k stands on row k + 2
  MenuEntry::Value frameNote = nullptr;  // a setting shown on the bottom frame from its second column, if any
};

// The five menus in the order of the menu bar (the table lives with the entries' actions).
extern const std::array<PullDown, MenuCount> PullDowns;

// The first 19 characters of the external command with trailing spaces removed, then one space, as code page
// text for the menus and messages that show it.
std::string CommandLabel(const std::string& externalCommand);
// The menu left or right of `menu` in the ring Search, File, Print, Options, Run-Programs.
int NeighbourMenu(int menu, int step);

// Draws the pull-down over the screen and runs its key loop until an action leads elsewhere.
Next OpenMenu(ProgramState& state, int menu);

// The quick-key help window; returns the key that closed it.
Key ShowQuickHelp(ProgramState& state);
// The memory check window, shown for about three seconds.
void ShowMemoryCheck(ProgramState& state);

}  // namespace sd
