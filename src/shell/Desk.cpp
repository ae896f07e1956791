// Choosing the desk at start and preparing a desk the program looks after itself.
#include "shell/Desk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "common/BookTable.h"
#include "search/BatchSearch.h"
#include "search/TranslationRecord.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileReplacing.h"
#include "services/FileServices.h"
#include "services/Processes.h"

namespace sd {

namespace {

namespace fs = std::filesystem;

// The importer reads the King James text from the listing of Debian's `bible` program: package bible-kjv, which
// brings the text itself, bible-kjv-text.
constexpr const char* ListingProgram = "bible";
constexpr const char* TextPackage = "bible-kjv";

// A desk counts as complete for data only when all three are there. They are copied in this order,
// and the first failure stops the rest.
constexpr std::array<const char*, 3> DataFiles = {"MIRACLE.DAT", "PARABLE.DAT", "ORDER.FRM"};

bool AnyBook(const BooksPresent& books) { return std::find(books.begin() + 1, books.end(), true) != books.end(); }

// Sends this process's standard output to its standard error while it lives, so that what a child writes there
// never mixes with a batch command's results.
class OutputToErrors {
 public:
  // Text still buffered for standard output is flushed first. Otherwise it would be written after
  // the switch and come out on standard error.
  OutputToErrors() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    // When the duplicate could not be made there would be no way back, so standard output is then
    // left where it is and the destructor does nothing.
    if (saved_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  ~OutputToErrors() {
    if (saved_ < 0) return;
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time, perhaps after its
  // number had been given to another file.
  OutputToErrors(const OutputToErrors&) = delete;
  OutputToErrors& operator=(const OutputToErrors&) = delete;

 private:
  int saved_ = -1;
};

// "the desk DIR lacks BOOK30-BOOK66"
std::string Lacking(const std::string& directory, const std::vector<int>& missing) {
  return "the desk " + directory + " lacks " + BookFileList(missing);
}

// A desk of a translation imported from a SWORD module carries the translation's book names: the King James text
// would only mix into it.
bool HoldsTranslation(const std::string& directory) {
  std::error_code error;
  return fs::exists(fs::path(directory) / TranslationNamesFile, error);
}

bool ImportText(const std::string& directory, const std::vector<int>& missing, const InstalledFiles& installed,
                std::FILE* messages) {
  const bool fresh = missing.size() == BookCount;
  if (fresh)
    std::fprintf(messages,
                 "scroll-desk: preparing the desk %s: importing the King James text and copying the data files "
                 "(once, a few seconds)\n",
                 directory.c_str());
  else
    std::fprintf(messages, "scroll-desk: %s: importing them from the King James text; the books there are kept\n",
                 Lacking(directory, missing).c_str());
  std::fflush(messages);
  int status = -1;
  try {
    const OutputToErrors output;
    status = RunProgramAndWait(ImporterCommand(installed, directory));
  } catch (const Failure&) {
    std::fprintf(messages, "scroll-desk: cannot start the importer %s; reinstall scroll-desk\n",
                 installed.importer.c_str());
    return false;
  }
  if (status == 0) return true;
  std::fprintf(messages, "scroll-desk: the King James text could not be imported into %s (see the message above)\n",
               directory.c_str());
  return false;
}

// Copies the data files the desk lacks (in any case of their names, as the program opens them), each through the
// program's one replace of a file, so that an interrupted copy leaves no half file. False after a message.
bool CopyMissingDataFiles(const std::string& directory, const InstalledFiles& installed, std::FILE* messages,
                          bool& copied) {
  for (const char* name : DataFiles) {
    const std::string target = (fs::path(directory) / name).string();
    if (FileExists(target)) continue;
    const std::string source = (fs::path(installed.dataDirectory) / name).string();
    try {
      const Descriptor file(OpenRegularFile(source, O_RDONLY | O_CLOEXEC));
      const std::optional<std::string> bytes = file.get() < 0 ? std::nullopt : ReadAll(file.get());
      if (!bytes) Raise(PathFileAccessError);
      // Only ever put in place as a renamed copy, never written into what stands at the name.
      ReplaceFile(ReplaceTargetAt(fs::absolute(target).string()), *bytes, nullptr, InPlace::Never);
    } catch (const Failure&) {
      std::fprintf(messages, "scroll-desk: cannot copy %s into the desk %s\n", source.c_str(), directory.c_str());
      return false;
    }
    copied = true;
  }
  return true;
}

}  // namespace

std::vector<std::string> ImporterCommand(const InstalledFiles& installed, const std::string& directory) {
  return {installed.importer, "--missing-only", directory};
}

bool IsOwnDirectory(const struct stat& directory, uid_t user) {
  return S_ISDIR(directory.st_mode) && directory.st_uid == user && (directory.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

DeskFacts DeskFactsNow(const std::string& deskOption, bool driveDirectoryGiven) {
  DeskFacts facts;
  facts.deskOption = deskOption;
  const std::optional<std::string> driveC = DriveDirectory('C');
  facts.bookDirectoryNamed = driveDirectoryGiven || (driveC && !driveC->empty());
  const std::optional<BooksPresent> books = BookFilesIn(".");
  facts.workingDirectoryHoldsBooks = books && AnyBook(*books);
  struct stat workingDirectory {};
  facts.workingDirectoryIsOwn = ::stat(".", &workingDirectory) == 0 && IsOwnDirectory(workingDirectory, ::geteuid());
  facts.installed = InstalledFilesBeside(ProgramDirectory());
  facts.userDesk = UserDeskDirectory();
  return facts;
}

Desk ChooseDesk(const DeskFacts& facts) {
  if (!facts.deskOption.empty()) return {Desk::Kind::Named, facts.deskOption};
  const bool workingDirectoryIsDesk = facts.workingDirectoryHoldsBooks && facts.workingDirectoryIsOwn;
  if (facts.bookDirectoryNamed || workingDirectoryIsDesk || !facts.installed || facts.userDesk.empty())
    return {};
  return {Desk::Kind::UserDesk, facts.userDesk};
}

std::string PassedOverNote(const DeskFacts& facts, const Desk& desk, const std::string& workingDirectory) {
  if (desk.kind != Desk::Kind::UserDesk || !facts.workingDirectoryHoldsBooks || facts.workingDirectoryIsOwn) return {};
  return "scroll-desk: the book files in " + workingDirectory +
         " are not taken as a desk, since others may change that directory; working in your own desk " +
         desk.directory + " (--desk " + workingDirectory + " works there)";
}

bool PrepareDesk(const Desk& desk, const std::optional<InstalledFiles>& installed, std::FILE* messages) {
  if (desk.kind == Desk::Kind::WorkingDirectory) return true;
  const std::string& directory = desk.directory;
  std::error_code error;
  const bool exists = fs::is_directory(directory, error);
  if (!exists && fs::exists(directory, error)) {
    std::fprintf(messages, "scroll-desk: the desk %s is not a directory\n", directory.c_str());
    return false;
  }
  if (!installed && !exists) {
    std::fprintf(messages, "scroll-desk: the desk %s does not exist\n", directory.c_str());
    return false;
  }

  std::optional<BooksPresent> books = BooksPresent{};
  if (exists) books = BookFilesIn(directory);
  if (!books) {
    std::fprintf(messages, "scroll-desk: cannot read the desk %s\n", directory.c_str());
    return false;
  }
  // Every desk the program looks after holds all 66 books: one that lacks some is completed, or named exactly,
  // and never said to be ready.
  const std::vector<int> missing = MissingBooks(*books);
  const bool fresh = missing.size() == BookCount;
  if (!installed) {
    if (missing.empty()) return true;
    std::fprintf(messages,
                 "scroll-desk: %s; a program run from its build tree does not import them (import-scripture "
                 "--missing-only %s does)\n",
                 Lacking(directory, missing).c_str(), directory.c_str());
    return false;
  }
  if (!missing.empty() && exists && HoldsTranslation(directory)) {
    std::fprintf(messages,
                 "scroll-desk: %s; it holds a translation from a SWORD module, which the King James text would not "
                 "complete: import the translation again (scroll-desk-import --sword MODULE %s)\n",
                 Lacking(directory, missing).c_str(), directory.c_str());
    return false;
  }
  if (!missing.empty() && !ProgramOnPath(ListingProgram)) {
    const std::string lacking = fresh ? "" : Lacking(directory, missing) + ", and ";
    std::fprintf(messages,
                 "scroll-desk: %sthe King James text is not installed: install the Debian package %s (apt install "
                 "%s), then start scroll-desk again\n",
                 lacking.c_str(), TextPackage, TextPackage);
    return false;
  }
  if (!exists && (fs::create_directories(directory, error), error)) {
    std::fprintf(messages, "scroll-desk: cannot create the desk %s: %s\n", directory.c_str(),
                 error.message().c_str());
    return false;
  }
  if (!missing.empty()) {
    const bool imported = ImportText(directory, missing, *installed, messages);
    const std::optional<BooksPresent> after = BookFilesIn(directory);
    const std::vector<int> left = after ? MissingBooks(*after) : missing;
    if (!imported || !left.empty()) {
      // What is still missing is named, unless a new desk simply stayed empty (the importer said why).
      if (!left.empty() && (imported || left.size() != BookCount))
        std::fprintf(messages, "scroll-desk: %s\n", Lacking(directory, left).c_str());
      return false;
    }
  }
  bool copied = false;
  if (!CopyMissingDataFiles(directory, *installed, messages, copied)) return false;
  if (!missing.empty() || copied) std::fprintf(messages, "scroll-desk: the desk %s is ready\n", directory.c_str());
  return true;
}

std::vector<std::string> RenewImportCommand(const InstalledFiles& installed, const std::string& module,
                                           const std::string& directory) {
  return {installed.importer, "--sword", module, directory};
}

void RenewOutdatedImports(const std::optional<InstalledFiles>& installed, std::FILE* messages,
                          const std::vector<std::string>& directories) {
  if (!installed) return;
  constexpr std::string_view DriveLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::pair<std::string, std::string>> places;  // what to call it, the directory
  for (const char letter : DriveLetters)
    if (const std::optional<std::string> directory = DriveDirectory(letter); directory && !directory->empty())
      places.emplace_back(std::string("drive ") + letter, *directory);
  for (const std::string& directory : directories)
    if (!directory.empty()) places.emplace_back("the directory", directory);
  std::vector<std::string> renewed;
  for (const auto& [place, directory] : places) {
    // Two drives may stand for one directory: it is imported once.
    if (std::find(renewed.begin(), renewed.end(), directory) != renewed.end()) continue;
    const std::optional<std::string> module = OutdatedImportModule(directory);
    if (!module) continue;
    renewed.push_back(directory);
    std::fprintf(messages,
                 "scroll-desk: %s %s holds an import of %s made before book files kept every letter: importing it "
                 "again (once; the old books stay until the new ones are complete)\n",
                 place.c_str(), VisibleText(directory).c_str(), module->c_str());
    std::fflush(messages);
    int status = -1;
    try {
      const OutputToErrors output;
      status = RunProgramAndWait(RenewImportCommand(*installed, *module, directory));
    } catch (const Failure&) {
    }
    if (status != 0)
      std::fprintf(messages, "scroll-desk: %s could not be imported again; %s keeps the earlier import\n",
                   module->c_str(), place.c_str());
  }
}

}  // namespace sd
