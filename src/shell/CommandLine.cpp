// Parsing the command line.
#include "shell/CommandLine.h"

#include <cstddef>

namespace sd {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  // A batch command reads all its arguments itself (a search string may look like anything after "--").
  for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
    if (arguments[i] != "--search" && arguments[i] != "--lookup") continue;
    result.action =
        arguments[i] == "--search" ? CommandLine::Action::BatchSearch : CommandLine::Action::BatchLookup;
    result.batchArguments = arguments;
    result.batchArguments.erase(result.batchArguments.begin() + static_cast<std::ptrdiff_t>(i));
    return result;
  }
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
         "       scroll-desk --search BOOKS STRING [--case 1-4] [--drive-dir DIR] [--compare DIR]\n"
         "       scroll-desk --lookup REFERENCE... [--case 1-4] [--drive-dir DIR] [--compare DIR]\n"
         "       scroll-desk --help | --version\n"
         "\n"
         "Starts Scroll-Desk, the King James Bible study program, in the current directory (the desk:\n"
         "SEARCH.CFG, the book files BOOK01-BOOK66, MIRACLE.DAT, PARABLE.DAT, ORDER.FRM).\n"
         "\n"
         "  X          start on the word-search program's main screen instead of the title screen\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Batch search, without the screen: writes to standard output the lines the work file {PRNSYS}.FIL\n"
         "would hold after the same word/phrase search on screen (CR LF line ends).\n"
         "  BOOKS            as typed at the book prompt: 19, 40-66, 1&40 (books 1-66)\n"
         "  STRING           as typed at the search-string prompt, at most 40 characters: love,\n"
         "                   love|hate (either), *love* (love as a word of its own); accented letters\n"
         "                   as the terminal types them (UTF-8)\n"
         "  --case 1-4       1 Case Sensitive, 2 UPPER CASE, 3 lower case, 4 Mixed Case (default)\n"
         "  --drive-dir DIR  read the book files from DIR (default: drive C, the current directory)\n"
         "  --compare DIR    follow every verse found with the verse of the same reference from the\n"
         "                   book files in DIR, another translation (marked with its short name)\n"
         "\n"
         "Batch lookup, without the screen: writes to standard output the lines the work file would hold\n"
         "after the same requests in the chapter-and-verse form (CR LF line ends).\n"
         "  REFERENCE        one argument each: 43:3:16 (book number), \"John 3:16-17\", \"1 John 4:8\";\n"
         "                   names in any case, or a prefix that only one book begins with (\"Ps\", \"Rev\");\n"
         "                   an imported translation's own names too (\"Juan 3:16\" in desk/RV1909)\n"
         "  --case, --drive-dir, --compare  as for the batch search\n"
         "Exit status: 0 done, 1 a book file missing or unreadable, 2 bad arguments.\n";
}

std::string VersionText() { return std::string("Scroll-Desk ") + SCROLLDESK_VERSION + "\n"; }

}  // namespace sd
