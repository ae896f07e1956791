// The command line: options starting with "--", the start-flag argument text, and the arguments of a batch
// search ("--search").
#pragma once

#include <string>
#include <vector>

namespace sd {

struct CommandLine {
  enum class Action { Run, Help, Version, BadOption, BatchSearch } action = Action::Run;
  std::string argumentText;  // the non-option arguments joined by spaces, as the start flag sees them
  std::string badOption;
  // With "--search" anywhere before a "--": every other argument, in order, for the batch search to read.
  std::vector<std::string> batchArguments;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();
std::string VersionText();

}  // namespace sd
