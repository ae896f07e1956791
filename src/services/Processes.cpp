// Other programs: companion programs started in place of this one (execv), and the user's command line or the
// interactive command interpreter run as a child with the terminal handed over. The interactive sh and bash
// get a start-up file of the program's own that adds EXIT (as the banner asks the user to type it) after the
// user's own start-up file, which is read but never touched. While a child runs, the
// program ignores SIGINT and SIGQUIT as system() does, so Ctrl-C stops the child and not this program.
#include "services/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/SignalsIgnored.h"

extern char** environ;

namespace sd {
namespace {

constexpr int CouldNotStart = 127;

TerminalHandOver* ConsoleTerminal() { return CurrentTerminalHandOver(); }

// Ignores SIGINT and SIGQUIT and holds SIGCHLD back for the life of one child, then restores all three.
class ChildSignals {
 public:
  ChildSignals() {
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &savedMask_);
  }
  ~ChildSignals() { sigprocmask(SIG_SETMASK, &savedMask_, nullptr); }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
  const sigset_t& savedMask() const { return savedMask_; }

 private:
  SignalsIgnored interrupts_{SIGINT, SIGQUIT};
  sigset_t savedMask_{};
};

// Runs the program with the arguments (and the environment, when given) and waits for it; the exit status, or
// 128 + the signal for a child that was killed. A program that cannot be started raises its failure (53 when
// it is not there), so that the user learns of it in the error window.
int RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>* environment = nullptr) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (environment) {
    for (const std::string& entry : *environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
  }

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
  const int spawnError =
      posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environment ? envp.data() : environ);
  posix_spawnattr_destroy(&attributes);
  if (spawnError != 0) RaiseErrno(spawnError);

  int status = 0;
  pid_t waited;
  do waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited < 0) return CouldNotStart;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return CouldNotStart;
}

// Hands the terminal over for the child's run and takes it back on every way out. Ctrl-C and Ctrl-\ are the
// terminal's signals for as long as it is in its normal mode, before the child starts and after it ended too:
// they must not end this program.
int RunWithTerminalHandedOver(const std::vector<std::string>& arguments, std::string_view banner = {},
                              const std::vector<std::string>* environment = nullptr) {
  const SignalsIgnored interrupts{SIGINT, SIGQUIT};
  TerminalHandOver* terminal = ConsoleTerminal();
  if (terminal) terminal->suspend();
  if (!banner.empty()) {
    std::fwrite(banner.data(), 1, banner.size(), stdout);
    std::fputs("\n", stdout);
  }
  int status = CouldNotStart;
  try {
    status = RunChild(arguments, environment);
  } catch (...) {
    if (terminal) terminal->resume();
    throw;
  }
  if (terminal) terminal->resume();
  return status;
}

// Whether the file can be started by execv: a binary, or a script naming its interpreter. A plain script
// without that line would make execv fail after the terminal was handed over.
bool StartsLikeAProgram(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char start[4] = {};
  const ssize_t got = ReadRetrying(fd, start, sizeof start);
  ::close(fd);
  return (got >= 2 && start[0] == '#' && start[1] == '!') || (got == 4 && std::string_view(start, 4) == "\x7f" "ELF");
}

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program of that name on PATH (names without a slash only), as execvp would find it.
std::optional<std::string> FindOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const char* variable = std::getenv("PATH");
  const std::string_view path = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string directory(path.substr(start, end - start));
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (end >= path.size()) return std::nullopt;
    start = end + 1;
  }
}

// A start-up file of the program's own for one interactive shell, in a private directory made for it; both
// are removed when the shell has ended. Empty when no such place could be made (the shell then starts
// without it).
class PrivateStartupFile {
 public:
  explicit PrivateStartupFile(std::string_view content) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/scroll-desk-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    const std::string file = directory_ + "/startup.sh";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const bool complete = WriteAll(fd, content);
    if (::close(fd) == 0 && complete) path_ = file;
  }
  ~PrivateStartupFile() {
    if (directory_.empty()) return;
    ::unlink((directory_ + "/startup.sh").c_str());
    ::rmdir(directory_.c_str());
  }
  PrivateStartupFile(const PrivateStartupFile&) = delete;
  PrivateStartupFile& operator=(const PrivateStartupFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

// The command that leaves the interpreter, as the banner asks the user to type it.
constexpr const char* ExitCommand = "EXIT() { exit \"$@\"; }\n";

// bash reads this in place of ~/.bashrc: the user's own file first, then EXIT.
std::string BashStartup() {
  return std::string("if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\n") + ExitCommand;
}

// sh reads the file named by ENV: it gives ENV back its old value (for the shells started from this one), reads
// the file that value names, as sh would have, and defines EXIT.
std::string ShStartup(const char* userEnv) {
  std::string text;
  if (userEnv) {
    text += "ENV=" + ShellQuoted(userEnv) + "; export ENV\n";
    text += "eval \"__scroll_desk_env=\\\"$ENV\\\"\"\n";
    text += "if [ -r \"$__scroll_desk_env\" ]; then . \"$__scroll_desk_env\"; fi\n";
    text += "unset __scroll_desk_env\n";
  } else {
    text += "unset ENV\n";
  }
  return text + ExitCommand;
}

// This program's environment with one variable set.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
  std::vector<std::string> entries;
  const std::string prefix = name + "=";
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::string_view(*entry).substr(0, prefix.size()) != prefix) entries.emplace_back(*entry);
  entries.push_back(prefix + value);
  return entries;
}

}  // namespace

std::string CommandInterpreter() {
  const char* shell = std::getenv("SHELL");
  return (shell && *shell) ? std::string(shell) : std::string("/bin/sh");
}

void LaunchInPlace(std::string_view programName, const TextAt& notice) {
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
  if (!path || !IsExecutableFile(*path) || !StartsLikeAProgram(*path)) Raise(FileNotFound);

  TerminalHandOver* terminal = ConsoleTerminal();
  if (terminal) terminal->handOverForExec(notice);
  std::fflush(nullptr);
  char* const argv[] = {const_cast<char*>(path->c_str()), nullptr};
  execv(path->c_str(), argv);
  // The program could not take over after all (its interpreter is missing, say): carry on with this one.
  if (terminal) terminal->resume();
  Raise(FileNotFound);
}

std::optional<std::string> CommandLineWithProgramFound(std::string_view commandLine) {
  const auto nul = commandLine.find('\0');
  if (nul != std::string_view::npos) commandLine = commandLine.substr(0, nul);
  const std::size_t space = std::min(commandLine.find(' '), commandLine.size());
  const std::string name(commandLine.substr(0, space));
  const std::string_view rest = commandLine.substr(space);
  if (name.empty()) return std::nullopt;
  if (FileExists(name)) {
    if (auto path = ResolveExisting(name)) {
      // A bare name found on the drive is run from there, not looked for on PATH.
      if (path->find('/') == std::string::npos) *path = "./" + *path;
      return ShellQuoted(*path) + std::string(rest);
    }
  }
  if (const auto path = FindOnPath(name)) return ShellQuoted(*path) + std::string(rest);
  return std::nullopt;
}

int RunCommandLine(std::string_view commandLine) {
  const auto nul = commandLine.find('\0');
  if (nul != std::string_view::npos) commandLine = commandLine.substr(0, nul);
  return RunWithTerminalHandedOver({CommandInterpreter(), "-c", std::string(commandLine)});
}

int RunInteractiveShell(std::string_view banner) {
  const std::string shell = CommandInterpreter();
  const std::string name = BaseName(shell);
  if (name == "bash") {
    const PrivateStartupFile startup(BashStartup());
    if (!startup.path().empty()) return RunWithTerminalHandedOver({shell, "--rcfile", startup.path()}, banner);
  } else if (name == "sh" || name == "dash") {
    const PrivateStartupFile startup(ShStartup(std::getenv("ENV")));
    if (!startup.path().empty()) {
      const std::vector<std::string> environment = EnvironmentWith("ENV", startup.path());
      return RunWithTerminalHandedOver({shell}, banner, &environment);
    }
  }
  return RunWithTerminalHandedOver({shell}, banner);
}

std::optional<std::string> ProgramOnPath(const std::string& name) { return FindOnPath(name); }

int RunProgramAndWait(const std::vector<std::string>& arguments) { return RunChild(arguments); }

}  // namespace sd
