// Following a child's chosen system calls with ptrace and a seccomp filter.
#include "harness/SystemCallStops.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <optional>

namespace sd::test {

namespace {

#if defined(__x86_64__)
constexpr unsigned NativeArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned NativeArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned NativeArchitecture = 0;  // unknown here: no call is stopped
#endif

// Far more stops than any program a test traces makes: one that never ends cannot hold the test.
constexpr long MostStops = 100000;

// A filter that has the tracer stop the named calls of the native architecture and lets every other call run.
std::vector<sock_filter> StopsAt(const std::vector<long>& calls) {
  std::vector<sock_filter> filter{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NativeArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (const long call : calls) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return filter;
}

// After the SIGKILL: the stops the child may still make on its way out are let pass, and its end is left to be
// waited for.
void LetDie(pid_t child) {
  for (long stop = 0; stop < MostStops; ++stop) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WSTOPPED | WNOWAIT | __WALL) != 0) return;
    if (info.si_code != CLD_TRAPPED && info.si_code != CLD_STOPPED) return;
    int status = 0;
    waitpid(child, &status, __WALL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
  }
}

}  // namespace

const std::vector<long> RenameCalls{
#ifdef SYS_rename
    SYS_rename,
#endif
    SYS_renameat, SYS_renameat2};

std::function<void()> StopForTracer(const std::vector<long>& calls) {
  return [filter = StopsAt(calls)] {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) return;
    // The tracer sets its options while the child waits here; only then may the filter ask for it.
    raise(SIGSTOP);
    const sock_fprog program{static_cast<unsigned short>(filter.size()), const_cast<sock_filter*>(filter.data())};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) _exit(127);
    if (syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) _exit(127);
  };
}

TraceEnd KillAtSystemCall(pid_t child, const std::function<bool(const SystemCallStop&)>& killHere) {
  int status = 0;
  // The stop the child made for its tracer; a child that could not ask for one has run to its end.
  if (waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) return TraceEnd::Untraceable;
  if (NativeArchitecture == 0) {  // the filter stops nothing here
    ptrace(PTRACE_DETACH, child, nullptr, nullptr);
    return TraceEnd::Untraceable;
  }
  constexpr long Options = PTRACE_O_TRACESECCOMP | PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC |
                           PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL;
  if (ptrace(PTRACE_SETOPTIONS, child, nullptr, Options) != 0) {
    ptrace(PTRACE_DETACH, child, nullptr, nullptr);
    return TraceEnd::Untraceable;
  }
  int signal = 0;            // a signal for the child, passed on
  auto resume = PTRACE_CONT;  // to the next call stopped; PTRACE_SYSCALL to the return of the one stopped
  long entered = -1;         // the call stopped last: the stop at its return does not carry its number
  for (long stop = 0; stop < MostStops; ++stop) {
    if (ptrace(resume, child, nullptr, signal) != 0) return TraceEnd::Untraceable;
    signal = 0;
    resume = PTRACE_CONT;
    if (waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) return TraceEnd::Untraceable;
    const int event = status >> 16;
    std::optional<SystemCallStop> at;
    if (event == PTRACE_EVENT_SECCOMP) {
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) break;
      entered = static_cast<long>(info.seccomp.nr);
      at = SystemCallStop{entered, true};
      resume = PTRACE_SYSCALL;
    } else if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      at = SystemCallStop{entered, false};
    } else if (event == PTRACE_EVENT_EXIT) {
      break;
    } else if (event == 0) {
      signal = WSTOPSIG(status);  // a signal for the child; the exec's stop is none
    }
    if (at && killHere(*at)) {
      kill(child, SIGKILL);
      LetDie(child);
      return TraceEnd::Killed;
    }
  }
  ptrace(PTRACE_DETACH, child, nullptr, nullptr);
  return TraceEnd::LetGo;
}

}  // namespace sd::test
