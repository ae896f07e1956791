// Running a built program or a system command as a child process, the way a script runs it: standard input
// from /dev/null, standard output and error read through pipes (or standard output sent to a file), never a
// terminal. The one runner of the tests; the pseudo-terminal sessions are PtySession.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sd::test {

struct ProcessRun {
  int status = -1;  // the exit status, 128 + the signal that ended it, 127 when it could not be started
  std::string out;  // standard output, with standard error when `mergeErrors`
  std::string err;
};

struct ProcessOptions {
  bool mergeErrors = false;                // standard error into `out`, as a terminal would show them
  std::optional<std::string> outputFile = std::nullopt;  // standard output into this existing file, not a pipe
  std::optional<std::string> path = std::nullopt;        // PATH in the child
  std::function<void()> inChild = {};  // runs in the child just before the program starts (to set a limit, say)
  // Runs in the parent once the child is started, before its output is read (to trace it, say); it must leave
  // the child to be waited for.
  std::function<void(int pid)> started = {};
};

// Runs `program` (a path, or a name looked for on PATH) with the arguments and waits for it.
ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options = {});

// The built program, as RunProcess runs it.
ProcessRun RunBinary(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

}  // namespace sd::test
