// The error traps: a failure ends the operation that raised it and lands here; the trap shows its window,
// waits for a key and restarts. A short "SEARCH.CFG" (failure 62) is rewritten instead.
#pragma once

#include <string>
#include <vector>

#include "services/Failure.h"

#include "shell/Program.h"

namespace sd {

// The rows of the shell's error window for a failure: its number and words, or the fixed texts of 53 and 7.
std::vector<std::string> ShellTrapRows(const Failure& failure);

Next ShellTrap(Program& program, const Failure& failure);

// The editor's trap: a file not found starts the editor afresh with an empty document, any other failure
// restarts the program.
Next EditorTrap(Program& program, const Failure& failure);

}  // namespace sd
