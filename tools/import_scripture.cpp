// Scripture importer: writes the book files BOOK01..BOOK66 (one verse per line, "CC:VV text" CR LF, no
// end-of-file byte; the King James text in ASCII, a SWORD module in UTF-8) from the listing of Debian's King James program `bible`, from a file in the same
// format, or from a SWORD module through the SWORD library, and then reads the files back to verify them.
//
//   import-scripture [--from FILE] [--expect-verses N] [--missing-only] DIR
//   import-scripture --sword MODULE DIR
//   import-scripture --check [--expect-verses N | --sword MODULE] DIR
//   import-scripture --sword MODULE --count | --info
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/BookTable.h"
#include "search/BatchSearch.h"
#include "services/FileReplacing.h"
#include "services/RecoveryCopies.h"
#include "services/SignalActions.h"
#include "search/TranslationRecord.h"
#include "sword_module.h"
#include "tool_files.h"
#include "verse_text.h"
#include "whole_directory.h"

extern char** environ;

namespace sd {
namespace {

namespace fs = std::filesystem;

constexpr int kPsalms = 19;  // the only book with chapter numbers of three digits
constexpr long kKingJamesVerseCount = 31102;

// The listing command: every verse of the King James text, one verse per output line (no wrapping).
constexpr std::array<const char*, 5> kListingCommand = {"bible", "-l", "100000", "gen1:1-rev22:21", nullptr};
constexpr std::string_view kListingCommandText = "bible -l 100000 gen1:1-rev22:21";

using ImportError = tools::ToolError;
using tools::ErrnoText;
using tools::ReadWholeFile;

struct Options {
  std::optional<std::string> fromFile;
  std::optional<std::string> swordModule;
  std::optional<long> expectVerses;
  bool checkOnly = false;
  bool missingOnly = false;  // --missing-only: only the books DIR lacks are written, the others kept
  bool countOnly = false;  // --count: the verses per book of the module's versification
  bool infoOnly = false;   // --info: the module's short name and version
  std::string directory;
};

// The record of a SWORD import, kept beside the book files so a later run can tell whether they are current:
// the module, its version, the conversion rules and the verses written (search/TranslationRecord.h).
constexpr std::string_view kSwordRecordFile = TranslationImportFile;
constexpr std::string_view kConversionRules = CurrentImportRules;

// One book as parsed from the listing: its number (1-66) and the exact bytes of its file.
struct ParsedBook {
  int number = 0;
  std::string bytes;
  long verses = 0;
};

// The listing's headings use the short names of the book table ("Song of Solomon 3").
std::string ShortBookName(int number) { return ShortName(BookDisplayNames[number - 1]); }

// The file name in the book directory, without a drive: "BOOK09".
std::string BookFile(int number) { return sd::BookFileName("", number); }

// Chapter and verse numbers are written with at least two digits: 01:05, 119:105.
std::string TwoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

std::string Plural(long n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A chapter or verse number of one to three digits, 1 or more; nullopt otherwise.
std::optional<int> SmallNumber(std::string_view text) {
  if (!AllDigits(text) || text.size() > 3) return std::nullopt;
  int value = std::stoi(std::string(text));
  if (value == 0) return std::nullopt;
  return value;
}

std::optional<int> BookNumberOf(std::string_view name) {
  for (int number = 1; number <= BookCount; ++number)
    if (ShortBookName(number) == name) return number;
  return std::nullopt;
}

// The book files hold code page 437; the King James listing is plain ASCII, so printable ASCII is taken as
// it is and anything else is refused rather than guessed at (a CR or an ESC in a verse would break the file).
void CheckVerseText(std::string_view text, const std::string& where) {
  if (text.empty()) throw ImportError(where + ": the verse has no text");
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) continue;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    if (c >= 0x80)
      throw ImportError(where + ": byte " + code + " is not plain ASCII; the importer takes ASCII text only");
    throw ImportError(where + ": control character " + code + " in the verse text");
  }
}

// One verse line of a book file: "CC:VV text" and CR LF.
void AppendVerse(ParsedBook& book, int chapter, int verse, std::string_view text) {
  book.bytes += TwoDigits(chapter) + ":" + TwoDigits(verse) + " ";
  book.bytes += text;
  book.bytes += "\r\n";
  ++book.verses;
}

// Parses the listing: blank lines, chapter headings "Book C", verse lines "  N text". Books must come in
// canonical order, chapters and verses in rising order, so every reference occurs once in its book.
std::vector<ParsedBook> ParseListing(std::string_view listing, const std::string& source) {
  std::vector<ParsedBook> books;
  int chapter = 0;
  int lastVerse = 0;
  std::string heading;  // the current chapter's heading, for messages
  long lineNumber = 0;
  size_t pos = 0;

  auto requireVersesInChapter = [&](const std::string& where) {
    if (!books.empty() && lastVerse == 0) throw ImportError(where + ": " + heading + " has no verses");
  };

  while (pos < listing.size()) {
    size_t end = listing.find('\n', pos);
    if (end == std::string_view::npos) end = listing.size();
    std::string_view line = listing.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string where = source + ":" + std::to_string(lineNumber);

    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

    if (line.front() != ' ') {  // chapter heading
      size_t space = line.rfind(' ');
      std::optional<int> number =
          space == std::string_view::npos ? std::nullopt : SmallNumber(line.substr(space + 1));
      std::optional<int> book = number ? BookNumberOf(line.substr(0, space)) : std::nullopt;
      if (!book)
        throw ImportError(where + ": \"" + std::string(line) +
                          "\" is neither a chapter heading (a book name and chapter, like \"Genesis 1\") nor a "
                          "verse line (\"  1 text\")");
      requireVersesInChapter(where);
      if (*number >= 100 && (*book != kPsalms || *number >= 200))
        throw ImportError(where + ": " + std::string(line) + ": only Psalms has chapters of three digits");
      if (books.empty() || *book > books.back().number) {
        books.push_back(ParsedBook{*book, {}, 0});
      } else if (*book < books.back().number) {
        throw ImportError(where + ": " + ShortBookName(*book) + " comes after " +
                          ShortBookName(books.back().number) + "; books must be in canonical order");
      } else if (*number <= chapter) {
        throw ImportError(where + ": " + std::string(line) + " comes after chapter " + std::to_string(chapter) +
                          "; chapters must be in rising order");
      }
      chapter = *number;
      lastVerse = 0;
      heading = std::string(line);
      continue;
    }

    // verse line: leading spaces, the verse number, one space, the text
    size_t digits = line.find_first_not_of(' ');
    size_t afterNumber = line.find_first_not_of("0123456789", digits);
    std::optional<int> verse =
        afterNumber == digits ? std::nullopt : SmallNumber(line.substr(digits, afterNumber - digits));
    if (!verse || afterNumber == std::string_view::npos || line[afterNumber] != ' ')
      throw ImportError(where + ": \"" + std::string(line) + "\" is not a verse line (\"  1 text\")");
    if (books.empty()) throw ImportError(where + ": verse line before the first chapter heading");
    if (*verse <= lastVerse)
      throw ImportError(where + ": verse " + std::to_string(*verse) + " of " + heading + " comes after verse " +
                        std::to_string(lastVerse) + "; verses must be in rising order");
    std::string_view text = line.substr(afterNumber + 1);
    CheckVerseText(text, where);

    AppendVerse(books.back(), chapter, *verse, text);
    lastVerse = *verse;
  }
  requireVersesInChapter(source + ": end");
  if (books.empty()) throw ImportError(source + ": no chapter headings and verses found");
  return books;
}


// Writes one book to a temporary file beside its final name and renames it into place, so the book file is
// always either the old one or the complete new one.
void WriteBookFile(const fs::path& directory, const ParsedBook& book) {
  tools::ReplaceFile(directory / BookFile(book.number), book.bytes);
}

// Reads a book file back and checks every line: chapter ':' verse ' ' text CR LF, both numbers with two
// digits (three from 100 on, chapters only in Psalms), references in rising order. Returns its verse count.
long VerifyBookFile(const fs::path& path, int bookNumber) {
  const std::string content = ReadWholeFile(path);
  const std::string name = path.filename().string();
  if (content.empty()) throw ImportError(path.string() + " is empty");
  if (content.find('\x1A') != std::string::npos) throw ImportError(path.string() + " holds an end-of-file byte");

  auto number = [](std::string_view digits) -> std::optional<int> {
    if (!AllDigits(digits) || digits.size() < 2 || digits.size() > 3) return std::nullopt;
    int value = std::stoi(std::string(digits));
    if (value == 0 || (digits.size() == 3) != (value >= 100)) return std::nullopt;
    return value;
  };

  long verses = 0;
  int lastChapter = 0, lastVerse = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    const std::string where = name + " line " + std::to_string(verses + 1);
    size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string::npos || content.compare(end, 2, "\r\n") != 0)
      throw ImportError(where + " does not end with CR LF");
    std::string_view line(content.data() + pos, end - pos);
    pos = end + 2;

    size_t colon = line.find(':');
    size_t space = line.find(' ');
    std::optional<int> chapter = colon == std::string_view::npos ? std::nullopt : number(line.substr(0, colon));
    std::optional<int> verse = (chapter && space != std::string_view::npos && space > colon)
                                   ? number(line.substr(colon + 1, space - colon - 1))
                                   : std::nullopt;
    if (!verse) throw ImportError(where + " does not start with a reference CC:VV and a space");
    if (*chapter >= 100 && (bookNumber != kPsalms || *chapter >= 200))
      throw ImportError(where + ": only Psalms has chapters of three digits");
    std::string_view text = line.substr(space + 1);
    if (text.empty()) throw ImportError(where + " has no verse text");
    for (unsigned char c : text)
      if (c < 0x20 || c == 0x7F) throw ImportError(where + " holds a control character");
    if (*chapter < lastChapter || (*chapter == lastChapter && *verse <= lastVerse))
      throw ImportError(where + ": reference out of order");
    lastChapter = *chapter;
    lastVerse = *verse;
    ++verses;
  }
  return verses;
}

void RequireVerseTotal(long total, std::optional<long> expected, const std::string& what) {
  if (expected && total != *expected)
    throw ImportError(what + " " + Plural(total, "verse") + ", expected " + std::to_string(*expected));
}

std::optional<std::string> FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (true) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + std::string(program);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

const char* const kInstallHint =
    "install the Debian packages bible-kjv and bible-kjv-text (apt-get install bible-kjv bible-kjv-text), "
    "or give the text with --from FILE";

// Runs the fixed listing command (no shell, no user input in it) and returns its standard output.
std::string RunListingCommand() {
  std::optional<std::string> program = FindOnPath(kListingCommand[0]);
  if (!program) throw ImportError(std::string("the program 'bible' is not on PATH; ") + kInstallHint);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw ImportError("cannot create a pipe: " + ErrnoText());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t child = 0;
  int spawned = posix_spawn(&child, program->c_str(), &actions, nullptr,
                            const_cast<char* const*>(kListingCommand.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    throw ImportError("cannot run " + *program + ": " + std::strerror(spawned));
  }

  std::string output;
  char buffer[65536];
  while (true) {
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw ImportError("'" + std::string(kListingCommandText) + "' failed; " + kInstallHint);
  return output;
}

// Before any text is read: the book directory is one the user may write, or one that can be made.
void CheckDirectory(const std::string& directory) {
  const fs::path existing = tools::NearestExisting(directory);
  struct stat info {};
  if (::stat(existing.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw ImportError("cannot use " + directory + " as the book directory: " + existing.string() +
                      " is not a directory");
  if (UserMayWrite(existing.string(), info)) return;
  if (existing == fs::path(directory)) throw ImportError(directory + " is read-only: its books are not replaced");
  throw ImportError(existing.string() + " is read-only: " + directory + " cannot be made there");
}

// The book directory, made when missing.
fs::path PrepareDirectory(const std::string& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory))
    throw ImportError("cannot use " + directory + " as the book directory" +
                      (error ? ": " + error.message() : ": not a directory"));
  return fs::path(directory);
}

// Writes the books into the directory, then reads every file back. Returns the verses verified; `shown` names
// the directory in messages.
long WriteAndVerify(const std::vector<ParsedBook>& books, std::optional<long> expected, const fs::path& directory,
                    const std::string& shown) {
  for (const ParsedBook& book : books) WriteBookFile(directory, book);

  long verified = 0;
  for (const ParsedBook& book : books) {
    long verses = VerifyBookFile(directory / BookFile(book.number), book.number);
    if (verses != book.verses)
      throw ImportError(BookFile(book.number) + " holds " + Plural(verses, "verse") + ", expected " +
                        std::to_string(book.verses));
    verified += verses;
  }
  RequireVerseTotal(verified, expected, shown + " holds");
  return verified;
}

// Writes only the books the directory lacks (in any case of their names, as the program opens them): a desk whose
// preparation was cut short is completed, and a book that is there, edited or of another text, is never replaced.
std::string ImportMissing(const std::vector<ParsedBook>& books, const fs::path& directory, const std::string& shown) {
  const std::optional<BooksPresent> present = BookFilesIn(directory.string());
  if (!present) throw ImportError("cannot read the directory " + shown + ": " + ErrnoText());
  std::vector<ParsedBook> missing;
  std::vector<int> numbers;
  for (const ParsedBook& book : books) {
    if ((*present)[static_cast<std::size_t>(book.number)]) continue;
    missing.push_back(book);
    numbers.push_back(book.number);
  }
  if (missing.empty()) return "no book was missing in " + shown + "; nothing written";
  // The whole text was checked already; the books written are checked one by one.
  const long verified = WriteAndVerify(missing, std::nullopt, directory, shown);
  if (missing.size() == books.size())
    return Plural(static_cast<long>(missing.size()), "book") + ", " + Plural(verified, "verse") + " written to " + shown;
  return Plural(static_cast<long>(missing.size()), "book") + " (" + BookFileList(numbers) + "), " +
         Plural(verified, "verse") + " written to " + shown + "; the books there are kept";
}

std::string Import(const Options& options) {
  const bool realText = !options.fromFile;
  const std::string source = realText ? std::string(kListingCommandText) : *options.fromFile;
  CheckDirectory(options.directory);
  const std::string listing = realText ? RunListingCommand() : ReadWholeFile(*options.fromFile);
  const std::vector<ParsedBook> books = ParseListing(listing, source);

  // The complete text is checked before anything is written, so a short listing never replaces good books.
  long total = 0;
  for (const ParsedBook& book : books) total += book.verses;
  std::optional<long> expected = options.expectVerses;
  if (realText && !expected) expected = kKingJamesVerseCount;
  if (realText && books.size() != BookCount)
    throw ImportError(source + " gave " + Plural(static_cast<long>(books.size()), "book") + ", expected 66");
  RequireVerseTotal(total, expected, source + " gave");

  const fs::path directory = PrepareDirectory(options.directory);
  if (options.missingOnly) return ImportMissing(books, directory, options.directory);
  const long verified = WriteAndVerify(books, expected, directory, options.directory);
  return Plural(static_cast<long>(books.size()), "book") + ", " + Plural(verified, "verse") + " written to " +
         options.directory;
}

// The record line of an import of `module` that wrote `verses` verses.
std::string SwordRecord(const tools::ModuleText& module, long verses) {
  return module.name + " " + module.version + " " + std::string(kConversionRules) + " " + std::to_string(verses) +
         "\n";
}

// Writes the text's lines with their control characters (and bytes that are no UTF-8) escaped: module texts,
// file names and listing lines come from outside and must not act on the terminal.
void Say(std::ostream& out, std::string_view text) {
  size_t from = 0;
  do {
    const size_t end = std::min(text.find('\n', from), text.size());
    out << VisibleText(text.substr(from, end - from)) << "\n";
    from = end + 1;
  } while (from < text.size());
}

// Everything the importer changed or left out is said on standard error, one line each.
void Tell(const std::string& module, const std::string& line) {
  Say(std::cerr, "import-scripture: " + module + ": " + line);
}

// The book files, the book names and the record of a SWORD import, and the temporary copies of them that a
// stopped run leaves (".BOOK01.scroll-desk-temp-x1Y2z3").
bool IsImportersOwn(std::string_view name) {
  std::vector<std::string> own{std::string(kSwordRecordFile), TranslationNamesFile};
  for (int number = 1; number <= BookCount; ++number) own.push_back(BookFile(number));
  return std::any_of(own.begin(), own.end(),
                     [&](const std::string& file) { return name == file || IsTemporaryCopyOf(name, file); });
}

// Imports the 66 books of a SWORD module: its verses in its own versification, in UTF-8 with every letter kept.
// The books and their record go into a new directory, which then takes the place of the old one whole: a run
// that stops anywhere leaves the old translation as it was. A target that cannot be replaced is refused before the
// module is read.
std::string ImportSword(const Options& options) {
  tools::NewDirectory directory(options.directory, IsImportersOwn);
  const tools::ModuleText module = tools::ReadModule(*options.swordModule);
  tools::VerseText cleaner;
  std::vector<std::string> emptied;
  std::vector<ParsedBook> books;
  long total = 0;
  for (const tools::ModuleBook& source : module.books) {
    ParsedBook& book = books.emplace_back(ParsedBook{source.number, {}, 0});
    for (const tools::ModuleVerse& verse : source.verses) {
      const std::string text = cleaner.Clean(verse.utf8);
      if (text.empty()) {
        emptied.push_back(ShortBookName(source.number) + " " + std::to_string(verse.chapter) + ":" +
                          std::to_string(verse.verse) + ": nothing left after the cleaning, no line written");
        continue;
      }
      AppendVerse(book, verse.chapter, verse.verse, text);
    }
    if (book.verses == 0) throw ImportError(module.name + " has no text for " + ShortBookName(source.number));
    total += book.verses;
  }

  for (const std::string& line : module.leftOut) Tell(module.name, line);
  for (const std::string& line : module.repaired) Tell(module.name, line);
  for (const std::string& line : emptied) Tell(module.name, line);
  for (const std::string& line : cleaner.Report()) Tell(module.name, line);

  const fs::path& written = directory.make();
  const long verified = WriteAndVerify(books, total, written, options.directory);
  tools::ReplaceFile(written / TranslationNamesFile, tools::NamesRecord(module));
  tools::ReplaceFile(written / kSwordRecordFile, SwordRecord(module, verified));
  directory.putInPlace();

  const long leftOut = static_cast<long>(module.leftOut.size() + emptied.size());
  return "66 books, " + Plural(verified, "verse") + " written to " + options.directory + " from " + module.name +
         " (" + module.versification + " versification; " + Plural(leftOut, "item") + " left out, " +
         Plural(cleaner.ReportedCount(), "character") + " left out or replaced, as listed on standard error)";
}

// The verses per book of the module's versification, one line a book: "Genesis 1533".
std::string CountSword(const Options& options) {
  const std::vector<long> counts = tools::VersificationVerseCounts(*options.swordModule);
  std::string lines;
  for (int number = 1; number <= BookCount; ++number)
    lines += ShortBookName(number) + " " + std::to_string(counts[number - 1]) + (number < BookCount ? "\n" : "");
  return lines;
}

// "WEB 426.0": the short name (letters and digits, fit for a directory name) and the version.
std::string DescribeSword(const Options& options) {
  const tools::ModuleText module = tools::DescribeModule(*options.swordModule);
  return module.shortName + " " + module.version;
}

// Verifies the 66 book files already in a directory (used to tell whether a desk needs an import). With a
// SWORD module the directory's record must name that module, its current version and the current rules.
std::string Check(const Options& options) {
  const fs::path directory(options.directory);
  long total = 0;
  for (int number = 1; number <= BookCount; ++number) {
    const fs::path path = directory / BookFile(number);
    if (!fs::is_regular_file(path)) throw ImportError(path.string() + " is missing");
    total += VerifyBookFile(path, number);
  }
  if (options.swordModule) {
    const tools::ModuleText module = tools::DescribeModule(*options.swordModule);
    const fs::path record = directory / kSwordRecordFile;
    const std::string wanted = SwordRecord(module, total);
    const std::string found = fs::is_regular_file(record) ? ReadWholeFile(record) : "";
    if (found != wanted)
      throw ImportError(options.directory + " is not the current import of " + module.name + " " + module.version +
                        (found.empty() ? " (no record of an import)"
                                       : " (its record: " + found.substr(0, found.find('\n')) + ")"));
    return "66 books, " + Plural(total, "verse") + " of " + module.name + " verified in " + options.directory;
  }
  RequireVerseTotal(total, options.expectVerses.value_or(kKingJamesVerseCount), options.directory + " holds");
  return "66 books, " + Plural(total, "verse") + " verified in " + options.directory;
}

constexpr std::string_view kUsage =
    "usage: import-scripture [--from FILE] [--expect-verses N] [--missing-only] DIR\n"
    "       import-scripture --sword MODULE DIR\n"
    "       import-scripture --check [--expect-verses N | --sword MODULE] DIR\n"
    "       import-scripture --sword MODULE --count | --info\n"
    "\n"
    "Writes the King James text as the book files BOOK01..BOOK66 into DIR (created if missing) and verifies\n"
    "them. The text comes from 'bible -l 100000 gen1:1-rev22:21' (Debian packages bible-kjv, bible-kjv-text),\n"
    "or with --from from a file in the same format: chapter headings such as \"Genesis 1\", verse lines\n"
    "\"  1 text\", blank lines. The full text must give 66 books and 31102 verses; --expect-verses sets the\n"
    "verse total required of a --from file. --missing-only writes only the books DIR lacks and keeps the\n"
    "others as they are. --check only verifies the 66 book files already in DIR.\n"
    "\n"
    "--sword MODULE takes the 66 books of an installed SWORD Bible module instead (engWEB2015eb, spaRV1909eb,\n"
    "engKJV2006eb: Debian packages sword-text-*), in the module's own versification, as plain text in UTF-8\n"
    "(NFC); what is left out or replaced is listed on standard error. With --check, DIR must hold the\n"
    "current import of MODULE. --count lists the verses per book of the module's versification, --info\n"
    "prints its short name and version (\"WEB 426.0\").\n"
    "\n"
    "Installed, this tool is scroll-desk-import.\n";

// Returns the options, or nullopt after printing help or a usage error (with `status` set to the exit status).
std::optional<Options> ParseArguments(int argc, char** argv, int& status) {
  auto usageError = [&](const std::string& message) -> std::optional<Options> {
    Say(std::cerr, "import-scripture: " + message);
    std::cerr << kUsage;
    status = 2;
    return std::nullopt;
  };
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      status = 0;
      return std::nullopt;
    } else if (arg == "--check") {
      options.checkOnly = true;
    } else if (arg == "--missing-only") {
      options.missingOnly = true;
    } else if (arg == "--count") {
      options.countOnly = true;
    } else if (arg == "--info") {
      options.infoOnly = true;
    } else if (arg == "--from" || arg == "--expect-verses" || arg == "--sword") {
      if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
      std::string value = argv[++i];
      if (arg == "--from") {
        options.fromFile = value;
      } else if (arg == "--sword") {
        if (value.empty()) return usageError("--sword needs a module name");
        options.swordModule = value;
      } else {
        if (!AllDigits(value) || value.size() > 9) return usageError("--expect-verses needs a number");
        options.expectVerses = std::stol(value);
      }
    } else if (arg.size() > 1 && arg.front() == '-') {
      return usageError("unknown option " + std::string(arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  const bool describing = options.countOnly || options.infoOnly;
  if (describing && (!options.swordModule || options.checkOnly || options.expectVerses ||
                     (options.countOnly && options.infoOnly)))
    return usageError("--count and --info go with --sword MODULE alone");
  if (options.fromFile && options.swordModule) return usageError("--from and --sword do not go together");
  if (options.swordModule && options.expectVerses)
    return usageError("--expect-verses does not go with --sword (the module sets the verses)");
  if (positional.size() != (describing ? 0u : 1u))
    return usageError(describing ? "--count and --info take no directory" : "give one book directory");
  if (options.checkOnly && options.fromFile) return usageError("--check and --from do not go together");
  if (options.missingOnly && (options.checkOnly || options.swordModule || describing))
    return usageError("--missing-only goes with the King James text or --from alone");
  if (!describing) options.directory = positional.front();
  return options;
}

}  // namespace
}  // namespace sd

int main(int argc, char** argv) {
  // A file-size limit makes a write fail with its message, and the run cleans up after itself.
  sd::LetWritesPastTheSizeLimitFail();
  int status = 0;
  std::optional<sd::Options> options = sd::ParseArguments(argc, argv, status);
  if (!options) return status;
  try {
    std::string result;
    if (options->checkOnly) result = sd::Check(*options);
    else if (options->countOnly) result = sd::CountSword(*options);
    else if (options->infoOnly) result = sd::DescribeSword(*options);
    else if (options->swordModule) result = sd::ImportSword(*options);
    else result = sd::Import(*options);
    sd::Say(std::cout, result);
    return 0;
  } catch (const std::exception& error) {
    sd::Say(std::cerr, std::string("import-scripture: ") + error.what());
    return 1;
  }
}
