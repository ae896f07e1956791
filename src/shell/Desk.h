// The desk the program works in, chosen at start, and the preparing of a desk the program looks after itself:
// the user's own desk, or one named with --desk. A desk holds the book files BOOK01-BOOK66 and the program's
// files (SEARCH.CFG, the work file, the data files MIRACLE.DAT, PARABLE.DAT, ORDER.FRM).
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "services/InstalledFiles.h"

namespace sd {

// What the start knows about where the program could work.
struct DeskFacts {
  std::string deskOption;  // the directory named with --desk, absolute; empty without one
  // Where the book files are is said elsewhere: SCROLLDESK_DRIVE_C, or --drive-dir for a batch command.
  bool bookDirectoryNamed = false;
  bool workingDirectoryHoldsBooks = false;
  bool workingDirectoryIsOwn = false;  // the user's and writable by no one else (IsOwnDirectory)
  std::optional<InstalledFiles> installed;  // nullopt for a program run from its build tree
  std::string userDesk;                     // empty when no home directory is known
};

struct Desk {
  enum class Kind {
    WorkingDirectory,  // the directory the program was started in, as it is
    Named,             // the directory named with --desk
    UserDesk,          // the user's own desk
  };
  Kind kind = Kind::WorkingDirectory;
  std::string directory;  // empty for the working directory
};

// Whether a directory is one only `user` can change: the user's own, neither group- nor world-writable. Only
// such a working directory is taken as a desk for the book files it holds: in one that others may write (a sticky
// /tmp, a group's shared directory, another user's) anyone could plant a book file and have it shown as
// scripture.
bool IsOwnDirectory(const struct stat& directory, uid_t user);

// The facts of this start: the environment, the working directory and the program's own location.
DeskFacts DeskFactsNow(const std::string& deskOption, bool driveDirectoryGiven);

// The desk named with --desk; else the working directory when it is the user's own and holds book files, when the
// book files are said to lie elsewhere, or when there is nothing to prepare a desk from (no install tree, no home); else the
// user's own desk.
Desk ChooseDesk(const DeskFacts& facts);

// When the start goes to the user's own desk although the working directory holds book files, since others may
// change that directory: the line that says so and how to work there after all. Empty otherwise.
std::string PassedOverNote(const DeskFacts& facts, const Desk& desk, const std::string& workingDirectory);

// How PrepareDesk starts the importer for a desk: it writes only the books the desk lacks, so a book that is
// there, edited or of another text, is never replaced.
std::vector<std::string> ImporterCommand(const InstalledFiles& installed, const std::string& directory);

// Makes a named desk or the user's desk ready to work in: it must hold all 66 books. An installed program creates
// it when missing, imports the books it lacks with its importer (all of them for a new desk; the rest after a
// preparation that was cut short), and copies each data file the desk lacks. What it does is said on `messages`;
// the importer's own lines go to standard error. A desk of a SWORD translation is not completed with the King
// James text, and without an install tree a named desk must exist and is taken only when whole. False after a
// message saying why the desk cannot be used, naming the books it lacks (BOOK30-BOOK66) where it holds some, and
// the package to install when the text package is missing.
bool PrepareDesk(const Desk& desk, const std::optional<InstalledFiles>& installed, std::FILE* messages);

// How RenewOutdatedImports starts the importer for a translation's directory.
std::vector<std::string> RenewImportCommand(const InstalledFiles& installed, const std::string& module,
                                           const std::string& directory);

// An installed program imports again, with its importer, each translation on a drive (SCROLLDESK_DRIVE_A-Z)
// whose import record names older rules (book files in code page 437): the old books stay whole until the new
// ones are complete, and a failed import leaves them in use. What it does is said on `messages`.
// `directories` are further places of book files a batch command was given (--drive-dir, --compare).
void RenewOutdatedImports(const std::optional<InstalledFiles>& installed, std::FILE* messages,
                          const std::vector<std::string>& directories = {});

}  // namespace sd
