// Writing and reading the record of an imported translation.
#include "search/TranslationRecord.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/BookTable.h"
#include "console/Cp437.h"
#include "console/Utf8.h"
#include "search/SaveResults.h"
#include "services/Failure.h"
#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {

namespace {

// A record is a few hundred bytes; anything much larger is no record of ours.
constexpr std::uintmax_t RecordLimit = 64 * 1024;

bool LettersAndDigits(std::string_view text) {
  // The empty test is needed because all_of is true for an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiAlphanumeric);
}

// Bytes from 0x80 up pass, so names in UTF-8 or the code page are both accepted. The cast matters:
// where char is signed, those bytes would be negative and fall below 0x20.
bool Printable(std::string_view text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Decodes one character at a time and stops at the first that is not valid; empty text counts as
// UTF-8.
bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Character decoded = DecodeUtf8(text);
    if (decoded.status != Utf8Character::Status::Valid) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

bool TwoDigits(std::string_view text) { return text.size() == 2 && IsAsciiDigit(text[0]) && IsAsciiDigit(text[1]); }

}  // namespace

std::string FormatTranslationNames(const TranslationNames& names) {
  std::string bytes = names.shortName + "\r\n" + names.language + "\r\n";
  for (const std::string& name : names.bookNames) bytes += name + "\r\n";
  // The parser finds abbreviations by position, after the full block of names. With fewer names
  // written, it would take abbreviation lines for book names, so they are left out then.
  if (names.bookNames.size() == static_cast<std::size_t>(BookCount))
    for (const BookAbbreviation& abbreviation : names.abbreviations)
      bytes += BookNumberText(abbreviation.book) + " " + abbreviation.text + "\r\n";
  return bytes;
}

// Only an unusable first line gives no record at all. When the block of book names is short or has
// an unprintable name, the result still carries the short name and language, with no books or
// abbreviations.
std::optional<TranslationNames> ParseTranslationNames(std::string_view bytes) {
  const std::vector<std::string> lines = SplitTextLines(bytes);
  if (lines.empty() || !LettersAndDigits(lines[0])) return std::nullopt;
  TranslationNames names;
  names.shortName = lines[0];
  if (lines.size() > 1) names.language = lines[1];
  // Both bounds are clamped to the number of lines, so a record of one line gives an empty range
  // instead of an iterator past the end.
  const auto firstName = lines.begin() + std::min<std::size_t>(2, lines.size());
  const auto pastNames = lines.begin() + std::min<std::size_t>(2 + BookCount, lines.size());
  if (pastNames - firstName != BookCount || !std::all_of(firstName, pastNames, Printable)) return names;
  // An import before the book files held UTF-8 wrote its names in the code page.
  const bool codePage = std::any_of(firstName, pastNames, [](const std::string& name) { return !IsUtf8(name); });
  // One flag decides for the whole list: a single name that is not UTF-8 has every name converted,
  // including those whose bytes would also pass as UTF-8.
  for (auto name = firstName; name != pastNames; ++name) names.bookNames.push_back(codePage ? Utf8FromCp437(*name) : *name);
  for (auto line = pastNames; line != lines.end(); ++line) {
    // "01 GN": the book's two digits, a space, the abbreviation.
    const std::string& text = *line;
    // The length test comes first because the later ones index into the line. A line that does not
    // fit is skipped and the rest are still read.
    if (text.size() < 4 || !TwoDigits(text.substr(0, 2)) || text[2] != ' ' || !Printable(text.substr(3)) ||
        !IsUtf8(text))
      continue;
    // "43 JN" gives 4 * 10 + 3 = 43; "00" has two digits too but falls out at the range test.
    const int book = (text[0] - '0') * 10 + (text[1] - '0');
    if (book < 1 || book > BookCount) continue;
    names.abbreviations.push_back({book, text.substr(3)});
  }
  return names;
}

// A missing, oversized or unreadable record gives the same empty result, so callers need not
// handle a Failure from the read.
std::optional<TranslationNames> ReadTranslationNames(std::string_view drive) {
  const std::string name = std::string(drive) + TranslationNamesFile;
  const std::optional<std::string> path = ResolveExisting(name);
  if (!path) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(*path, error) || std::filesystem::file_size(*path, error) > RecordLimit ||
      error)
    return std::nullopt;
  // The file can still vanish or become unreadable after the checks above.
  try {
    return ParseTranslationNames(ReadWholeFile(name));
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// Returns the module name only when the record's first line is well formed and its rules field
// differs from the current one; every other case gives nothing.
std::optional<std::string> OutdatedImportModule(const std::string& directory) {
  const std::string path = (std::filesystem::path(directory) / TranslationImportFile).string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > RecordLimit || error)
    return std::nullopt;
  std::string record;
  try {
    record = ReadWholeFile(path);
  } catch (const Failure&) {
    return std::nullopt;
  }
  const std::string line = record.substr(0, record.find('\n'));
  const std::size_t moduleEnd = line.find(' ');
  // A missing space carries npos through to rulesEnd, so one test covers all three. In "ABC 1.9 r2
  // x" the spaces are at 3, 7 and 10, and the rules field is the 2 characters from 8, "r2". The
  // third space is required even if nothing follows it.
  const std::size_t versionEnd = moduleEnd == std::string::npos ? moduleEnd : line.find(' ', moduleEnd + 1);
  const std::size_t rulesEnd = versionEnd == std::string::npos ? versionEnd : line.find(' ', versionEnd + 1);
  if (rulesEnd == std::string::npos) return std::nullopt;
  const std::string module = line.substr(0, moduleEnd);
  // A hyphen is accepted inside the name but not at its start.
  const bool plainName = !module.empty() && module.front() != '-' && std::all_of(module.begin(), module.end(), [](char c) {
    return IsAsciiAlphanumeric(c) || c == '_' || c == '.' || c == '-';
  });
  if (!plainName || line.substr(versionEnd + 1, rulesEnd - versionEnd - 1) == CurrentImportRules) return std::nullopt;
  return module;
}

// Without a directory or a readable record, the letter and ">" stand alone.
std::string DriveDisplay(char letter) {
  std::string shown = std::string(1, letter) + ">";
  if (!DriveDirectory(letter)) return shown;
  if (const auto names = ReadTranslationNames(std::string(1, letter) + ":"))
    shown += names->shortName.substr(0, ShortNameWidth);
  return shown;
}

}  // namespace sd
