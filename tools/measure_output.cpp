// measure-output: runs a program in an 80x25 pseudo-terminal and reports how many bytes it writes: the first
// frame, each later burst of output (a clock changing, say), the output after keys sent to it, and whether
// it ended with the terminal restored.
//
//   measure-output [--cwd DIR] [--quiet MS] [--wait-change S] [--keys STR]... -- PROGRAM ARGS...
//
// Output counts as one burst until it has been quiet for --quiet milliseconds (500). Keys use \r \n \t \e
// (or \x1b) \\ and \xHH; an Esc followed by anything but '[' or 'O' is sent as the Esc key on its own, then
// the rest after a pause; \M<c> is Alt-<c> (ESC and c at once); \p pauses 200 ms.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Options {
  std::string cwd;
  int quietMs = 500;
  double waitChangeSeconds = 0;
  std::vector<std::string> keys;
  std::vector<char*> command;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: measure-output [--cwd DIR] [--quiet MS] [--wait-change S] [--keys STR]... -- PROGRAM ARGS...\n");
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) Usage();
    if (arg == "--cwd") {
      options.cwd = argv[++i];
    } else if (arg == "--quiet") {
      options.quietMs = std::atoi(argv[++i]);
    } else if (arg == "--wait-change") {
      options.waitChangeSeconds = std::atof(argv[++i]);
    } else if (arg == "--keys") {
      options.keys.push_back(argv[++i]);
    } else {
      Usage();
    }
  }
  if (i >= argc) Usage();
  for (; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  return options;
}

// The pieces of a key argument, each written at once; an empty piece is a pause.
std::vector<std::string> KeyPieces(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      if (e == 'r') c = '\r';
      else if (e == 'n') c = '\n';
      else if (e == 't') c = '\t';
      else if (e == 'e') c = '\x1b';
      else if (e == '\\') c = '\\';
      else if (e == 'p') {
        pieces.push_back("");
        pieces.push_back("");
        continue;
      } else if (e == 'M' && i + 1 < text.size()) {
        pieces.back() += '\x1b';
        pieces.back() += text[++i];
        continue;
      } else if (e == 'x' && i + 2 < text.size()) {
        c = static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
      } else {
        pieces.back() += '\\';
        c = e;
      }
    }
    pieces.back() += c;
    if (c == '\x1b') {
      // The Esc key alone unless an escape sequence follows in the text.
      const bool sequence = i + 1 < text.size() && (text[i + 1] == '[' || text[i + 1] == 'O');
      if (!sequence) {
        pieces.push_back("");
        pieces.push_back("");
      }
    }
  }
  return pieces;
}

class Pty {
 public:
  int master = -1;
  pid_t child = -1;
  bool closed = false;
  int status = 0;
  bool exited = false;

  // Reads whatever arrives within `waitMs`; returns the bytes (empty on timeout or end).
  std::string readFor(int waitMs) {
    std::string bytes;
    if (closed) {
      // Nothing more can come; the wait still passes, so that loops waiting for the program's end wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
      return bytes;
    }
    pollfd fd{master, POLLIN, 0};
    const int ready = ::poll(&fd, 1, waitMs);
    if (ready <= 0) return bytes;
    char buffer[65536];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) {
      closed = true;  // EIO: the program and everything it started have closed the terminal
      return bytes;
    }
    bytes.assign(buffer, static_cast<std::size_t>(n));
    return bytes;
  }

  // Everything written within the next ms milliseconds.
  std::string drain(int ms) {
    std::string bytes;
    const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count();
      if (left <= 0) break;
      bytes += readFor(static_cast<int>(left));
    }
    return bytes;
  }

  // Everything written until the output has been quiet for quietMs (or the terminal closed).
  std::string burst(int quietMs, int firstWaitMs) {
    std::string bytes = readFor(firstWaitMs);
    if (bytes.empty()) return bytes;
    for (;;) {
      const std::string more = readFor(quietMs);
      if (more.empty()) return bytes;
      bytes += more;
    }
  }

  void write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  bool reap() {
    if (exited) return true;
    if (::waitpid(child, &status, WNOHANG) == child) exited = true;
    return exited;
  }
};

std::string Escaped(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      text += "\\e";
    } else if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    }
  }
  return text;
}

// Whether the last of the two mode strings in the output is `on` (false when neither appears).
bool LastIs(const std::string& bytes, const std::string& on, const std::string& off) {
  const std::size_t lastOn = bytes.rfind(on), lastOff = bytes.rfind(off);
  if (lastOn == std::string::npos) return false;
  return lastOff == std::string::npos || lastOn > lastOff;
}

// The end of the output, what the program wrote to put the terminal back, and the state it leaves.
void ReportRestore(const std::string& output) {
  const std::string shown = output.substr(output.size() > 160 ? output.size() - 160 : 0);
  std::printf("restore bytes (last %zu): %s\n", shown.size(), Escaped(shown).c_str());
  const bool alternate = LastIs(output, "\x1b[?1049h", "\x1b[?1049l");
  const bool hidden = LastIs(output, "\x1b[?25l", "\x1b[?25h");
  const bool altMode = LastIs(output, "\x1b[?1036h", "\x1b[?1036l");
  std::printf("restores normal screen: %s, cursor visible: %s, Alt mode off: %s\n", alternate ? "no" : "yes",
              hidden ? "no" : "yes", altMode ? "no" : "yes");
}

void ReportExit(const Pty& pty) {
  if (WIFEXITED(pty.status)) {
    std::printf("exited: yes, status %d\n", WEXITSTATUS(pty.status));
  } else if (WIFSIGNALED(pty.status)) {
    std::printf("exited: yes, by signal %d\n", WTERMSIG(pty.status));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Pty pty;
  pty.child = forkpty(&pty.master, nullptr, nullptr, &size);
  if (pty.child < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pty.child == 0) {
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) {
      std::perror("chdir");
      _exit(127);
    }
    ::setenv("TERM", std::getenv("TERM") && *std::getenv("TERM") ? std::getenv("TERM") : "xterm-256color", 1);
    ::execvp(options.command[0], options.command.data());
    std::perror("exec");
    _exit(127);
  }
  if (!std::getenv("TERM")) ::setenv("TERM", "xterm-256color", 1);

  const auto start = SteadyClock::now();
  const std::string first = pty.burst(options.quietMs, 10000);
  std::printf("first frame: %zu bytes\n", first.size());
  std::string all = first;

  if (options.waitChangeSeconds > 0) {
    const auto until = SteadyClock::now() + std::chrono::milliseconds(static_cast<long>(options.waitChangeSeconds * 1000));
    int bursts = 0;
    while (!pty.closed) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count();
      if (left <= 0) break;
      const std::string bytes = pty.burst(options.quietMs, static_cast<int>(left));
      if (bytes.empty()) continue;
      const double at = std::chrono::duration<double>(SteadyClock::now() - start).count();
      std::printf("burst %d at %.1f s: %zu bytes\n", ++bursts, at, bytes.size());
      all += bytes;
    }
    if (bursts == 0) std::printf("no output within %.1f s\n", options.waitChangeSeconds);
  }

  for (const std::string& keys : options.keys) {
    std::string output;
    for (const std::string& piece : KeyPieces(keys)) {
      if (piece.empty()) {
        output += pty.drain(200);  // a pause, longer than any escape delay
        continue;
      }
      pty.write(piece);
    }
    output += pty.burst(options.quietMs, options.quietMs * 4);
    std::printf("after keys '%s': %zu bytes\n", keys.c_str(), output.size());
    all += output;
  }

  // Give the program a moment to end by itself.
  for (int i = 0; i < 20 && !pty.reap(); ++i) all += pty.burst(50, 100);
  if (pty.reap()) {
    all += pty.burst(50, 50);
    ReportExit(pty);
    ReportRestore(all);
    return 0;
  }
  std::printf("exited: no\n");
  ::kill(pty.child, SIGTERM);
  for (int i = 0; i < 40 && !pty.reap(); ++i) all += pty.burst(50, 100);
  all += pty.burst(50, 50);
  if (!pty.reap()) {
    ::kill(pty.child, SIGKILL);
    ::waitpid(pty.child, &pty.status, 0);
    std::printf("after SIGTERM: still running, killed\n");
    return 1;
  }
  std::printf("after SIGTERM: ");
  ReportExit(pty);
  ReportRestore(all);
  return 0;
}
