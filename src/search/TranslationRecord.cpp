// Writing and reading the record of an imported translation.
#include "search/TranslationRecord.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/BookTable.h"
#include "search/SaveResults.h"
#include "services/Failure.h"
#include "services/FileServices.h"

namespace sd {

namespace {

// A record is a few hundred bytes; anything much larger is no record of ours.
constexpr std::uintmax_t RecordLimit = 64 * 1024;

bool LettersAndDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Bytes from 0x80 up pass, as accented letters of a code page need. Without the cast a signed char
// would make them negative, and so below 0x20.
bool Printable(std::string_view text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

// Nothing is checked here. With no book names the record is just two lines, which
// ParseTranslationNames still accepts.
std::string FormatTranslationNames(const TranslationNames& names) {
  std::string bytes = names.shortName + "\r\n" + names.language + "\r\n";
  for (const std::string& name : names.bookNames) bytes += name + "\r\n";
  return bytes;
}

std::optional<TranslationNames> ParseTranslationNames(std::string_view bytes) {
  const std::vector<std::string> lines = SplitTextLines(bytes);
  // The emptiness test must come first, since lines[0] does not exist for an empty file.
  if (lines.empty() || !LettersAndDigits(lines[0])) return std::nullopt;
  TranslationNames names;
  names.shortName = lines[0];
  if (lines.size() > 1) names.language = lines[1];
  // The count must match exactly: with 66 books that is 68 lines. At 67 or 69, or with one bad
  // name, the short name and language are still returned but bookNames stays empty.
  if (lines.size() == 2 + static_cast<std::size_t>(BookCount) && std::all_of(lines.begin() + 2, lines.end(), Printable))
    names.bookNames.assign(lines.begin() + 2, lines.end());
  return names;
}

std::optional<TranslationNames> ReadTranslationNames(std::string_view drive) {
  // The two parts are joined without a separator, so a directory must bring its own final slash.
  const std::string name = std::string(drive) + TranslationNamesFile;
  const std::optional<std::string> path = ResolveExisting(name);
  if (!path) return std::nullopt;
  std::error_code error;
  // The size is tested before reading, so an oversized file is never loaded.
  if (!std::filesystem::is_regular_file(*path, error) || std::filesystem::file_size(*path, error) > RecordLimit ||
      error)
    return std::nullopt;
  try {
    return ParseTranslationNames(ReadWholeFile(name));
  } catch (const Failure&) {
    return std::nullopt;
  }
}

std::string DriveDisplay(char letter) {
  std::string shown = std::string(1, letter) + ">";
  if (!DriveDirectory(letter)) return shown;
  // A short name of ten characters is cut to eight, giving ten with the letter and ">".
  if (const auto names = ReadTranslationNames(std::string(1, letter) + ":"))
    shown += names->shortName.substr(0, ShortNameWidth);
  return shown;
}

}  // namespace sd
