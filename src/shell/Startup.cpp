// The start-up sequence and program exit.
#include "shell/Startup.h"

#include <algorithm>

#include "console/Console.h"
#include "services/FileServices.h"
#include "common/CaseTable.h"
#include "common/ConfigFile.h"

namespace sd {

// Blank or empty text makes the search return npos; the min caps that at the length, so substr
// gives "" instead of throwing. "  x y" becomes "X Y": spaces after the first word stay.
std::string StartFlagFrom(const std::string& argumentText) {
  std::string flag = argumentText.substr(std::min(argumentText.find_first_not_of(' '), argumentText.size()));
  return UpperCased(flag);
}

// StartAfresh comes first because it discards all state, the flag stored just below included.
Next Startup(Program& program, const std::string& startFlag) {
  StartAfresh(program);
  ProgramState& state = program.state;
  Settings& settings = state.settings;
  settings.startFlag = startFlag;
  state.trap = ActiveTrap::Shell;

  // With "C" as the drive, currentDrive and dataDrive become "C:" and dataDriveLetter 67.
  std::string drive = " ";
  CurrentDrive(drive);
  settings.currentDrive = drive + ":";
  settings.dataDrive = settings.currentDrive;
  settings.dataDriveLetter = static_cast<unsigned char>(drive[0]);

  std::copy(MenuTitleTexts.begin(), MenuTitleTexts.end(), state.menuTitles.begin());
  std::copy(QuickHelpTexts.begin(), QuickHelpTexts.end(), state.quickHelpLines.begin());
  LoadBookTable(state.store, state.books);
  state.menuBarLine = MenuBarText;

  ReadSearchOptionsFile(settings);
  // ApplyScheme saves the settings itself, so this path needs no save of its own.
  if (!ReadConfigFile(settings)) return ApplyScheme(state, 1);
  return {Place::TitleScreen};
}

// The colours are replaced before the save, so the file receives the new scheme.
Next ApplyScheme(ProgramState& state, int schemeNumber) {
  state.settings.schemeNumber = schemeNumber;
  state.settings.colours = BuiltInScheme(schemeNumber);
  SaveSettings(state.settings);
  return {Place::MainScreen};
}

Next ProgramExit(ProgramState& state) {
  SetColours(7, 0);
  ClearScreen();
  state.store.ReleaseStringStore();
  return {Place::Exit};
}

}  // namespace sd
