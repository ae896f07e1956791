// Printer ports on Unix. A port text names SCROLLDESK_PRN_<port>: "|command" pipes the printout into the
// command, any other value is a file or device appended to; without a setting the printout goes to the file
// "<port>.PRN" in the working directory, a file of the program's own (OwnFiles.h).
//
// The port text may be typed by the user, so only its letters and digits (upper-cased) reach the variable
// name and the file name; everything else becomes "_", and a port text can never name a path elsewhere.
#include "services/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <cstdlib>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/OwnFiles.h"
#include "services/SignalsIgnored.h"
#include "services/SystemCalls.h"
#include "services/Text.h"

extern "C" char** environ;

namespace sd {
namespace {

std::string_view Trimmed(std::string_view text) { return TrimBlanks(CutAtNul(text)); }

// The port text reduced to letters, digits and "_"; an empty port is the first port.
std::string PortName(std::string_view port) {
  std::string name;
  for (char c : Trimmed(port)) name += IsAsciiAlphanumeric(c) ? AsciiUpper(c) : '_';
  return name.empty() ? std::string("LPT1") : name;
}

bool IsWritableDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

bool FileTargetReady(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return !S_ISDIR(info.st_mode) && access(path.c_str(), W_OK) == 0;
  if (errno != ENOENT) return false;
  const auto slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return IsWritableDirectory(directory);
}

// The command's program: its first word, found as a path or on PATH as the shell would look for it.
bool CommandTargetReady(const std::string& command) {
  const auto start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const std::string program = command.substr(start, command.find_first_of(" \t;|&<>", start) - start);
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  const char* pathVariable = std::getenv("PATH");
  const std::string path = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t from = 0;
  for (;;) {
    const auto colon = path.find(':', from);
    std::string directory = path.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    if (directory.empty()) directory = ".";
    if (IsExecutableFile(directory + "/" + program)) return true;
    if (colon == std::string::npos) return false;
    from = colon + 1;
  }
}

int FailureForOpen(int error) {
  // A target whose path is not there is a printer that is not attached.
  if (error == ENOENT || error == ENOTDIR || error == ENXIO || error == ENODEV) return DeviceUnavailable;
  return FailureForErrno(error);
}

}  // namespace

PrinterTarget PrinterTargetFor(std::string_view port) {
  const std::string name = PortName(port);
  const std::string variable = "SCROLLDESK_PRN_" + name;
  if (const char* value = std::getenv(variable.c_str()); value && *value) {
    if (value[0] == '|') return {true, std::string(Trimmed(value + 1))};
    return {false, value};
  }
  return {false, name + ".PRN", true};
}

int PrinterReady(std::string_view port) {
  const PrinterTarget target = PrinterTargetFor(port);
  const bool ready = target.isCommand ? CommandTargetReady(target.destination) : FileTargetReady(target.destination);
  return ready ? -1 : 0;
}

PrinterOutput::PrinterOutput(std::string_view port, std::chrono::milliseconds stallTimeout)
    : stallTimeout_(stallTimeout) {
  const PrinterTarget target = PrinterTargetFor(port);
  isCommand_ = target.isCommand;
  if (isCommand_) {
    if (target.destination.empty()) Raise(DeviceUnavailable);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) RaiseErrno(errno);
    // The command's own messages ("request id is ...") would land on the full-screen display.
    const std::string command = "exec >/dev/null 2>&1\n" + target.destination;
    const char* const arguments[] = {"sh", "-c", command.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // Its own process group, so that a command given up on goes with everything it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(arguments),
                                  environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
      ::close(ends[1]);
      Raise(DeviceUnavailable);
    }
    pid_ = pid;
    fd_ = ends[1];
  } else {
    // A FIFO without a reader is unavailable instead of a hang.
    fd_ = target.ownFile
              ? OpenOwnFileForAppending(target.destination)
              : OpenRetrying(target.destination.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) Raise(FailureForOpen(errno));
  }
  // Kept non-blocking: a FIFO whose reader stops, a busy device or a command that does not read must not
  // hold the program.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

// What was written still goes out, as far as the target takes it within the stall limit; nothing is raised.
PrinterOutput::~PrinterOutput() {
  try {
    close();
  } catch (const Failure&) {
  }
  abandon();
}

void PrinterOutput::abandon() {
  if (fd_ >= 0) SysClose(fd_);
  fd_ = -1;
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
  buffer_.clear();
}

void PrinterOutput::giveUp(int failureNumber) {
  abandon();
  Raise(failureNumber);
}

void PrinterOutput::send(std::string_view bytes) {
  using Clock = std::chrono::steady_clock;
  // A command that stops reading makes further writes fail with EPIPE instead of ending the program. SIGPIPE is
  // ignored only while bytes go to the printer, so the printer command itself starts with the usual handling.
  const SignalsIgnored brokenPipe{SIGPIPE};
  Clock::time_point lastProgress = Clock::now();
  while (!bytes.empty()) {
    errno = 0;  // a failure is reported with this write's errno, never an older one
    const ssize_t written = SysWrite(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      lastProgress = Clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto left =
          stallTimeout_ - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
      if (left.count() <= 0) giveUp(DeviceTimeout);
      pollfd target{fd_, POLLOUT, 0};
      poll(&target, 1, static_cast<int>(left.count()));
      continue;
    }
    const int error = written == 0 ? ENOSPC : errno ? errno : EIO;
    giveUp(isCommand_ ? DeviceIoError : FailureForErrno(error));
  }
}

void PrinterOutput::write(std::string_view bytes) {
  if (fd_ < 0) Raise(BadFileNameOrNumber);
  buffer_.append(bytes);
  if (buffer_.size() < 8192) return;
  const std::string pending = std::move(buffer_);
  buffer_.clear();
  send(pending);
}

void PrinterOutput::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

// The command has all the bytes once the pipe is empty; it is then given the same time to end. Progress is
// the pipe emptying: a command that reads slowly is waited for as long as it reads.
void PrinterOutput::waitForCommand() {
  using Clock = std::chrono::steady_clock;
  constexpr int PollMs = 10;
  Clock::time_point lastProgress = Clock::now();
  int waiting = -1;
  for (;;) {
    int pending = 0;
    if (ioctl(fd_, FIONREAD, &pending) != 0 || pending <= 0) break;
    if (pending != waiting) lastProgress = Clock::now();
    waiting = pending;
    if (Clock::now() - lastProgress >= stallTimeout_) giveUp(DeviceTimeout);
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Gone before reading everything: the printout did not arrive.
      pid_ = -1;
      giveUp(DeviceIoError);
    }
    poll(nullptr, 0, PollMs);
  }
  SysClose(fd_);
  fd_ = -1;
  const Clock::time_point drained = Clock::now();
  for (;;) {
    int status;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      pid_ = -1;
      // A command that failed (or was killed) did not print what it was given.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Raise(DeviceIoError);
      return;
    }
    if (ended < 0 && errno != EINTR) {
      pid_ = -1;
      Raise(DeviceIoError);
    }
    if (Clock::now() - drained >= stallTimeout_) giveUp(DeviceTimeout);
    poll(nullptr, 0, PollMs);
  }
}

void PrinterOutput::close() {
  if (fd_ < 0) return;
  const std::string pending = std::move(buffer_);
  buffer_.clear();
  send(pending);
  if (isCommand_) {
    waitForCommand();
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  errno = 0;
  if (SysClose(fd) != 0) RaiseFailedCall(errno);
}

}  // namespace sd
