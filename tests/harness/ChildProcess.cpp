// Child processes of the tests.
#include "harness/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sd::test {

namespace {

// The environment of the child: this one, with PATH replaced when the options give one.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry)
    if (!options.path || std::string_view(*entry).substr(0, 5) != "PATH=") entries.emplace_back(*entry);
  if (options.path) entries.push_back("PATH=" + *options.path);
  return entries;
}

// In the child: standard input from /dev/null, the output streams where the options send them, then the
// program. Everything it needs is made before the fork; after it only system calls run.
[[noreturn]] void StartChild(const char* program, char* const* argv, char* const* environment, const char* outputFile,
                             bool mergeErrors, const std::function<void()>& inChild, int out, int err) {
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0 || dup2(null, STDIN_FILENO) < 0) _exit(127);
  const int output = outputFile ? open(outputFile, O_WRONLY | O_CLOEXEC) : out;
  if (output < 0 || dup2(output, STDOUT_FILENO) < 0) _exit(127);
  if (dup2(mergeErrors ? out : err, STDERR_FILENO) < 0) _exit(127);
  if (inChild) inChild();
  execvpe(program, argv, environment);
  _exit(127);
}

}  // namespace

ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  std::fflush(nullptr);  // nothing buffered here is written twice by the child
  const pid_t child = fork();
  if (child == 0)
    StartChild(program.c_str(), argv.data(), envp.data(), options.outputFile ? options.outputFile->c_str() : nullptr,
               options.mergeErrors, options.inChild, out[1], err[1]);
  close(out[1]);
  close(err[1]);
  ProcessRun run;
  if (child < 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }
  if (options.started) options.started(child);
  // Both pipes are read as the child fills them, so it never blocks on a full one.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* targets[2] = {&run.out, &run.err};
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

ProcessRun RunBinary(const std::vector<std::string>& arguments, const ProcessOptions& options) {
  return RunProcess(SCROLLDESK_BINARY, arguments, options);
}

}  // namespace sd::test
