// The shell's error trap.
#include "shell/ErrorTraps.h"

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "services/Failure.h"
#include "editor/EditorFailureWindow.h"
#include "shell/Startup.h"

namespace sd {

namespace {

constexpr MessageWindow ShellTrapWindow{{15, 8, 55, 10}, WindowOptions::Shadowed, 9, 17};

}  // namespace

std::vector<std::string> ShellTrapRows(const Failure& failure) {
  switch (failure.number()) {
    case FileNotFound:
      return {"Cannot find file in current directory"};
    case OutOfMemory:
      return {"   Not enough RAM Memory available"};
    default:
      return FailureRows("          ", failure, RowWidthFrom(ShellTrapWindow));
  }
}

Next EditorTrap(Program& program, const Failure& failure) {
  ProgramState& state = program.state;
  const int failureNumber = failure.number();
  SavedScreen under;
  DrawEditorFailure(state, failureNumber == OutOfMemory ? std::vector<std::string>{"       Not enough RAM Memory available"}
                                                        : EditorFailureRows(failure, state.editor.DocumentName));
  WaitKey();
  // The screen under the window comes back, and the editor's entry discards the state and releases the store.
  if (failureNumber == FileNotFound) return {Place::Editor, 0, ""};
  // Starting afresh draws its own screen over the window.
  under.keep();
  state.store.ReleaseStringStore();
  return {Place::Startup};
}

Next ShellTrap(Program& program, const Failure& failure) {
  ProgramState& state = program.state;
  const int failureNumber = failure.number();
  SaveScreen(state.ScreenBuffer2);
  // Open files belong to the operation that failed and were closed when it was abandoned.
  if (failureNumber == InputPastEnd) return ApplyScheme(state, state.settings.schemeNumber);

  const ColourScheme& c = state.settings.colours;
  DrawMessageRows(ShellTrapWindow, ShellTrapRows(failure), c.MenuBg, c.MenuFg);
  WaitKey();
  state.store.ReleaseStringStore();
  if (program.startupFailures >= 2) {
    // Starting has failed twice in a row: restarting again would only show this window for ever.
    program.exitStatus = 1;
    program.exitMessage = "scroll-desk: cannot start: error " + std::to_string(failureNumber) + " (" +
                          FailureInWords(failure) + ") while reading or writing SEARCH.CFG in the working directory";
    return ProgramExit(state);
  }
  return {Place::Startup};
}

}  // namespace sd
