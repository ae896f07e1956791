// The terminal restore: the prepared bytes and modes, and the signal and terminate handlers that use them; the
// hang-up's note for the key wait, and its time limit.
#include "console/TerminalRestore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <vector>

#include "services/SignalActions.h"

namespace sd {
namespace {

// What the signal handlers need to put the terminal back, prepared beforehand so that restoring uses only
// tcsetattr and write.
struct RestoreState {
  termios shellModes{};
  char bytes[512]{};
  std::size_t length = 0;
  volatile std::sig_atomic_t armed = 0;
  // The cursor styles (own, thin, block) and the one on the terminal now.
  char styles[3][32]{};
  std::size_t styleLengths[3]{};
  volatile std::sig_atomic_t styleShown = OwnCursor;
};
RestoreState restore;

void WriteAll(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe.
void RestoreTerminalNow() {
  if (!restore.armed) return;
  restore.armed = 0;
  const int savedErrno = errno;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.shellModes);
  WriteAll(restore.bytes, restore.length);
  if (restore.styleShown != OwnCursor) WriteAll(restore.styles[OwnCursor], restore.styleLengths[OwnCursor]);
  restore.styleShown = OwnCursor;
  errno = savedErrno;
}

extern "C" void OnFatalSignal(int signalNumber) {
  RestoreTerminalNow();
  // The handler was installed with SA_RESETHAND: the signal, raised again, ends the program by its default
  // action once this handler returns.
  ::raise(signalNumber);
}

// Async-signal-safe.
[[noreturn]] void EndBySignalNow(int signalNumber) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signalNumber, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);
}

// Where a hang-up stands: none yet, noted by its handler, or taken by the key wait (the program is ending).
enum HangUpStage : int { NoHangUp, HangUpNoted, HangUpTaken };
struct HangUpState {
  volatile std::sig_atomic_t stage = NoHangUp;
  volatile std::sig_atomic_t signalNumber = 0;
  volatile std::sig_atomic_t wake = -1;  // written to when a hang-up is noted, so that the key wait wakes
};
HangUpState hangUp;

extern "C" void OnHangUpSignal(int signalNumber) {
  if (hangUp.stage == HangUpTaken) return;  // the program is ending within its time already
  if (hangUp.stage == HangUpNoted) {
    // A second one before the program reached a key wait: ended now.
    RestoreTerminalNow();
    EndBySignalNow(signalNumber);
  }
  const int savedErrno = errno;
  hangUp.signalNumber = signalNumber;
  hangUp.stage = HangUpNoted;
  if (hangUp.wake >= 0) (void)!::write(hangUp.wake, "h", 1);
  ::alarm(HangUpGraceSeconds);
  errno = savedErrno;
}

// The time a hang-up leaves has passed: ended as its signal ends a program. Otherwise SIGALRM is an ending
// signal like the others.
extern "C" void OnAlarm(int signalNumber) {
  RestoreTerminalNow();
  EndBySignalNow(hangUp.stage != NoHangUp ? static_cast<int>(hangUp.signalNumber) : signalNumber);
}

// The signals a terminal sends and a user sends to end a program: ncurses has put handlers of its own on some of
// them, which end the program by exit() from within the handler, so these are always taken over.
constexpr int TerminalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int HangUpSignals[] = {SIGHUP, SIGTERM};
// The other signals whose default action ends the program, with or without a core dump, apart from the real-time
// ones (SIGRTMIN to SIGRTMAX, known only at run time). Sent from outside, each ends the program as it would have,
// after the terminal is put back.
constexpr int OtherEndingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                      SIGPIPE, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};

// A handler someone installed before (a profiler's SIGPROF, say) is theirs to keep.
bool HasOwnHandler(int signalNumber) {
  struct sigaction current {};
  if (::sigaction(signalNumber, nullptr, &current) != 0) return true;
  // Ours, from an earlier call, are not.
  return IsHandler(current) && current.sa_handler != OnFatalSignal && current.sa_handler != OnAlarm;
}

bool IsHangUpSignal(int signalNumber) {
  return std::find(std::begin(HangUpSignals), std::end(HangUpSignals), signalNumber) != std::end(HangUpSignals);
}

void InstallEndingHandlers() {
  std::vector<int> others(std::begin(OtherEndingSignals), std::end(OtherEndingSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) others.push_back(s);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // One restore at a time: a second signal waits until the first has put the terminal back.
  sigemptyset(&action.sa_mask);
  for (int s : TerminalSignals) sigaddset(&action.sa_mask, s);
  for (int s : others) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESETHAND;
  struct sigaction hangUpAction = action;
  hangUpAction.sa_handler = OnHangUpSignal;
  hangUpAction.sa_flags = SA_RESTART;  // the program goes on until its key wait: its reads and writes go on too
  struct sigaction alarmAction = action;
  alarmAction.sa_handler = OnAlarm;
  alarmAction.sa_flags = 0;
  for (int s : TerminalSignals) ::sigaction(s, IsHangUpSignal(s) ? &hangUpAction : &action, nullptr);
  for (int s : others)
    if (!HasOwnHandler(s)) ::sigaction(s, s == SIGALRM ? &alarmAction : &action, nullptr);
}

// A crash (a fault, an abort, an illegal instruction, a trap, a refused system call): the terminal is put back
// first, then the signal takes its course. A handler that was there before (the sanitizers' reports) still runs;
// without one the default action ends the program (and dumps core) once this handler returns, as the signal,
// raised again, or the fault, repeated, arrives anew.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS};
struct sigaction crashActionsBefore[std::size(CrashSignals)];

extern "C" void OnCrashSignal(int signalNumber, siginfo_t* info, void* context) {
  RestoreTerminalNow();
  for (std::size_t i = 0; i < std::size(CrashSignals); ++i) {
    if (CrashSignals[i] != signalNumber) continue;
    const struct sigaction& before = crashActionsBefore[i];
    if (IsHandler(before)) {
      ::sigaction(signalNumber, &before, nullptr);
      if (before.sa_flags & SA_SIGINFO)
        before.sa_sigaction(signalNumber, info, context);
      else
        before.sa_handler(signalNumber);
      return;
    }
  }
  // SA_RESETHAND has made the action the default one again.
  ::raise(signalNumber);
}

// A fault from a stack that ran over needs a stack of its own to be handled on; one set up before (by a
// sanitizer) is kept.
void EnsureSignalStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  static char signalStack[64 * 1024];
  stack_t ours{};
  ours.ss_sp = signalStack;
  ours.ss_size = sizeof signalStack;
  ::sigaltstack(&ours, nullptr);
}

// ncurses' own SIGTSTP handler (restore the terminal, stop, and redraw on continue), which OnStop wraps.
void (*cursesStopHandler)(int) = nullptr;

// A stop sent from outside (Ctrl-Z itself is a key in raw mode): the key modes go off and the terminal's own
// cursor comes back while stopped.
extern "C" void OnStop(int signalNumber) {
  const bool ours = restore.armed;
  const int savedErrno = errno;
  const int style = restore.styleShown;
  if (ours) {
    WriteAll(KeyModesOff.data(), KeyModesOff.size());
    if (style != OwnCursor) WriteAll(restore.styles[OwnCursor], restore.styleLengths[OwnCursor]);
  }
  cursesStopHandler(signalNumber);
  if (ours) {
    WriteAll(KeyModesOn.data(), KeyModesOn.size());
    if (style != OwnCursor) WriteAll(restore.styles[style], restore.styleLengths[style]);
  }
  errno = savedErrno;
}

[[noreturn]] void OnTerminate() {
  RestoreTerminalNow();
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "Scroll-Desk stopped on an unexpected error: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "Scroll-Desk stopped on an unexpected error.\n");
    }
  }
  std::abort();
}

}  // namespace

void WriteToTerminal(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

void KeepShellModes() { ::tcgetattr(STDIN_FILENO, &restore.shellModes); }

void RestoreShellModes() { ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.shellModes); }

void ArmTerminalRestore(std::string_view bytes) {
  restore.armed = 0;
  restore.length = std::min(bytes.size(), sizeof restore.bytes);
  std::memcpy(restore.bytes, bytes.data(), restore.length);
  restore.armed = 1;
}

void DisarmTerminalRestore() { restore.armed = 0; }

void RearmTerminalRestore() { restore.armed = 1; }

void SetCursorStyles(const CursorStyles& styles) {
  const std::string* texts[3] = {&styles.own, &styles.thin, &styles.block};
  for (int i = 0; i < 3; ++i) {
    restore.styleLengths[i] = std::min(texts[i]->size(), sizeof restore.styles[i]);
    std::memcpy(restore.styles[i], texts[i]->data(), restore.styleLengths[i]);
  }
}

void ShowCursorStyle(CursorStyle style) {
  if (restore.styleShown == style) return;
  restore.styleShown = style;
  WriteAll(restore.styles[style], restore.styleLengths[style]);
}

void WakeOnHangUp(int descriptor) { hangUp.wake = descriptor; }

int HangUpToTake() {
  if (hangUp.stage == NoHangUp) return 0;
  if (hangUp.stage == HangUpNoted) {
    hangUp.stage = HangUpTaken;
    ::alarm(OrderlyEndSeconds);
  }
  return hangUp.signalNumber;
}

int TakeGoneTerminal() {
  if (hangUp.stage == NoHangUp) {
    hangUp.signalNumber = SIGHUP;
    hangUp.stage = HangUpNoted;
  }
  return HangUpToTake();
}

void RestoreTerminalAsOnSignal() { RestoreTerminalNow(); }

void EndAsSignalled(int signalNumber) { EndBySignalNow(signalNumber); }

void InstallTerminalRestoreHandlers() {
  InstallEndingHandlers();
  std::set_terminate(OnTerminate);

  EnsureSignalStack();
  struct sigaction crash {};
  crash.sa_sigaction = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
  for (std::size_t i = 0; i < std::size(CrashSignals); ++i) {
    struct sigaction before {};
    if (::sigaction(CrashSignals[i], nullptr, &before) != 0) continue;
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction == OnCrashSignal) continue;  // installed already
    crashActionsBefore[i] = before;
    ::sigaction(CrashSignals[i], &crash, nullptr);
  }

  struct sigaction stop {};
  if (::sigaction(SIGTSTP, nullptr, &stop) == 0 && !(stop.sa_flags & SA_SIGINFO) && stop.sa_handler != SIG_DFL &&
      stop.sa_handler != SIG_IGN && stop.sa_handler != OnStop) {
    cursesStopHandler = stop.sa_handler;
    stop.sa_handler = OnStop;
    ::sigaction(SIGTSTP, &stop, nullptr);
  }
}

}  // namespace sd
