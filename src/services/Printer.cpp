// Printer ports on Unix. A port text names SCROLLDESK_PRN_<port>: "|command" pipes the printout into the
// command, any other value is a file or device appended to; without a setting the printout goes to the file
// "<port>.PRN" in the working directory.
//
// The port text may be typed by the user, so only its letters and digits (upper-cased) reach the variable
// name and the file name; everything else becomes "_", and a port text can never name a path elsewhere.
#include "services/Printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "services/Failure.h"

namespace sd {
namespace {

bool IsAsciiAlphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string_view Trimmed(std::string_view text) {
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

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

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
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

// A command that stops reading makes further writes fail with EPIPE instead of killing the program: SIGPIPE is
// ignored while bytes go to the printer (and only then, so the printer command itself starts with the usual
// disposition).
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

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
  return {false, name + ".PRN"};
}

int PrinterReady(std::string_view port) {
  const PrinterTarget target = PrinterTargetFor(port);
  const bool ready = target.isCommand ? CommandTargetReady(target.destination) : FileTargetReady(target.destination);
  return ready ? -1 : 0;
}

PrinterOutput::PrinterOutput(std::string_view port) {
  const PrinterTarget target = PrinterTargetFor(port);
  isCommand_ = target.isCommand;
  if (isCommand_) {
    if (target.destination.empty()) Raise(DeviceUnavailable);
    // The command's own messages ("request id is ...") would land on the full-screen display.
    const std::string command = "exec >/dev/null 2>&1\n" + target.destination;
    file_ = popen(command.c_str(), "we");
    if (!file_) Raise(DeviceUnavailable);
    return;
  }
  // O_NONBLOCK only for the open: a FIFO without a reader is unavailable instead of a hang.
  int fd;
  do fd = open(target.destination.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Raise(FailureForOpen(errno));
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = fdopen(fd, "ab");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    RaiseErrno(error);
  }
}

PrinterOutput::~PrinterOutput() {
  if (!file_) return;
  SigpipeIgnored ignored;
  if (isCommand_)
    pclose(file_);
  else
    std::fclose(file_);
}

void PrinterOutput::write(std::string_view bytes) {
  if (!file_) Raise(BadFileNameOrNumber);
  SigpipeIgnored ignored;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return;
  const int error = errno;
  if (isCommand_) Raise(DeviceIoError);
  RaiseErrno(error);
}

void PrinterOutput::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void PrinterOutput::close() {
  if (!file_) return;
  SigpipeIgnored ignored;
  std::FILE* file = file_;
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  if (isCommand_) {
    // A command that failed (or was killed) did not print what it was given.
    const int status = pclose(file);
    if (!flushed || status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) Raise(DeviceIoError);
    return;
  }
  if (!flushed) {
    std::fclose(file);
    RaiseErrno(flushError);
  }
  if (std::fclose(file) != 0) RaiseErrno(errno);
}

}  // namespace sd
