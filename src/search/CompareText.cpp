// The compare text's verses.
#include "search/CompareText.h"

#include <algorithm>
#include <filesystem>

#include "common/BookTable.h"
#include "search/BookFile.h"
#include "search/SaveResults.h"
#include "search/TranslationRecord.h"
#include "services/Failure.h"
#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr std::string_view Missing = " (not in this translation)";
constexpr std::size_t DirectoryMarkLength = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "E:" is a drive; anything else a directory of book files.
bool IsDriveText(std::string_view drive) { return drive.size() == 2 && drive[1] == ':'; }

// The directory whose entries are the drive's files.
std::string DirectoryOf(std::string_view drive) {
  if (!IsDriveText(drive)) return std::string(drive);
  const std::optional<std::string> directory = DriveDirectory(drive[0]);
  return directory && !directory->empty() ? *directory : ".";
}

}  // namespace

CompareText::CompareText(std::string drive, std::string mark, int caseMode)
    : drive_(std::move(drive)), mark_(std::move(mark)), caseMode_(caseMode) {}

void CompareText::load(int book) {
  loadedBook_ = book;
  cursor_ = 0;
  try {
    bytes_ = ReadWholeFile(BookFileName(drive_, book));
  } catch (const Failure&) {
    bytes_.clear();  // a book the compare text lacks: every verse of it is missing there
  }
}

std::string CompareText::lineFor(int book, std::string_view reference) {
  if (book != loadedBook_) load(book);
  const std::string wanted = std::string(reference) + " ";
  const std::string_view text = bytes_;
  // The line that begins with the reference: from where the last one was found, then from the start.
  const auto findFrom = [&](std::size_t from, std::size_t before) -> std::size_t {
    for (std::size_t at = text.find(wanted, from); at != std::string_view::npos && at < before;
         at = text.find(wanted, at + 1))
      if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') return at;
    return std::string_view::npos;
  };
  std::size_t at = findFrom(cursor_, text.size());
  if (at == std::string_view::npos) at = findFrom(0, cursor_);
  if (at == std::string_view::npos) return mark_ + " " + std::string(reference) + std::string(Missing);
  const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
  cursor_ = end;
  std::string line(text.substr(at, end - at));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (caseMode_ == CaseUpper) UpperCaseInPlace(line);
  if (caseMode_ == CaseLower) LowerCaseInPlace(line);
  return mark_ + " " + line;
}

std::optional<CompareText> CompareTextFor(const Settings& settings) {
  if (settings.compareDrive.empty()) return std::nullopt;
  return CompareText(settings.compareDrive, CompareMark(settings.compareDrive), settings.caseMode);
}

std::string CompareMark(std::string_view drive) {
  if (const auto names = ReadTranslationNames(drive)) return names->shortName;
  if (IsDriveText(drive)) return std::string(drive);
  // A directory's own name, as far as it is letters, digits and signs that read well in a line.
  std::string mark;
  const std::string name = std::filesystem::path(std::string(drive)).parent_path().filename().string();
  for (const char c : name) {
    const bool plain = IsAsciiLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == '.';
    if (plain && mark.size() < DirectoryMarkLength) mark += c;
  }
  return mark.empty() ? "compare" : mark;
}

std::optional<std::string_view> VerseReference(std::string_view verseLine) {
  const std::size_t colon = verseLine.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 3) return std::nullopt;
  std::size_t end = colon + 1;
  while (end < verseLine.size() && IsDigit(verseLine[end])) ++end;
  if (end == colon + 1 || (end < verseLine.size() && verseLine[end] != ' ')) return std::nullopt;
  if (!std::all_of(verseLine.begin(), verseLine.begin() + colon, IsDigit)) return std::nullopt;
  return verseLine.substr(0, end);
}

std::string ResultWindowTitle(const Settings& settings) {
  const std::string data = DriveDisplay(static_cast<char>(settings.dataDriveLetter));
  if (IsDriveText(settings.compareDrive)) return data + " compared with " + DriveDisplay(settings.compareDrive[0]);
  return data.size() > 2 ? data : "";
}

bool DriveHoldsBookFiles(std::string_view drive) {
  const auto present = BooksPresent(DirectoryOf(drive), std::string(drive));
  return std::find(present.begin() + 1, present.end(), true) != present.end();
}

}  // namespace sd
