// The compare text's verses.
#include "search/CompareText.h"

#include <string.h>

#include <algorithm>
#include <filesystem>

#include "common/BookTable.h"
#include "search/BookFile.h"
#include "search/TranslationRecord.h"
#include "services/Failure.h"
#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr std::string_view Missing = " (not in this translation)";
constexpr std::size_t DirectoryMarkLength = 12;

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

// The book is read as the scan reads a book, a window at a time with the search's case mode applied; a book
// the compare text lacks has no verse there.
void CompareText::load(int book) {
  loadedBook_ = book;
  cursor_ = 0;
  bytes_.clear();
  BookFile file(window_);
  if (!file.open(BookFileName(drive_, book))) return;
  bytes_.reserve(static_cast<std::size_t>(file.size()) + 2);
  for (off_t at = 0;;) {
    bool last = false;
    const std::string_view chunk = file.chunkAt(at, caseMode_, last);
    bytes_.append(chunk);
    if (last || chunk.empty()) return;
    at = file.fileOffset(chunk, chunk.size());
  }
}

std::string CompareText::lineFor(int book, std::string_view reference) {
  if (book != loadedBook_) load(book);
  // The line that begins with the reference: from where the last one was found, then from the start. Found
  // verses come in order, so the compare text's book is looked through about once.
  const std::string wanted = "\n" + std::string(reference) + " ";
  const std::string_view text = bytes_;
  const auto findFrom = [&](std::size_t from, std::size_t before) -> std::size_t {
    if (from == 0 && text.starts_with(wanted.substr(1))) return 0;
    const void* found = from < before ? ::memmem(text.data() + from, before - from, wanted.data(), wanted.size())
                                      : nullptr;
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1
                 : std::string_view::npos;
  };
  std::size_t at = findFrom(cursor_, text.size());
  if (at == std::string_view::npos) at = findFrom(0, cursor_);
  if (at == std::string_view::npos) return mark_ + " " + std::string(reference) + std::string(Missing);
  std::size_t end = at;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  cursor_ = end;
  std::string_view line = text.substr(at, end - at);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return mark_ + " " + std::string(line);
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
    const bool plain = IsAsciiAlphanumeric(c) || c == '-' || c == '_' || c == '.';
    if (plain && mark.size() < DirectoryMarkLength) mark += c;
  }
  return mark.empty() ? "compare" : mark;
}

std::optional<std::string_view> VerseReference(std::string_view verseLine) {
  const std::size_t colon = verseLine.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > 3) return std::nullopt;
  std::size_t end = colon + 1;
  while (end < verseLine.size() && IsAsciiDigit(verseLine[end])) ++end;
  if (end == colon + 1 || (end < verseLine.size() && verseLine[end] != ' ')) return std::nullopt;
  if (!std::all_of(verseLine.begin(), verseLine.begin() + colon, IsAsciiDigit)) return std::nullopt;
  return verseLine.substr(0, end);
}

std::string ResultWindowTitle(const Settings& settings) {
  const std::string data = DriveDisplay(static_cast<char>(settings.dataDriveLetter));
  if (IsDriveText(settings.compareDrive)) return data + " compared with " + DriveDisplay(settings.compareDrive[0]);
  return data.size() > 2 ? data : "";
}

bool DriveHoldsBookFiles(std::string_view drive) {
  const BooksPresent present = BooksPresentOnDrive(DirectoryOf(drive), std::string(drive));
  return std::find(present.begin() + 1, present.end(), true) != present.end();
}

}  // namespace sd
