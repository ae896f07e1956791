// Parsing the command line.
#include "shell/CommandLine.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace sd {

namespace {

// Turns the argument list into one CommandLine value in three passes, and holds the help and
// version texts. The first pass takes out the desk option and copies the other arguments in order.
// The second looks in that copy for a batch command, and when it finds one hands the arguments
// over and returns. Only without one does the third pass judge the "--" options and join the other
// words into the start-flag text. Errors are returned in the result, not printed.
constexpr std::string_view DeskOption = "--desk";
constexpr std::string_view DriveDirectoryOption = "--drive-dir";

// "--name" alone or "--name=value".
bool IsOption(const std::string& argument, std::string_view name) {
  // The size test comes first, so the index after it stays inside the string. The character behind
  // the name must be "=": "--desk=a" matches, "--desktop" does not.
  return argument.starts_with(name) && (argument.size() == name.size() || argument[name.size()] == '=');
}

// Resolves against the current directory at the time of parsing, so a later change of directory
// does not move the desk. Normalising works on the text alone ("/a/../b" gives "/b"), and the
// directory need not exist. If the current directory cannot be had, the text comes back as given.
std::string Absolute(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  return error ? directory : absolute.lexically_normal().string();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  // "--desk DIR" counts wherever it stands before a "--", for the program and the batch commands alike.
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The "--" is itself kept in the copy, because the batch passes below stop at it too.
    if (argument == "--") optionsEnded = true;
    if (optionsEnded || !IsOption(argument, DeskOption)) {
      rest.push_back(argument);
      continue;
    }
    std::string directory;
    // "--desk=/a" is longer than the bare name, so the value starts at position 7, behind the "=".
    // The bare form takes the next argument whatever it looks like, and the increment keeps the
    // loop from reading it again.
    if (argument.size() > DeskOption.size())
      directory = argument.substr(DeskOption.size() + 1);
    else if (i + 1 < arguments.size())
      directory = arguments[++i];
    // Reached by "--desk=", by an empty next argument and by "--desk" standing last. Returning
    // here means this error wins over a batch command or "--help".
    if (directory.empty()) {
      result.action = CommandLine::Action::BadOption;
      result.error = "--desk needs a directory";
      return result;
    }
    // A repeated option overwrites the earlier one, so the last desk named counts.
    result.deskDirectory = Absolute(directory);
  }

  // A batch command reads all its arguments itself (a search string may look like anything after "--").
  for (std::size_t i = 0; i < rest.size() && rest[i] != "--"; ++i) {
    if (rest[i] != "--search" && rest[i] != "--lookup") continue;
    result.action = rest[i] == "--search" ? CommandLine::Action::BatchSearch : CommandLine::Action::BatchLookup;
    result.batchArguments = rest;
    // The copy has the same positions as the list it came from, so i removes just the command
    // word; a second "--search" stays as an argument.
    result.batchArguments.erase(result.batchArguments.begin() + static_cast<std::ptrdiff_t>(i));
    // Only notes that the option is present; its value stays in the arguments unchecked.
    for (std::size_t j = 0; j < result.batchArguments.size() && result.batchArguments[j] != "--"; ++j)
      if (IsOption(result.batchArguments[j], DriveDirectoryOption)) result.driveDirectoryGiven = true;
    return result;
  }
  for (const std::string& argument : rest) {
    // Searching backwards from position 0 tests only the start, so "-x" counts as text.
    if (argument.rfind("--", 0) == 0) {
      if (argument == "--help") {
        // Does not return: an unknown option further on still turns the result into BadOption, and
        // of "--help" and "--version" the later one wins.
        result.action = CommandLine::Action::Help;
      } else if (argument == "--version") {
        result.action = CommandLine::Action::Version;
      } else {
        result.action = CommandLine::Action::BadOption;
        result.error = "unknown option " + argument;
        return result;
      }
      continue;
    }
    if (!result.argumentText.empty()) result.argumentText += ' ';
    result.argumentText += argument;
  }
  return result;
}

// The adjacent literals form one string. Nothing here is derived from the parser, so a change to
// the options must be repeated in this text.
std::string UsageText() {
  return "Usage: scroll-desk [--desk DIR] [X]\n"
         "       scroll-desk --search BOOKS STRING [--case 1-4] [--accents ignore|keep] [--whole-words]\n"
         "                   [--drive-dir DIR] [--compare DIR] [--desk DIR]\n"
         "       scroll-desk --lookup REFERENCE... [--case 1-4] [--drive-dir DIR] [--compare DIR] [--desk DIR]\n"
         "       scroll-desk --help | --version\n"
         "\n"
         "Starts Scroll-Desk, the King James Bible study program, in its desk: the directory of the book files\n"
         "BOOK01-BOOK66, SEARCH.CFG, the work file and MIRACLE.DAT, PARABLE.DAT, ORDER.FRM. The desk is the\n"
         "directory named with --desk, else the current directory when it holds book files and no one else\n"
         "may write it, or when SCROLLDESK_DRIVE_C is set, else (for the installed program) your own desk,\n"
         "${XDG_DATA_HOME:-~/.local/share}/scroll-desk, prepared on the first start from the King James text of\n"
         "the Debian package bible-kjv.\n"
         "\n"
         "  X           start on the word-search program's main screen instead of the title screen\n"
         "  --desk DIR  work in the desk DIR; the installed program imports the books it lacks\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "Batch search, without the screen: writes to standard output the lines the work file {PRNSYS}.FIL\n"
         "would hold after the same word/phrase search on screen (CR LF line ends).\n"
         "  BOOKS            as typed at the book prompt: 19, 40-66, 1&40 (books 1-66)\n"
         "  STRING           as typed at the search-string prompt, at most 40 characters, in UTF-8:\n"
         "                   love, love|hate (either), *love* (a * at either end stands for a space:\n"
         "                   \" love \", not \"my love.\" nor \"Love,\" at a verse's start)\n"
         "  --case 1-4       1 Case Sensitive, 2 UPPER CASE, 3 lower case, 4 Mixed Case (default)\n"
         "  --accents ignore letters match whatever accents they carry: jesus finds Jesús (default keep)\n"
         "  --whole-words    a * at either end also matches any character that is not a letter or\n"
         "                   digit, and the verse's start and end: *love* finds \"my love.\" and \"Love,\"\n"
         "  --drive-dir DIR  read the book files from DIR (default: drive C, the desk)\n"
         "  --compare DIR    follow every verse found with the verse of the same reference from the\n"
         "                   book files in DIR, another translation (marked with its short name)\n"
         "\n"
         "Batch lookup, without the screen: writes to standard output the lines the work file would hold\n"
         "after the same requests in the chapter-and-verse form (CR LF line ends).\n"
         "  REFERENCE        one argument each: 43:3:16 (book number), \"John 3:16-17\", Psalms:23:1,\n"
         "                   \"1 John 4:8\"; names in any case, or a prefix that only one book begins with\n"
         "                   (\"Ps\", \"Rev\"); an imported translation's own names too (\"Juan 3:16\" in\n"
         "                   desk/RV1909)\n"
         "  --case, --drive-dir, --compare  as for the batch search\n"
         "Exit status: 0 done, 1 a book file missing or unreadable (or the desk could not be prepared),\n"
         "2 bad arguments.\n";
}

std::string VersionText() { return std::string("Scroll-Desk ") + SCROLLDESK_VERSION + "\n"; }

}  // namespace sd
