// Other programs: companion programs started in place of this one (execv), and the user's command line or the
// interactive command interpreter run as a child with the terminal handed over. While a child runs, the
// program ignores SIGINT and SIGQUIT as system() does, so Ctrl-C stops the child and not this program.
#include "services/Processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/Console.h"
#include "services/Failure.h"
#include "services/FileServices.h"

extern char** environ;

namespace sd {
namespace {

constexpr int CouldNotStart = 127;

std::string WorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  std::string path = cwd ? cwd : ".";
  free(cwd);
  return path;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

Terminal* ConsoleTerminal() { return TheConsole().terminal; }

// Ignores SIGINT and SIGQUIT and holds SIGCHLD back for the life of one child, then restores all three.
class ChildSignals {
 public:
  ChildSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &savedMask_);
  }
  ~ChildSignals() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
  const sigset_t& savedMask() const { return savedMask_; }

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
  sigset_t savedMask_{};
};

// Runs the interpreter with the arguments and waits for it; the exit status, 128 + the signal for a child that
// was killed, 127 when it could not be started.
int RunChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::fflush(nullptr);
  ChildSignals signals;
  // The child starts with the usual dispositions and mask, whatever this program set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &signals.savedMask());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  const int spawnError = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawnError != 0) return CouldNotStart;

  int status = 0;
  pid_t waited;
  do waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited < 0) return CouldNotStart;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return CouldNotStart;
}

// Hands the terminal over for the child's run and takes it back on every way out.
int RunWithTerminalHandedOver(const std::vector<std::string>& arguments, std::string_view banner = {}) {
  Terminal* terminal = ConsoleTerminal();
  if (terminal) terminal->suspend();
  if (!banner.empty()) {
    std::fwrite(banner.data(), 1, banner.size(), stdout);
    std::fputs("\n", stdout);
  }
  int status = CouldNotStart;
  try {
    status = RunChild(arguments);
  } catch (...) {
    if (terminal) terminal->resume();
    throw;
  }
  if (terminal) terminal->resume();
  return status;
}

}  // namespace

std::string CommandInterpreter() {
  const char* shell = std::getenv("SHELL");
  return (shell && *shell) ? std::string(shell) : std::string("/bin/sh");
}

void LaunchInPlace(std::string_view programName) {
  const auto nul = programName.find('\0');
  if (nul != std::string_view::npos) programName = programName.substr(0, nul);
  // Companion programs live in the working directory whatever the current drive is: an absolute name keeps
  // the drive rules out, and the case-insensitive lookup still applies.
  std::string typed(programName);
  for (char& c : typed)
    if (c == '\\') c = '/';
  if (typed.empty()) Raise(FileNotFound);
  if (typed[0] != '/') typed = WorkingDirectory() + "/" + typed;
  const auto path = ResolveExisting(typed);
  if (!path || !IsExecutableFile(*path)) Raise(FileNotFound);

  Terminal* terminal = ConsoleTerminal();
  if (terminal) terminal->shutdown();
  std::fflush(nullptr);
  char* const argv[] = {const_cast<char*>(path->c_str()), nullptr};
  execv(path->c_str(), argv);
  // The program could not take over (not a valid executable after all): carry on with this one.
  if (terminal) terminal->resume();
  Raise(FileNotFound);
}

int RunCommandLine(std::string_view commandLine) {
  const auto nul = commandLine.find('\0');
  if (nul != std::string_view::npos) commandLine = commandLine.substr(0, nul);
  return RunWithTerminalHandedOver({CommandInterpreter(), "-c", std::string(commandLine)});
}

int RunInteractiveShell(std::string_view banner) { return RunWithTerminalHandedOver({CommandInterpreter()}, banner); }

}  // namespace sd
