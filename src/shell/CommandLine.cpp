// Parsing the command line.
#include "shell/CommandLine.h"

namespace sd {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) == 0) {
      if (argument == "--help") {
        result.action = CommandLine::Action::Help;
      } else if (argument == "--version") {
        result.action = CommandLine::Action::Version;
      } else {
        result.action = CommandLine::Action::BadOption;
        result.badOption = argument;
        return result;
      }
      continue;
    }
    if (!result.argumentText.empty()) result.argumentText += ' ';
    result.argumentText += argument;
  }
  return result;
}

std::string UsageText() {
  return "Usage: scroll-desk [X]\n"
         "       scroll-desk --help | --version\n"
         "\n"
         "Starts Scroll-Desk, the King James Bible study program, in the current directory (the desk:\n"
         "SEARCH.CFG, the book files BOOK01-BOOK66, MIRACLE.DAT, PARABLE.DAT, ORDER.FRM).\n"
         "\n"
         "  X          start on the word-search program's main screen instead of the title screen\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n";
}

std::string VersionText() { return std::string("Scroll-Desk ") + SCROLLDESK_VERSION + "\n"; }

}  // namespace sd
