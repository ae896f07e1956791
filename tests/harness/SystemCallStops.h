// Stopping a child process at some of its system calls, to kill it there: the child asks to be traced before its
// program starts and has the kernel stop it (a seccomp filter) at the calls the test names, and at no other, so
// the trace costs nothing elsewhere.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

namespace sd::test {

struct SystemCallStop {
  long number = 0;     // the call (SYS_rename, ...)
  bool entry = false;  // about to make the call; else the call has just returned
};

// Every call that renames a file.
extern const std::vector<long> RenameCalls;

// For ProcessOptions::inChild: the child asks its parent to trace it, stops until it does, and from then on, with
// every program it starts, stops at each of `calls`. Made before the fork: in the child it only makes system
// calls. A child of the program (a process it spawns) is not traced, and must make none of `calls`.
std::function<void()> StopForTracer(const std::vector<long>& calls);

enum class TraceEnd {
  Killed,       // killed at the stop chosen
  LetGo,        // no stop was chosen: let go at its exit, it exits as it would
  Untraceable,  // the system lets no process trace it here (a child that could not ask to be traced has then
                // run to its end, and been waited for)
};

// For ProcessOptions::started, for a child that called StopForTracer: at the entry into and the return from each
// call named there, asks `killHere` and kills the child with SIGKILL at the first stop it chooses. Unless it
// could not be traced, the child is left to be waited for.
TraceEnd KillAtSystemCall(pid_t child, const std::function<bool(const SystemCallStop&)>& killHere);

}  // namespace sd::test
