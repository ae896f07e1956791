// The state of a run, kept in plain structs so that discarding it is one assignment, and the places control
// can go to next. Every screen returns the place to continue at; one loop at the top dispatches, so the stack
// stays flat however long the program runs.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <utility>

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "editor/EditorState.h"
#include "search/SearchState.h"

namespace sd {

// Everything a restart, a re-initialisation or an entry into the editor discards: the shared part and the
// state of each subsystem.
struct ProgramStateData : SharedState {
  SearchState search;
  // The name typed for File-Save or Merge File-Save: one text for both prompts, so each starts with the name
  // last typed.
  std::string saveTargetName;
  EditorState editor;
};

// The state with its store knowing its owners: however the state is made or replaced (`state =
// ProgramState{}`), the store's marker names the tables of this state, so the store can take back what none
// of them holds.
struct ProgramState : ProgramStateData {
  ProgramState() { OwnTheStore(); }
  ProgramState(ProgramState&& other) noexcept : ProgramStateData(std::move(other)) { OwnTheStore(); }
  ProgramState& operator=(ProgramState&& other) noexcept {
    ProgramStateData::operator=(std::move(other));
    OwnTheStore();
    return *this;
  }

 private:
  void OwnTheStore() {
    store.SetLiveHandleMarker([this](LiveHandles& live) {
      MarkLiveHandles(live, books);
      MarkLiveHandles(live, search);
      MarkLiveHandles(live, editor);
    });
  }
};

struct Program {
  std::string commandLine;  // the argument text the program was started with; survives every restart
  // How long a printout may stall; survives every restart (tests shorten it).
  std::chrono::milliseconds printerStallTimeout = DefaultPrinterStallTimeout;
  ProgramState state;
  // Failures raised while starting up, one after the other; a second one ends the program instead of
  // restarting it for ever (an unwritable working directory, for example).
  bool starting = false;
  int startupFailures = 0;
  bool recoveryNoticeShown = false;  // the copies a crash left are named at the first start of a run only
  int exitStatus = 0;
  std::string exitMessage;  // printed on standard error once the terminal is restored
  // The signal a hang-up ended the run with (SIGHUP for a terminal that went away), 0 for an ordinary end: the
  // program ends as that signal ends it once the terminal is restored.
  int endingSignal = 0;
};

// Discards the whole state, as a start-up or an entry into the editor does; what the run was started with
// stays.
// The work file's claim stays too: its lock is held while the process lives.
inline void StartAfresh(Program& program) {
  WorkFileClaim workFile = std::move(program.state.search.workFile);
  program.state = ProgramState{};
  program.state.search.workFile = std::move(workFile);
  program.state.printerStallTimeout = program.printerStallTimeout;
}

// Runs the program from start-up until it exits or a hang-up ends it (TerminalHangUp: a changed document is
// kept in a recovery copy, endingSignal set); returns the exit status (128 + the signal after a hang-up).
int RunProgram(Program& program);
// One step of the trampoline: runs the place and returns where to go next.
Next Dispatch(Program& program, const Next& next);

}  // namespace sd
