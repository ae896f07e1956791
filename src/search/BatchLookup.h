// The batch lookup: chapter-and-verse requests given as references on the command line ("43:3:16-17",
// "John 3:16"), looked up through the same lookup as the form on screen, writing to a stream exactly the lines
// the work file would hold after it. No screen, no keys, no request list.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Settings.h"
#include "search/DriveBookNames.h"
#include "search/TranslationRecord.h"

namespace sd {

// One reference as the form's three fields would hold it after Enter.
struct LookupReference {
  std::string typed;    // the argument, for messages
  int book = 0;         // 1-66
  std::string chapter;  // the chapter field's text: "03", "119"
  std::string verses;   // the verse field's text: "16", "16-17"
};

struct BatchLookupRequest {
  std::vector<LookupReference> references;
  int caseMode = CaseMixed;
  std::string driveDirectory;  // where drive C lies for this lookup; empty: as the environment says
  std::string compareDirectory;  // the book files whose verses follow the found ones; empty: none
};

struct BatchLookupArguments {
  std::optional<BatchLookupRequest> request;  // set when every argument is good
  bool help = false;
  std::vector<std::string> errors;  // one for each bad argument, for the user
};

// The book a name (UTF-8, as an argument gives it) stands for: among the book table's names ("Psalms", "1 John",
// "ps", "1jo", "Gen", "Mt"), or with a translation's record among its names, abbreviations and short forms
// ("Génesis", "exodo", "Gn", "1 Ts"), as MatchBookName takes them.
BookNameMatch BookByName(std::string_view name, const TranslationNames* translation = nullptr);

// Reads one reference: BOOK:CHAPTER:VERSES with the book's number ("43:3:16"), or BOOK CHAPTER:VERSES with its
// name or number ("John 3:16-17", "1 John 4:8", with a translation's record also "Juan 3:16"). Chapter and
// verses are checked as the form's fields check them; a descending range is refused as the form refuses it.
// Sets `error` when the reference is bad.
LookupReference ParseReference(std::string_view text, std::string& error,
                               const TranslationNames* translation = nullptr);

// Reads the arguments of "--lookup" (all but that word): REFERENCE... [--case 1-4] [--drive-dir DIR].
BatchLookupArguments ParseBatchLookupArguments(const std::vector<std::string>& arguments);

// Looks the references up and writes the lines (CR LF) to `out`; messages go to `err`. Returns the exit
// status. With a drive directory, drive C stands for it in this process from then on.
int RunBatchLookup(const BatchLookupRequest& request, std::FILE* out, std::FILE* err);

// The whole batch lookup from the arguments of "--lookup": parses, prints the bad references and `usage`, or
// runs the lookup on standard output.
int BatchLookupCommand(const std::vector<std::string>& arguments, const std::string& usage);

}  // namespace sd
