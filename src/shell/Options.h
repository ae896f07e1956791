// The small settings and system functions of the menus: the search display, data drive, case and sound
// toggles, the printer port, printer check and form feed, the external command set-up, running the external
// command, and the command shell.
#pragma once

#include "shell/Program.h"

namespace sd {

Next ToggleSearchDisplay(ProgramState& state);
Next NextDataDrive(ProgramState& state);
Next NextCaseMode(ProgramState& state);
Next ToggleSound(ProgramState& state);
Next TogglePrinterPort(ProgramState& state);
// True when the printer of the current port is ready; otherwise shows "Printer Not Ready." until a key, and
// then the main screen kept in ScreenBuffer1.
bool PrinterCheck(ProgramState& state);
void SendFormFeed(ProgramState& state);
Next ExternalCommandSetUp(ProgramState& state);
Next RunExternalCommand(ProgramState& state);
Next CommandShell(ProgramState& state);

}  // namespace sd
