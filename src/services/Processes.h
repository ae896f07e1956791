// Other programs: companion programs started in place of this one, the user's command line run through the
// command interpreter, and the interactive command interpreter. The console's terminal is handed over
// around each of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/TerminalHandOver.h"

namespace sd {

// The command interpreter: $SHELL when set and non-empty, else /bin/sh.
std::string CommandInterpreter();

// Starts the executable of that name in the working directory in place of this program (execv), after the
// terminal is restored with the notice left on it. Raises failure 53 when it is missing, not executable or
// cannot be started (a script without its interpreter line), with the terminal taken back; does not return
// otherwise.
[[noreturn]] void LaunchInPlace(std::string_view programName, const TextAt& notice = {});

// The command line with its program (the text up to the first space) replaced by the path where it was found:
// on the drive first (relative to the current drive unless the name has a path), then on PATH. nullopt when it
// is found nowhere.
std::optional<std::string> CommandLineWithProgramFound(std::string_view commandLine);

// Runs the command line through "interpreter -c" with the terminal handed over, waits, and takes the terminal
// back. Returns the command's exit status; an interpreter that cannot be started raises its failure.
int RunCommandLine(std::string_view commandLine);

// Runs the interactive command interpreter with the terminal handed over, waits, takes the terminal back. The
// banner, when given, is the first line the user sees in the terminal's normal screen. An interpreter that
// cannot be started raises its failure.
int RunInteractiveShell(std::string_view banner = {});

// The program of that name on PATH (a name without a slash), as execvp would find it; nullopt when it is not there.
std::optional<std::string> ProgramOnPath(const std::string& name);

// Runs the program (the first argument: a path, or a name looked for on PATH) with the rest as its arguments and
// waits for it, with the terminal left as it is and Ctrl-C and Ctrl-\ stopping the program only. Returns its
// exit status, or 128 + the signal that ended it; a program that cannot be started raises its failure.
int RunProgramAndWait(const std::vector<std::string>& arguments);

}  // namespace sd
