// The trampoline at the top of the program: every screen returns where to continue, and failures are routed
// to the active trap here, so no screen ever calls the next one and the stack stays flat.
#include <optional>
#include <string>

#include "console/Console.h"
#include "console/TerminalHangUp.h"
#include "services/Failure.h"
#include "services/RecoveryCopies.h"
#include "editor/DocumentRecoveryCopy.h"
#include "editor/EditorEntry.h"
#include "shell/ErrorTraps.h"
#include "shell/MainScreen.h"
#include "shell/Program.h"
#include "shell/PullDownMenus.h"
#include "shell/RecoveryNotice.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"

namespace sd {

Next Dispatch(Program& program, const Next& next) {
  ProgramState& state = program.state;
  switch (next.place) {
    case Place::Startup:
    case Place::Reinitialise: {
      const std::string flag =
          next.place == Place::Startup ? StartFlagFrom(program.commandLine) : state.settings.startFlag;
      program.starting = true;
      Next after = Startup(program, flag);
      program.starting = false;
      program.startupFailures = 0;
      if (!program.recoveryNoticeShown) {
        program.recoveryNoticeShown = true;
        ShowRecoveryNotice(state, RecoveryCopiesLeft());
      }
      return after;
    }
    case Place::TitleScreen:
      return ShowTitleScreen(state);
    case Place::MainScreen:
      return ShowMainScreen(state, true);
    case Place::MainScreenKeep:
      return ShowMainScreen(state, false);
    case Place::Menu:
      return OpenMenu(state, next.menu);
    case Place::Editor:
      // Entering the editor discards the whole program state (the settings too: the editor reads SEARCH.CFG
      // itself) and starts it afresh on the document.
      StartAfresh(program);
      return RunEditor(state, state.editor, next.document);
    case Place::Exit:
      return next;
  }
  return {Place::Exit};
}

namespace {

// The end a hang-up asks for: the editor's unsaved document kept (the user is told where, on standard error
// once the terminal is restored), then the end as by the signal.
int EndOnHangUp(Program& program, int signalNumber) {
  program.endingSignal = signalNumber;
  try {
    const std::string copy = KeepDocumentForRecovery(program.state, program.state.editor);
    if (!copy.empty()) program.exitMessage = "scroll-desk: the unsaved document is kept in " + copy;
  } catch (const Failure& failure) {
    program.exitMessage = "scroll-desk: the unsaved document could not be kept: " + FailureInWords(failure);
  }
  return 128 + signalNumber;
}

}  // namespace

int RunProgram(Program& program) {
  Next next{Place::Startup};
  std::optional<Failure> failure;
  for (;;) {
    try {
      if (failure) {
        const Failure raised = *failure;
        failure.reset();
        const bool duringStartup = program.starting;
        next = program.state.trap == ActiveTrap::Editor ? EditorTrap(program, raised) : ShellTrap(program, raised);
        if (duringStartup && next.place == Place::MainScreen) {
          // The short configuration file was rewritten: start-up is complete.
          program.starting = false;
          program.startupFailures = 0;
        }
      } else {
        if (next.place == Place::Exit) return program.exitStatus;
        next = Dispatch(program, next);
      }
    } catch (const Failure& raised) {
      if (program.starting) ++program.startupFailures;
      failure = raised;
    } catch (const TerminalHangUp& hangUp) {
      return EndOnHangUp(program, hangUp.signalNumber);
    }
  }
}

}  // namespace sd
