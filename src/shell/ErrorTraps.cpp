// The shell's error trap.
#include "shell/ErrorTraps.h"

#include "console/Console.h"
#include "console/SavedScreen.h"
#include "services/Failure.h"
#include "editor/EditorFailureWindow.h"
#include "services/Text.h"
#include "shell/Startup.h"

namespace sd {

std::string ShellTrapMessage(int failureNumber) {
  switch (failureNumber) {
    case FileNotFound:
      return "Cannot find file in current directory";
    case OutOfMemory:
      return "   Not enough RAM Memory available";
    default:
      return "          Error # " + FormatNumber(failureNumber) + "  ";
  }
}

Next EditorTrap(Program& program, int failureNumber) {
  ProgramState& state = program.state;
  SavedScreen under;
  DrawEditorFailure(state, failureNumber == OutOfMemory ? "       Not enough RAM Memory available"
                                                        : EditorFailureMessage(failureNumber, state.editor.DocumentName));
  WaitKey();
  // The screen under the window comes back, and the editor's entry discards the state and releases the store.
  if (failureNumber == FileNotFound) return {Place::Editor, 0, ""};
  // Starting afresh draws its own screen over the window.
  under.keep();
  state.store.ReleaseStringStore();
  return {Place::Startup};
}

Next ShellTrap(Program& program, int failureNumber) {
  ProgramState& state = program.state;
  SaveScreen(state.ScreenBuffer2);
  // Open files belong to the operation that failed and were closed when it was abandoned.
  if (failureNumber == InputPastEnd) return ApplyScheme(state, state.settings.schemeNumber);

  const ColourScheme& c = state.settings.colours;
  DrawWindow({15, 8, 55, 10}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuBg, c.MenuFg});
  Beep();
  WriteAt(9, 17, ShellTrapMessage(failureNumber), c.MenuBg, c.MenuFg);
  WaitKey();
  state.store.ReleaseStringStore();
  if (program.startupFailures >= 2) {
    // Starting has failed twice in a row: restarting again would only show this window for ever.
    program.exitStatus = 1;
    program.exitMessage = "scroll-desk: cannot start: error " + std::to_string(failureNumber) +
                          " while reading or writing SEARCH.CFG in the working directory";
    return ProgramExit(state);
  }
  return {Place::Startup};
}

}  // namespace sd
