/*
 * Runs a program in a forked child whose standard output and error share one pipe, and collects
 * what arrives until end of file. The parent waits for the child only after that, since a child
 * blocked on a full pipe would never exit.
 */
#include "tools/RunTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace sd::test {

RunResult RunTool(const char* program, const std::vector<std::string>& args, const char* path,
                  const std::function<void()>& inChild) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (path) setenv("PATH", path, 1);
    if (inChild) inChild();
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  // While the parent held its own write end open, read would never report end of file.
  close(fds[1]);
  RunResult result;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives 128 plus the signal number, so signal 9 becomes 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace sd::test
