// Runs one of the built tools as a child process and collects what it prints.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sd::test {

struct RunResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs `program` with `args`; `path` replaces PATH in the child when given, and `inChild` runs in the child
// just before the program starts (to set a limit, say).
RunResult RunTool(const char* program, const std::vector<std::string>& args, const char* path = nullptr,
                  const std::function<void()>& inChild = {});

}  // namespace sd::test
