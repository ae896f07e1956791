// Other programs: companion programs started in place of this one, the user's command line run through the
// command interpreter, and the interactive command interpreter. The console's terminal is handed over
// around each of them.
#pragma once

#include <string>
#include <string_view>

namespace sd {

// The command interpreter: $SHELL when set and non-empty, else /bin/sh.
std::string CommandInterpreter();

// Starts the executable of that name in the working directory in place of this program (execv), after the
// terminal is restored. Raises failure 53 when it is missing or not executable; does not return otherwise.
[[noreturn]] void LaunchInPlace(std::string_view programName);

// Runs the command line through "interpreter -c" with the terminal handed over, waits, and takes the terminal
// back. Returns the command's exit status (127 when it could not be started).
int RunCommandLine(std::string_view commandLine);

// Runs the interactive command interpreter with the terminal handed over, waits, takes the terminal back. The
// banner, when given, is the first line the user sees in the terminal's normal screen.
int RunInteractiveShell(std::string_view banner = {});

}  // namespace sd
