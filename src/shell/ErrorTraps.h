// The error traps: a failure ends the operation that raised it and lands here; the trap shows its window,
// waits for a key and restarts. A short "SEARCH.CFG" (failure 62) is rewritten instead.
#pragma once

#include <string>

#include "shell/Program.h"

namespace sd {

// The message of the shell's error window for a failure number.
std::string ShellTrapMessage(int failureNumber);

Next ShellTrap(Program& program, int failureNumber);

// The editor's trap: a file not found starts the editor afresh with an empty document, any other failure
// restarts the program.
Next EditorTrap(Program& program, int failureNumber);

}  // namespace sd
