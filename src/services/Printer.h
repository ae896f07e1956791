// Printer ports on Unix: a port text ("LPT1", "LPT2" or what the user typed) maps to SCROLLDESK_PRN_<port>:
// "|command" pipes the output into a command, anything else is a file or device appended to; unset, the file
// "<port>.PRN" in the working directory, never appended to through a link or a file of another user.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace sd {

struct PrinterTarget {
  bool isCommand = false;
  std::string destination;  // the command line (without "|") or the file path
  bool ownFile = false;     // the program's own "<port>.PRN", appended to only as OwnFiles.h allows
};

PrinterTarget PrinterTargetFor(std::string_view port);

// -1 when the port's target can be opened now (the file or its directory is writable; the command's program is
// found on PATH), else 0.
int PrinterReady(std::string_view port);

// How long a printout may go without progress (the target taking no bytes, or a command not ending once it
// has them all) before it is given up with failure 24, device timeout.
constexpr std::chrono::milliseconds DefaultPrinterStallTimeout{10000};

// Output to a printer port, open for the object's lifetime. Opening or writing failures raise the failure
// numbers of devices (for example 68 device unavailable, 57 input/output error, 24 a printer that stalled).
// Bytes are written without blocking, so a target that stops taking them never holds the program longer than
// the stall limit; a command given up on is killed and reaped. The destructor closes as close() does,
// without raising.
class PrinterOutput {
 public:
  explicit PrinterOutput(std::string_view port,
                         std::chrono::milliseconds stallTimeout = DefaultPrinterStallTimeout);
  ~PrinterOutput();
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;
  void write(std::string_view bytes);
  // Writes the text and a CR LF line end.
  void writeLine(std::string_view text);
  // Sends what is buffered and closes; a command target is waited for. Raises when the output did not arrive
  // whole.
  void close();

 private:
  void send(std::string_view bytes);
  void waitForCommand();
  [[noreturn]] void giveUp(int failureNumber);
  void abandon();

  std::chrono::milliseconds stallTimeout_;
  int fd_ = -1;
  int pid_ = -1;  // the command's process, its own process group
  bool isCommand_ = false;
  std::string buffer_;
};

}  // namespace sd
