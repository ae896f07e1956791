// The small settings and system functions of the menus: the search display, data drive, case and sound
// toggles, the printer port, printer check and form feed, the external command set-up, running the external
// command, and the command shell.
#pragma once

#include "shell/Program.h"

namespace sd {

Next ToggleSearchDisplay(ProgramState& state);
Next NextDataDrive(ProgramState& state);
// Alt-C: the next drive that holds book files becomes the compare drive, after the last one none.
Next NextCompareDrive(ProgramState& state);
// The data drive after `letter`: D and E after C, then every further drive that exists (has a directory),
// then A, B and C again.
int NextDataDriveLetter(int letter);
// The compare drive after `compareDrive` ("" for none): the next letter, A to Z, whose drive holds book files
// and is not the data drive; "" after the last.
std::string NextCompareDriveText(const std::string& compareDrive, int dataDriveLetter);
Next NextCaseMode(ProgramState& state);
Next ToggleSound(ProgramState& state);
// The search options of "SEARCH.OPT", saved as they are toggled.
Next ToggleAccents(ProgramState& state);
Next ToggleWholeWords(ProgramState& state);
Next TogglePrinterPort(ProgramState& state);
// True when the printer of the current port is ready; otherwise shows "Printer Not Ready." until a key, and
// then the main screen kept in ScreenBuffer1.
bool PrinterCheck(ProgramState& state);
void SendFormFeed(ProgramState& state);
Next ExternalCommandSetUp(ProgramState& state);
Next RunExternalCommand(ProgramState& state);
Next CommandShell(ProgramState& state);

}  // namespace sd
