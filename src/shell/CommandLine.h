// The command line: options starting with "--" and the start-flag argument text.
#pragma once

#include <string>
#include <vector>

namespace sd {

struct CommandLine {
  enum class Action { Run, Help, Version, BadOption } action = Action::Run;
  std::string argumentText;  // the non-option arguments joined by spaces, as the start flag sees them
  std::string badOption;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();
std::string VersionText();

}  // namespace sd
