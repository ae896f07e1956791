// Running the built program in a pseudo-terminal for end-to-end tests.
#include "harness/PtySession.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include "console/Utf8.h"

namespace sd::test {

// Adds nothing for the filler in the second cell of a wide character, which text() relies on.
std::string Utf8(std::uint32_t codePoint) {
  std::string bytes;
  AppendUtf8(bytes, codePoint);
  return bytes;
}

// Where the emulator's answers to the program's queries go, and whether they go at all.
struct PtyReplies {
  // The same descriptor as PtySession::master_, copied so that the callback needs no access to the
  // session; closeTerminal has to reset both.
  int master;
  bool answered;
};

namespace {

// libvterm calls this from inside vterm_input_write, so the program gets its answers only while
// the test is reading output through pump. A failed write drops the rest of the answer without an
// error.
void ReplyToTerminalQueries(const char* bytes, size_t length, void* user) {
  const PtyReplies& replies = *static_cast<const PtyReplies*>(user);
  if (!replies.answered) return;
  const int master = replies.master;
  while (length > 0) {
    const ssize_t written = ::write(master, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& term, int rows, int columns) {
  start(program, arguments, directory, "", term, rows, columns, Controlling::Terminal);
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& errorFile, const std::string& term, int rows,
                       int columns, Controlling controlling) {
  start(program, arguments, directory, errorFile, term, rows, columns, controlling);
}

PtySession::PtySession(const std::function<void()>& child, const std::string& term, int rows, int columns) {
  launch(
      [&] {
        // No exception may leave the child: it would unwind into the forked copy of the test
        // runner, which would then go on running tests.
        try {
          child();
        } catch (...) {
          _exit(1);
        }
        // _exit skips the exit handlers and stdio buffers inherited from the test process.
        // Whatever `child` itself prints through stdio it must therefore flush before it returns.
        _exit(0);
      },
      term, rows, columns, Controlling::Terminal);
}

void PtySession::start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& errorFile, const std::string& term, int rows,
                       int columns, Controlling controlling) {
  launch(
      [&] {
        // Everything after this resolves against the new directory, a relative `errorFile` or
        // `program` included. Status 126 means that the setup failed, 127 that execv did.
        if (::chdir(directory.c_str()) != 0) _exit(126);
        if (!errorFile.empty()) {
          // Close-on-exec applies to this descriptor but not to the copy dup2 makes, so the
          // program inherits the file only as its standard error.
          const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
          if (error < 0 || ::dup2(error, STDERR_FILENO) < 0) _exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
      },
      term, rows, columns, controlling);
}

// Forks with the terminal already at its size, so the program's first size query is right. The
// child runs `inChild` and never returns from here; the parent goes on to build the emulator.
void PtySession::launch(const std::function<void()>& inChild, const std::string& term, int rows, int columns,
                        Controlling controlling) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  std::fflush(nullptr);  // a child that writes through stdio must not write what this process left unwritten
  if (controlling == Controlling::Terminal) {
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
  } else {
    // A session of its own, and the pseudo-terminal only as standard input, output and error: a session leader
    // takes a terminal as its controlling one only by opening it, which the child never does.
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    pid_ = fork();
    if (pid_ == 0) {
      ::close(master_);
      if (::setsid() < 0 || ::dup2(slave, 0) < 0 || ::dup2(slave, 1) < 0 || ::dup2(slave, 2) < 0) _exit(126);
      // The slave may itself have been given a number from 0 to 2, where closing it would take
      // away a standard stream just set up.
      if (slave > 2) ::close(slave);
    } else {
      ::close(slave);
    }
  }
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // Set after the fork, so the test process keeps its own environment.
    setenv("TERM", term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SCROLLDESK_QUIET", "1", 1);
    unsetenv("TMUX");
    unsetenv("VTE_VERSION");  // the terminal is the one TERM names, not the one the tests run in
    inChild();
    _exit(127);
  }
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  // Kept on the heap because libvterm holds the pointer for as long as the emulator lives.
  replies_ = std::make_unique<PtyReplies>(PtyReplies{master_, true});
  vterm_output_set_callback(vterm_, ReplyToTerminalQueries, replies_.get());
  screen_ = vterm_obtain_screen(vterm_);
  // The reset gives the screen its blank starting state and has to come before any output is fed
  // in.
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // Once reap has collected the child its number may belong to another process, so the kill is
  // only for a child not yet waited for. SIGKILL cannot be caught, which keeps the wait short.
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vterm_) vterm_free(vterm_);
}

void PtySession::answerNoQueries() { replies_->answered = false; }

void PtySession::keepAlternateScreenApart() { vterm_screen_enable_altscreen(screen_, 1); }

// Reads no output meanwhile, so it suits short input; for more than the terminal can hold,
// sendWithin keeps both directions moving.
void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool PtySession::sendWithin(std::string_view bytes, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!bytes.empty()) {
    if (ended_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Output first: a program blocked on a full terminal takes no keys.
    if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
      // May find that the program has ended; the check at the top of the loop then returns false.
      pump(std::chrono::milliseconds(0));
      continue;
    }
    if (fd.revents & POLLOUT) {
      const ssize_t written = ::write(master_, bytes.data(), bytes.size());
      if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }
  return true;
}

bool PtySession::readFor(std::chrono::milliseconds timeout) {
  const std::uint64_t before = outputCount_;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!ended_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // pump also returns false when poll is interrupted by a signal; only together with ended_ does
    // it mean the end.
    if (!pump(left) && ended_) break;
    if (outputCount_ != before) {
      // Take the rest of what is already there without waiting.
      for (pollfd fd{master_, POLLIN, 0}; !ended_ && ::poll(&fd, 1, 0) > 0;) pump(std::chrono::milliseconds(0));
      break;
    }
  }
  return outputCount_ != before;
}

void PtySession::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The kernel sends SIGWINCH from this call. The emulator follows before any more output is fed
  // to it, so the redraw lands on a grid of the new size.
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot resize the pseudo-terminal");
  vterm_set_size(vterm_, rows, columns);
}

// One poll and at most one read of 8192 bytes. True also when the timeout passes with nothing to
// read, so callers tell output by outputCount_ and the end by ended_.
bool PtySession::pump(std::chrono::milliseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  const int ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return ready == 0;
  char buffer[8192];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) {
    // The program closed the terminal: it has ended.
    reap();
    return false;
  }
  output_.append(buffer, static_cast<size_t>(got));
  // Counted apart from output_, which forgetOutput empties.
  outputCount_ += static_cast<std::uint64_t>(got);
  // Updates the cells and may call ReplyToTerminalQueries before it returns.
  vterm_input_write(vterm_, buffer, static_cast<size_t>(got));
  return true;
}

// The condition is tested before the first read, so one that already holds returns at once, and
// once more at the deadline or the end, so the last output still counts.
bool PtySession::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ended_) return condition();
    if (!pump(left) && ended_) return condition();
  }
  return true;
}

bool PtySession::waitForText(int row, int column, std::string_view expected, std::chrono::milliseconds deadline) {
  // The length in bytes serves as the number of cells, which is enough or more: "café" is 5 bytes,
  // so 5 cells are read and starts_with ignores the fifth.
  return waitFor([&] { return text(row, column, static_cast<int>(expected.size())).starts_with(expected); }, deadline);
}

// Collects the child exactly once; later calls return at once and leave status and times as they
// are. It blocks until the process is gone.
void PtySession::reap() {
  if (ended_) return;
  rusage usage{};
  ::wait4(pid_, &status_, 0, &usage);
  ended_ = true;
  using std::chrono::microseconds, std::chrono::seconds;
  // Microseconds need no carry by hand: 0.7 s of user and 0.6 s of system time add up to 1300000.
  processorTime_ = seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void PtySession::closeTerminal() {
  if (master_ >= 0) ::close(master_);
  // A negative descriptor keeps the destructor from closing it again. The emulator stays, so the
  // last screen can still be read.
  master_ = -1;
  replies_->master = -1;
}

int PtySession::waitForExitWithoutReading(std::chrono::milliseconds deadline) {
  if (!ended_) {
    // A descriptor of the process itself, readable once it has ended: a wait with a deadline and no terminal.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (process < 0) throw std::runtime_error("pidfd_open failed");
    pollfd ended{process, POLLIN, 0};
    const int ready = ::poll(&ended, 1, static_cast<int>(deadline.count()));
    ::close(process);
    if (ready <= 0) return -1;
    reap();
  }
  // A death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

int PtySession::waitForExit(std::chrono::milliseconds deadline) {
  // The end is noticed through the terminal, when pump's read fails, so output written before it
  // has reached the emulator by then.
  waitFor([&] { return ended_; }, deadline);
  if (!ended_) return -1;
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

PtyCell PtySession::cell(int row, int column) const {
  VTermScreenCell raw{};
  // libvterm counts from 0: row 1, column 1 here is its position 0, 0.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  PtyCell cell;
  cell.character = raw.chars[0] ? raw.chars[0] : ' ';
  cell.width = raw.width;
  // Only palette colours give an index; a direct RGB colour reads as -1, just as the default does.
  cell.foreground = VTERM_COLOR_IS_INDEXED(&raw.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&raw.fg) ? raw.fg.indexed.idx : -1;
  cell.background = VTERM_COLOR_IS_INDEXED(&raw.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&raw.bg) ? raw.bg.indexed.idx : -1;
  cell.blink = raw.attrs.blink;
  cell.reverse = raw.attrs.reverse;
  cell.bold = raw.attrs.bold;
  return cell;
}

std::string PtySession::text(int row, int column, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column + i - 1}, &raw);
    if (raw.chars[0] == 0) out += ' ';
    // A cell with all its places taken has no closing zero, hence the bound. An "e" with a
    // combining acute accent is one cell but three bytes, so the result's size says nothing about
    // columns.
    for (int c = 0; c < VTERM_MAX_CHARS_PER_CELL && raw.chars[c] != 0; ++c) out += Utf8(raw.chars[c]);
  }
  return out;
}

// Covers the first 80 columns whatever the terminal's size; for a wider one call text() with the
// length.
std::string PtySession::rowText(int row) const { return text(row, 1, 80); }

}  // namespace sd::test
