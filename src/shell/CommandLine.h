// The command line: options starting with "--", the start-flag argument text, and the arguments of a batch
// search ("--search") or a batch lookup ("--lookup").
#pragma once

#include <string>
#include <vector>

namespace sd {

struct CommandLine {
  enum class Action { Run, Help, Version, BadOption, BatchSearch, BatchLookup } action = Action::Run;
  std::string argumentText;  // the non-option arguments joined by spaces, as the start flag sees them
  std::string badOption;
  // With "--search" or "--lookup" anywhere before a "--" (the first of them counts): every other argument, in
  // order, for the batch command to read.
  std::vector<std::string> batchArguments;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();
std::string VersionText();

}  // namespace sd
