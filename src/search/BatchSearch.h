// The batch search: a word/phrase search run from the command line through the same scan engine as the
// search on screen, writing to a stream exactly the lines the work file would hold after it. No screen, no
// keys: it runs with standard input and output redirected.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/ScanEngine.h"
#include "search/SearchInput.h"
#include "common/Settings.h"

namespace sd {

// Exit statuses of a batch search.
constexpr int BatchDone = 0;
constexpr int BatchBookFileMissing = 1;  // also any other failure reading a book or writing the output
constexpr int BatchBadArguments = 2;

constexpr int SearchStringMaxLength = 40;  // the width of the search-string field

struct BatchRequest {
  BookSelection books;
  std::string searchString;  // UTF-8 in normal form C
  SearchPatterns patterns;
  int caseMode = CaseMixed;
  SearchMatching matching;
  std::string driveDirectory;  // where drive C lies for this search; empty: as the environment says
  std::string compareDirectory;  // the book files whose verses follow the found ones; empty: none
};

struct BatchArguments {
  std::optional<BatchRequest> request;  // set when the arguments are good
  bool help = false;                     // "--help" among them
  std::string error;                     // why they are not, for the user
};

// The options every batch command takes, and the arguments that are no options.
struct BatchOptions {
  int caseMode = CaseMixed;
  SearchMatching matching;  // --accents ignore, --whole-words
  std::string driveDirectory;  // made absolute; empty: as the environment says
  std::string compareDirectory;  // made absolute; empty: no compare
  std::vector<std::string> positional;
  bool help = false;
  std::string error;  // an unknown option or a bad value, for the user
};

// Reads [--case 1-4] [--accents ignore|keep] [--whole-words] [--drive-dir DIR] [--compare DIR] [--help] among
// the arguments, options with a value also as "--name=value"; "--" ends the options.
BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments);

// Reads the arguments of "--search" (all but that word): BOOKS STRING and the options above. The books and the
// string are checked as the prompts read them; the string is taken as UTF-8, in normal form C.
BatchArguments ParseBatchArguments(const std::vector<std::string>& arguments);

// Why the search would not take the text (UTF-8, as an argument gives it), or empty when it takes every
// character: printable ASCII but "~", and every character beyond ASCII but the C1 controls; bytes that are
// not UTF-8 and control characters are refused.
std::string SearchStringRefusal(std::string_view text);
// The characters of UTF-8 text (its bytes that start one).
int CharacterCount(std::string_view utf8);

// A text for messages on a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 become
// "\xHH", so an argument can never send escape sequences to the terminal.
std::string VisibleText(std::string_view text);

// Runs the search and writes its lines (CR LF) to `out`; messages go to `err`. Returns the exit status.
// With a drive directory, drive C stands for it in this process from then on.
int RunBatchSearch(const BatchRequest& request, std::FILE* out, std::FILE* err);

// Where a batch scan reads and what it compares with.
struct BatchPlaces {
  std::string driveDirectory;    // drive C stands for it from then on; empty: as the environment says
  std::string compareDirectory;  // the compare text's book files; empty: none
};

// A scan without a screen: every book of `books` is looked for before the first is read, the compare
// directory must hold book files, and `scan` runs on a fresh search state with `out` as its sink. Failures
// reading a book or writing `out` become a message on `err` and status 1.
int RunBatchScan(const BatchPlaces& places, int caseMode, const SearchMatching& matching, const std::vector<int>& books,
                 std::FILE* out, std::FILE* err, const std::function<void(ScanContext&)>& scan);
// The same with accents and whole words as they are by default (a lookup).
inline int RunBatchScan(const BatchPlaces& places, int caseMode, const std::vector<int>& books, std::FILE* out,
                        std::FILE* err, const std::function<void(ScanContext&)>& scan) {
  return RunBatchScan(places, caseMode, SearchMatching{}, books, out, err, scan);
}

// A batch command's last steps: the usage on standard output for "--help"; else `error` (its own lines) and
// the usage on standard error with status 2; else `run` with standard output fully buffered.
int BatchCommand(const std::string& error, bool help, const std::string& usage, const std::function<int()>& run);

// The whole batch search from the arguments of "--search": parses, prints `usage` after a bad argument, and
// runs the search on standard output through a large buffer.
int BatchSearchCommand(const std::vector<std::string>& arguments, const std::string& usage);

}  // namespace sd
