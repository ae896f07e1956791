// The entry actions of the pull-down menus. Entries whose screens are not part of this build yet (the
// searches, the editor) reopen their menu.
#include "shell/MenuActions.h"

#include "console/Console.h"
#include "search/ChapterVerse.h"
#include "search/PrintResults.h"
#include "search/SaveResults.h"
#include "search/WordSearch.h"
#include "services/Processes.h"
#include "common/FixedTexts.h"
#include "shell/ColourMenu.h"
#include "shell/Options.h"
#include "shell/PullDownMenus.h"
#include "shell/StartUpOptions.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"

namespace sd {

namespace {

Next Reopen(int menu) { return {Place::Menu, menu}; }

std::optional<Next> PrintEntry(ProgramState& state, int item) {
  if (!PrinterCheck(state)) return Reopen(PrintMenu);
  switch (item) {
    case 1: return PrintSearchFile(state, state.search);
    case 2: return PrintOrderForm(state);
    case 3: SendFormFeed(state); return std::nullopt;
    default: return Reopen(PrintMenu);
  }
}

}  // namespace

std::optional<Next> RunMenuEntry(ProgramState& state, int menu, int item) {
  switch (menu) {
    case SearchMenu:
      switch (item) {
        case 1: return StartWordSearch(state, state.search);
        case 2: return StartChapterVerseSearch(state, state.search, state.saveTargetName);
        case 5: return ToggleSearchDisplay(state);
        case 6: return NextDataDrive(state);
        case 7: return NextCaseMode(state);
        default: return Reopen(SearchMenu);
      }
    case FileMenu:
      switch (item) {
        case 1: return FileSave(state, state.saveTargetName);
        case 2: return MergeFileSave(state, state.saveTargetName);
        default: return Reopen(FileMenu);
      }
    case PrintMenu:
      if (item == 4) return TogglePrinterPort(state);
      return PrintEntry(state, item);
    case OptionsMenu:
      switch (item) {
        case 1: return ShowColourMenu(state);
        case 2: return ApplyScheme(state, 2);
        case 3: return ApplyScheme(state, 3);
        case 4: return ApplyScheme(state, 4);
        case 5: return ApplyScheme(state, 1);
        case 6: return ExternalCommandSetUp(state);
        case 7: return ToggleSound(state);
        case 8: return CommandShell(state);
        case 9: return RunStartUpOptions(state);
        default: return Reopen(OptionsMenu);
      }
    case RunProgramsMenu:
      switch (item) {
        case 2:
        case 3:
        case 4:
          LaunchInPlace(CompanionPrograms[item - 2]);
        case 5: return RunExternalCommand(state);
        case 6:
          state.settings.startFlag.clear();
          return Next{Place::TitleScreen};
        case 7: {
          RestoreScreen(state.ScreenBuffer1);
          if (ConfirmQuitInSearchProgram(state)) return ProgramExit(state);
          return Reopen(RunProgramsMenu);
        }
        default: return Reopen(RunProgramsMenu);
      }
    default:
      return Reopen(SearchMenu);
  }
}

}  // namespace sd
