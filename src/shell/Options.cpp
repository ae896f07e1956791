// The options and toggles of the search program's menus.
#include "shell/Options.h"

#include <algorithm>

#include "console/Console.h"
#include "console/InputField.h"
#include "search/CompareText.h"
#include "search/PrintResults.h"
#include "services/FileServices.h"
#include "services/Printer.h"
#include "services/Processes.h"
#include "common/ConfigFile.h"
#include "shell/MainScreen.h"
#include "common/MessageWindow.h"
#include "shell/PullDownMenus.h"

namespace sd {

namespace {

// With the sound off this does nothing, so callers need no test of their own.
void ConfirmationBeep(const Settings& settings) {
  if (settings.soundOn()) Beep();
}

}  // namespace

// Zero means the display is on, as in the start-up options dialog; a nonzero value goes back to 0.
// The change stays in memory, as nothing is saved here.
Next ToggleSearchDisplay(ProgramState& state) {
  ConfirmationBeep(state.settings);
  state.settings.searchDisplay = state.settings.searchDisplay == 0 ? 1 : 0;
  return {Place::Menu, SearchMenu};
}

// Letters below E step on without a look at the drive, so C gives D even where D does not exist.
// From E on a candidate must have a directory: after E, with no F or G but an H, the result is H,
// and with none up to Z the walk starts over at A.
int NextDataDriveLetter(int letter) {
  if (letter < 'E') return letter + 1;
  for (int next = std::max(letter + 1, static_cast<int>('F')); next <= 'Z'; ++next)
    if (DriveDirectory(static_cast<char>(next))) return next;
  return 'A';
}

Next NextDataDrive(ProgramState& state) {
  Settings& settings = state.settings;
  ConfirmationBeep(settings);
  settings.dataDriveLetter = NextDataDriveLetter(settings.dataDriveLetter);
  // The letter and its text, such as 'D' and "D:", must change together: NextCompareDrive leaves
  // out the data drive by the letter alone.
  settings.dataDrive = std::string(1, static_cast<char>(settings.dataDriveLetter)) + ":";
  return {Place::Menu, SearchMenu};
}

std::string NextCompareDriveText(const std::string& compareDrive, int dataDriveLetter) {
  // No compare drive counts as the character before A, so the walk begins at A. With "B:" and data
  // drive C, `after` is 66, C is passed over and D is the first drive tested.
  const int after = compareDrive.empty() ? 'A' - 1 : static_cast<unsigned char>(compareDrive[0]);
  for (int letter = after + 1; letter <= 'Z'; ++letter) {
    if (letter == dataDriveLetter) continue;
    const std::string drive = std::string(1, static_cast<char>(letter)) + ":";
    // The directory test comes first, so a drive without one is not searched for book files.
    if (DriveDirectory(static_cast<char>(letter)) && DriveHoldsBookFiles(drive)) return drive;
  }
  return "";
}

Next NextCompareDrive(ProgramState& state) {
  Settings& settings = state.settings;
  ConfirmationBeep(settings);
  settings.compareDrive = NextCompareDriveText(settings.compareDrive, settings.dataDriveLetter);
  return {Place::Menu, SearchMenu};
}

Next NextCaseMode(ProgramState& state) {
  Settings& settings = state.settings;
  // Modes run 1, 2, 3, 4 and back to 1, and a value above 4 also returns to 1. The start-up
  // options dialog uses the mode less 1 as an index into four names, so it must stay within 1 to
  // 4.
  settings.caseMode = settings.caseMode >= 4 ? 1 : settings.caseMode + 1;
  ConfirmationBeep(settings);
  RestoreScreen(state.ScreenBuffer1);
  return {Place::Menu, SearchMenu};
}

namespace {

// Turns one of the search options over, keeps it in its file and goes back to the Options menu.
Next ToggleSearchOption(ProgramState& state, bool SearchMatching::*option) {
  Settings& settings = state.settings;
  // The member pointer picks the flag, so accents and whole words share this path; the value
  // handed over is the opposite of the present one.
  SaveSearchOption(settings, option, !(settings.matching.*option));
  ConfirmationBeep(settings);
  RestoreScreen(state.ScreenBuffer1);
  return {Place::Menu, OptionsMenu};
}

}  // namespace

Next ToggleAccents(ProgramState& state) { return ToggleSearchOption(state, &SearchMatching::accentsIgnored); }

Next ToggleWholeWords(ProgramState& state) { return ToggleSearchOption(state, &SearchMatching::wholeWords); }

Next ToggleSound(ProgramState& state) {
  Settings& settings = state.settings;
  if (settings.soundOn()) {
    settings.sound = 0;
  } else {
    settings.sound = 1;
    // The beep follows the change, so switching on is heard while switching off stays silent.
    Beep();
  }
  RestoreScreen(state.ScreenBuffer1);
  RedrawMenuBar(state);
  return {Place::Menu, OptionsMenu};
}

Next TogglePrinterPort(ProgramState& state) {
  Settings& settings = state.settings;
  // A port other than LPT1, such as one typed in the start-up options, becomes LPT1 first and LPT2
  // on the next call.
  settings.printerPort = settings.printerPort == "LPT1" ? "LPT2" : "LPT1";
  SaveSettings(settings);
  return {Place::Menu, PrintMenu};
}

// On false the message is over and the main screen is back, so a caller has only to stop.
bool PrinterCheck(ProgramState& state) {
  if (PrinterReady(state.settings.printerPort)) return true;
  ShowPrinterNotReady(state);
  RestoreScreen(state.ScreenBuffer1);
  return false;
}

void SendFormFeed(ProgramState& state) {
  Printout(state, [](PrinterOutput& printer) { printer.writeLine("\f"); });
}

Next ExternalCommandSetUp(ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  DrawWindow({10, 8, 70, 12}, {FrameStyle::Double, WindowOptions::Plain, c.MenuFg, c.MenuBg});
  WriteAt(9, 11, "Current Editor is: ", c.MenuFg, c.MenuBg);
  int exitCode = 0;
  // `shown` keeps the text as it went into the field while InputField edits `command`; comparing
  // the two tells whether the user changed anything.
  const std::string shown = FieldText(state.settings.externalCommand, 40);
  std::string command = shown;
  // The label's 19 characters fill columns 11 to 29, so the field starts on its trailing blank
  // and, 40 wide, ends at column 68, inside the window's right edge of 70.
  InputField(9, 29, 40, c.MenuBg, c.MenuFg, exitCode, command, ConfigTextTakes);
  RestoreScreen(state.ScreenBuffer1);
  // Blanks alone count as no command: saved, they would read back as a file that ends early.
  if (exitCode == ExitEsc || command.find_first_not_of(' ') == std::string::npos) {
    RedrawMenuBar(state);
  } else if (command != shown) {
    // A command longer than the field (from a hand-edited file) is kept whole unless it was edited.
    state.settings.externalCommand = command;
  }
  return {Place::Menu, OptionsMenu};
}

Next RunExternalCommand(ProgramState& state) {
  const Settings& settings = state.settings;
  if (const auto commandLine = CommandLineWithProgramFound(settings.externalCommand)) {
    RunCommandLine(*commandLine);
    RestoreScreen(state.ScreenBuffer1);
    return {Place::Menu, RunProgramsMenu};
  }
  std::string label = CommandLabel(settings.externalCommand);
  // CommandLabel ends in one space even for an empty command, so there is a character to drop; the
  // message text brings its own space.
  label.pop_back();
  ShowMessage(state, {{18, 13, 62, 13}, WindowOptions::Shadowed, 13, 22},
              label + " not found on drive " + settings.currentDrive);
  RestoreScreen(state.ScreenBuffer1);
  return {Place::Menu, RunProgramsMenu};
}

Next CommandShell(ProgramState& state) {
  static constexpr const char* Banner = "YOU ARE IN DOS.  TYPE  EXIT  TO RETURN TO SCROLL-DESK";
  SetColours(7, 0);
  ClearScreen();
  WriteLine(Banner);
  // The interpreter runs on the terminal's own screen; the banner is its first line there too.
  RunInteractiveShell(Banner);
  RestoreScreen(state.ScreenBuffer1);
  RedrawMenuBar(state);
  return {Place::Menu, OptionsMenu};
}

}  // namespace sd
