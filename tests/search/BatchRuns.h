// Helpers of the batch command tests: running the built program as a script runs it (standard input from
// /dev/null, standard output and error read through pipes or standard output into a file, never a terminal),
// capturing what a batch run writes in process, and showing where two outputs part.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sd::test {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built program with the arguments in the working directory, standard input from /dev/null and
// both output streams read through pipes; with `outputFile`, standard output goes to that file instead.
inline ProgramRun RunBinary(const std::vector<std::string>& arguments, const char* outputFile = nullptr) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(outputFile ? open(outputFile, O_WRONLY) : out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv{const_cast<char*>(SCROLLDESK_BINARY)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(SCROLLDESK_BINARY, argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  ProgramRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* targets[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Where two outputs part: the line number and both lines (the whole outputs are too long to show).
inline std::string FirstDifference(const std::string& batch, const std::string& screen) {
  std::size_t at = 0;
  while (at < batch.size() && at < screen.size() && batch[at] == screen[at]) ++at;
  const std::size_t lineStart = batch.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  const auto lineAt = [from](const std::string& text) { return text.substr(from, text.find('\r', from) - from); };
  const auto line = std::count(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(from), '\n') + 1;
  return "line " + std::to_string(line) + ": batch \"" + lineAt(batch) + "\", screen \"" + lineAt(screen) + "\"";
}

// What `run` writes to the stream it is given, and the status it returns.
inline std::pair<int, std::string> Captured(const std::function<int(std::FILE*)>& run) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const int status = run(out);
  std::fclose(out);
  std::string bytes(buffer, size);
  std::free(buffer);
  return {status, bytes};
}

}  // namespace sd::test
