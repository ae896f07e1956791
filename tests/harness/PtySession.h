// The built program in a real pseudo-terminal of 80x25, its output fed to a terminal emulator (libvterm) so
// tests can read back the cells the user would see. Waiting is on the pseudo-terminal itself, with a deadline:
// a program that never shows what the test waits for fails the test instead of hanging it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/Keys.h"

struct VTerm;
struct VTermScreen;

namespace sd::test {

struct PtyReplies;

struct PtyCell {
  std::uint32_t character = ' ';  // 0xFFFFFFFF in the second cell of a wide character
  int width = 1;                  // 2 in the first cell of a wide character
  int foreground = -1;  // palette index, -1 for the default colour
  int background = -1;
  bool blink = false;
  bool reverse = false;
  bool bold = false;
};

// Whether the pseudo-terminal is the program's controlling terminal, as a terminal window's is (the program leads
// the session and gets SIGHUP when the terminal closes), or the program runs in a session of its own without
// one (no signal reaches it when the terminal closes: it sees only its terminal's end).
enum class Controlling { Terminal, None };

class PtySession {
 public:
  // Starts the program with the arguments in the directory, with TERM set to `term`.
  PtySession(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
             const std::string& term = "xterm-256color", int rows = 25, int columns = 80);
  // As above, with the program's standard error sent to the file `errorFile` (appended) instead of the terminal.
  PtySession(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
             const std::string& errorFile, const std::string& term, int rows, int columns,
             Controlling controlling = Controlling::Terminal);
  // Runs `child` in a forked copy of this process on the terminal instead of starting a program (a back end
  // driven directly); the child ends with status 0 when `child` returns, 1 when it throws.
  explicit PtySession(const std::function<void()>& child, const std::string& term = "xterm-256color", int rows = 25,
                      int columns = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Gives the emulator an alternate screen apart from the normal one, as xterm has: once the program leaves it,
  // the normal screen shows what it showed before. Call before the first read.
  void keepAlternateScreenApart();

  // The emulator answers no query of the program (device attributes, status strings), as a terminal that
  // knows none. Call before the first read.
  void answerNoQueries();

  void send(std::string_view bytes);
  // Sends the keys as an xterm sends them.
  void press(const Keys& keys) { send(keys.xtermBytes()); }
  // Sends the bytes as long as the program takes them within the deadline, reading its output meanwhile so
  // neither side blocks; false when the deadline passed (or the program ended) before all were taken.
  bool sendWithin(std::string_view bytes, std::chrono::milliseconds deadline);
  // Reads whatever output arrives within the timeout; true when some did.
  bool readFor(std::chrono::milliseconds timeout);
  // Gives the terminal a new size, as a user resizing the window does (the program gets SIGWINCH).
  void resize(int rows, int columns);
  // Reads output until the condition holds or the deadline passes; false on the deadline or when the
  // program ended first.
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10));
  bool waitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Waits for the program to end; its exit status, or -1 on the deadline.
  int waitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Closes the terminal's side of the pseudo-terminal under the running program, as a terminal window that is
  // closed or a dropped connection does; nothing is read or sent afterwards.
  void closeTerminal();
  // Waits for the program to end without reading its terminal (closed by closeTerminal, or held open by another
  // program, so that its end shows there only later); its exit status, or -1 on the deadline.
  int waitForExitWithoutReading(std::chrono::milliseconds deadline);
  // The processor time (user and system) the program and the children it waited for used, once it has ended.
  std::chrono::microseconds processorTime() const { return processorTime_; }

  // The screen as the emulator shows it; rows and columns from 1. Text is UTF-8, each cell's character with its
  // combining marks; the second cell of a wide character adds nothing.
  std::string rowText(int row) const;
  std::string text(int row, int column, int length) const;
  PtyCell cell(int row, int column) const;
  // Every byte the program has written so far.
  const std::string& output() const { return output_; }
  // Forgets the output kept so far (the screen stays), so a long session does not keep all of it.
  void forgetOutput() { output_.clear(); }
  // Bytes the program has written since the start, forgotten ones included.
  std::uint64_t outputCount() const { return outputCount_; }
  int pid() const { return pid_; }
  bool ended() const { return ended_; }
  // The raw wait status once the program has ended.
  int waitStatus() const { return status_; }

 private:
  bool pump(std::chrono::milliseconds timeout);
  void reap();
  std::chrono::microseconds processorTime_{0};
  int master_ = -1;
  int pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  VTerm* vterm_ = nullptr;
  std::unique_ptr<PtyReplies> replies_;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::uint64_t outputCount_ = 0;
  void start(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
             const std::string& errorFile, const std::string& term, int rows, int columns, Controlling controlling);
  void launch(const std::function<void()>& inChild, const std::string& term, int rows, int columns,
              Controlling controlling);
};

std::string Utf8(std::uint32_t codePoint);

}  // namespace sd::test
