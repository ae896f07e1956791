// The command line: options starting with "--", the start-flag argument text, the desk named with "--desk", and
// the arguments of a batch search ("--search") or a batch lookup ("--lookup").
#pragma once

#include <string>
#include <vector>

namespace sd {

struct CommandLine {
  enum class Action { Run, Help, Version, BadOption, BatchSearch, BatchLookup } action = Action::Run;
  std::string argumentText;  // the non-option arguments joined by spaces, as the start flag sees them
  std::string error;         // for BadOption: what is wrong, for the user ("unknown option --x")
  std::string deskDirectory;  // "--desk DIR" (or "--desk=DIR"), made absolute; empty without it
  // With "--search" or "--lookup" anywhere before a "--" (the first of them counts): every other argument but
  // "--desk DIR", in order, for the batch command to read.
  std::vector<std::string> batchArguments;
  bool driveDirectoryGiven = false;  // the batch arguments name drive C's directory ("--drive-dir")
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();
std::string VersionText();

}  // namespace sd
