// The batch search: a word/phrase search run from the command line through the same scan engine as the
// search on screen, writing to a stream exactly the lines the work file would hold after it. No screen, no
// keys: it runs with standard input and output redirected.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "search/SearchInput.h"
#include "shell/Settings.h"

namespace sd {

// Exit statuses of a batch search.
constexpr int BatchDone = 0;
constexpr int BatchBookFileMissing = 1;  // also any other failure reading a book or writing the output
constexpr int BatchBadArguments = 2;

constexpr int SearchStringMaxLength = 40;  // the width of the search-string field

struct BatchRequest {
  BookSelection books;
  std::string searchString;  // code page 437 bytes, as the field would hold them
  SearchPatterns patterns;
  int caseMode = CaseMixed;
  std::string driveDirectory;  // where drive C lies for this search; empty: as the environment says
};

struct BatchArguments {
  std::optional<BatchRequest> request;  // set when the arguments are good
  bool help = false;                     // "--help" among them
  std::string error;                     // why they are not, for the user
};

// Reads the arguments of "--search" (all but that word): BOOKS STRING [--case 1-4] [--drive-dir DIR], options
// also as "--case=N"; "--" ends the options. The books and the string are checked as the prompts read them.
BatchArguments ParseBatchArguments(const std::vector<std::string>& arguments);

// A command-line text (UTF-8 where it is valid) as code page 437 bytes, as the keyboard would have typed it;
// nullopt when it holds a control character or a character code page 437 has no byte for.
std::optional<std::string> Cp437FromArgument(const std::string& argument);

// Runs the search and writes its lines (CR LF) to `out`; messages go to `err`. Returns the exit status.
// With a drive directory, drive C stands for it in this process from then on.
int RunBatchSearch(const BatchRequest& request, std::FILE* out, std::FILE* err);

// The whole batch search from the arguments of "--search": parses, prints `usage` after a bad argument, and
// runs the search on standard output through a large buffer.
int BatchSearchCommand(const std::vector<std::string>& arguments, const std::string& usage);

}  // namespace sd
