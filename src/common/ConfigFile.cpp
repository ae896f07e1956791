// Writing and reading "SEARCH.CFG".
//
// Hand-edited files: a value that is not a whole number, or lies outside its range (colours 0-15, pattern
// character 0-255, case mode 1-4, sound 0-2, search display 0-1), takes the default (the scheme-1 colour) and
// the file is rewritten complete. Only the first 64 KB of the file are read, and texts keep at most 255
// characters (the printer port 15), so a huge or binary file is read quickly and never breaks a screen. A text
// holding a comma is written in double quotes so that it reads back whole. The texts are code page 437 in the
// file and UTF-8 in the program, each byte its glyph, so the file reads and writes back byte for byte.
#include "common/ConfigFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "console/Cp437.h"
#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/OwnFiles.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr int ZoneWidth = 14;
constexpr std::size_t MaxConfigBytes = 64 * 1024;
constexpr std::size_t MaxTextLength = 255;
constexpr std::size_t MaxPortLength = 15;

void AppendNumberZone(std::string& line, int value) {
  line += FormatNumber(value) + " ";
  line.append(ZoneWidth - line.size() % ZoneWidth, ' ');
}

void AppendText(std::string& line, const std::string& text) {
  // Quotes keep a comma and leading blanks, which the reader would otherwise take as the text's end or skip.
  const bool leadingBlank = !text.empty() && (text[0] == ' ' || text[0] == '\t');
  const bool needsQuotes = (text.find(',') != std::string::npos || leadingBlank) && text.find('"') == std::string::npos;
  line += needsQuotes ? "\"" + text + "\"" : text;
  line += "\r\n";
}

// Free-format list input over the file's bytes.
class ListReader {
 public:
  explicit ListReader(std::string_view bytes) : bytes_(bytes) {}

  // The next number's characters: spaces and line ends skipped, up to the next space, comma or line end.
  std::string_view numberItem() {
    while (pos_ < bytes_.size() && IsBlankOrLineEnd(bytes_[pos_])) ++pos_;
    if (pos_ >= bytes_.size()) Raise(InputPastEnd);
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && !IsDelimiter(bytes_[pos_])) ++pos_;
    std::string_view item = bytes_.substr(start, pos_ - start);
    skipSeparator();
    return item;
  }

  // The next text: from its first non-space character to the next comma or the line end (inside double
  // quotes when it starts with one). The rest of the line is passed over.
  std::string textItem() {
    while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
    // A line that ends where its text should stand is a file that ends early (every text the program writes
    // holds a character), as much as one that ends there.
    if (pos_ >= bytes_.size() || IsLineEnd(bytes_[pos_])) Raise(InputPastEnd);
    std::string text;
    if (bytes_[pos_] == '"') {
      // The closing quote must stand on the same line: a text never holds a line end.
      const std::size_t lineEnd = LineEnd(pos_ + 1);
      const std::size_t close = bytes_.substr(0, lineEnd).find('"', pos_ + 1);
      const std::size_t end = close == std::string_view::npos ? lineEnd : close;
      text = bytes_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end;
    } else {
      std::size_t end = pos_;
      while (end < bytes_.size() && bytes_[end] != ',' && !IsLineEnd(bytes_[end])) ++end;
      text = bytes_.substr(pos_, end - pos_);
      pos_ = end;
    }
    pos_ = LineEnd(pos_);
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return text;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
  static bool IsBlankOrLineEnd(char c) { return IsBlank(c) || IsLineEnd(c); }
  static bool IsDelimiter(char c) { return IsBlankOrLineEnd(c) || c == ','; }
  std::size_t LineEnd(std::size_t from) const {
    while (from < bytes_.size() && !IsLineEnd(bytes_[from])) ++from;
    return from;
  }
  void skipSeparator() {
    while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == ',') ++pos_;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Reads one number into `field`; a value that is no whole number in [low, high] leaves the default.
bool ReadNumber(ListReader& reader, int& field, int low, int high, int fallback) {
  const std::string_view item = reader.numberItem();
  int value = 0;
  const char* first = item.data();
  const char* last = item.data() + item.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc{} && end == last && first != last && value >= low && value <= high) {
    field = value;
    return true;
  }
  field = fallback;
  return false;
}

bool ReadText(ListReader& reader, std::string& field, std::size_t maxLength, const char* fallback) {
  std::string text = reader.textItem();
  const bool fits = text.size() <= maxLength;
  if (!fits) {
    text.resize(maxLength);
    // Cut short, it reads back without the blanks it may now end in.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  }
  if (text.empty()) {
    field = fallback;
    return false;
  }
  field = Utf8TextFromCp437(text);
  return fits;
}

// One setting of the file, as a save compares and copies it: the colour scheme is one setting (its fields are
// chosen together, and a mix of two schemes can hide the text).
struct StoredSetting {
  bool (*same)(const StoredSettings& one, const StoredSettings& other);
  void (*copy)(const StoredSettings& from, StoredSettings& to);
};

template <auto Member>
constexpr StoredSetting SettingOf() {
  return {[](const StoredSettings& one, const StoredSettings& other) { return one.*Member == other.*Member; },
          [](const StoredSettings& from, StoredSettings& to) { to.*Member = from.*Member; }};
}

constexpr StoredSetting StoredSettingTable[] = {
    SettingOf<&StoredSettings::colours>(),   SettingOf<&StoredSettings::externalCommand>(),
    SettingOf<&StoredSettings::caseMode>(),  SettingOf<&StoredSettings::sound>(),
    SettingOf<&StoredSettings::searchDisplay>(), SettingOf<&StoredSettings::printerPort>(),
};

// The file's bytes (its first 64 KB), or none when there is no regular file of the name that can be opened for
// reading.
std::optional<std::string> ConfigBytes(const std::string& path) {
  // Only a regular file counts, and opening it never waits: anything else (a FIFO, a device, a directory) is a
  // file that cannot be opened, as is one without read permission.
  Descriptor file(OpenRegularFile(path, O_RDONLY));
  if (file.get() < 0) return std::nullopt;
  errno = 0;
  std::optional<std::string> bytes = ReadAll(file.get(), MaxConfigBytes);
  if (!bytes) RaiseErrno(errno);
  return bytes;
}

// The settings the file holds now, or none when it is missing or too short to hold them all: then the save
// writes a complete file of this run's settings.
std::optional<StoredSettings> SettingsInFile(const std::string& path) {
  const std::optional<std::string> bytes = ConfigBytes(path);
  if (!bytes) return std::nullopt;
  StoredSettings inFile;
  try {
    ParseConfig(*bytes, inFile);
  } catch (const Failure& failure) {
    if (failure.number() != InputPastEnd) throw;
    return std::nullopt;
  }
  return inFile;
}

}  // namespace

bool ConfigTextTakes(char32_t c) { return Cp437TextByte(c).has_value(); }

std::string FormatConfig(const StoredSettings& settings) {
  std::string line1;
  for (int i = 0; i < ColourScheme::FieldCount; ++i) AppendNumberZone(line1, settings.colours.field(i));
  AppendText(line1, Cp437TextFromUtf8(settings.externalCommand));
  std::string line2;
  AppendNumberZone(line2, settings.caseMode);
  AppendNumberZone(line2, settings.sound);
  AppendNumberZone(line2, settings.searchDisplay);
  AppendText(line2, Cp437TextFromUtf8(settings.printerPort));
  return line1 + line2;
}

std::string ConfigFilePath() {
  const std::string typed = WorkingDirectory() + "/" + ConfigFileName;
  if (typed.front() != '/') return typed;
  // An absolute path keeps the drive rules out; a file of the name in another case is found and used.
  return ResolveExisting(typed).value_or(typed);
}

// The file is the program's own: whatever else took its name (a FIFO, a link to a device, a file another user
// left) is replaced, and it is never written through another user's link.
void SaveSettings(Settings& settings) {
  const std::string path = ConfigFilePath();
  StoredSettings written = settings;
  if (settings.asReadOrSaved) {
    // The file is read again: what another instance saved since stays, but for the settings this run changed.
    if (const std::optional<StoredSettings> inFile = SettingsInFile(path)) {
      written = *inFile;
      for (const StoredSetting& setting : StoredSettingTable)
        if (!setting.same(settings, *settings.asReadOrSaved)) setting.copy(settings, written);
    }
  }
  ReplaceOwnFile(path, FormatConfig(written), OtherThanAFile::Replaced);
  settings.asReadOrSaved = static_cast<const StoredSettings&>(settings);
}

bool ParseConfig(std::string_view bytes, StoredSettings& settings) {
  const StoredSettings defaults;
  ListReader reader(bytes);
  bool clean = true;
  for (int i = 0; i < ColourScheme::FieldCount; ++i) {
    const int high = i == ColourScheme::FieldCount - 1 ? 255 : 15;
    clean &= ReadNumber(reader, settings.colours.field(i), 0, high, defaults.colours.field(i));
  }
  clean &= ReadText(reader, settings.externalCommand, MaxTextLength, "Custom");
  clean &= ReadNumber(reader, settings.caseMode, 1, 4, defaults.caseMode);
  clean &= ReadNumber(reader, settings.sound, 0, 2, defaults.sound);
  clean &= ReadNumber(reader, settings.searchDisplay, 0, 1, defaults.searchDisplay);
  clean &= ReadText(reader, settings.printerPort, MaxPortLength, "LPT1");
  return clean;
}

bool ReadConfigFile(Settings& settings) {
  const std::optional<std::string> bytes = ConfigBytes(ConfigFilePath());
  if (!bytes) return false;
  const bool clean = ParseConfig(*bytes, settings);
  settings.asReadOrSaved = static_cast<const StoredSettings&>(settings);
  if (!clean) SaveSettings(settings);
  return true;
}

namespace {

struct SearchOption {
  std::string_view name;
  bool SearchMatching::*member;
  std::string_view off, on;
};
constexpr SearchOption SearchOptionTable[] = {
    {"accents", &SearchMatching::accentsIgnored, "keep", "ignore"},
    {"whole-words", &SearchMatching::wholeWords, "off", "on"},
};

}  // namespace

std::string FormatSearchOptions(const SearchMatching& matching) {
  std::string bytes;
  for (const SearchOption& option : SearchOptionTable)
    bytes += std::string(option.name) + " " + std::string(matching.*option.member ? option.on : option.off) + "\r\n";
  return bytes;
}

SearchMatching ParseSearchOptions(std::string_view bytes) {
  SearchMatching matching;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = TrimBlanks(bytes.substr(0, end));
    if (line.ends_with('\r')) line = TrimBlanks(line.substr(0, line.size() - 1));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, space), value = TrimBlanks(line.substr(space + 1));
    for (const SearchOption& option : SearchOptionTable)
      if (name == option.name && (value == option.on || value == option.off)) matching.*option.member = value == option.on;
  }
  return matching;
}

std::string SearchOptionsFilePath() {
  const std::string typed = WorkingDirectory() + "/" + SearchOptionsFileName;
  if (typed.front() != '/') return typed;
  return ResolveExisting(typed).value_or(typed);
}

void ReadSearchOptionsFile(Settings& settings) {
  if (const std::optional<std::string> bytes = ConfigBytes(SearchOptionsFilePath()))
    settings.matching = ParseSearchOptions(*bytes);
}

void SaveSearchOption(Settings& settings, bool SearchMatching::*option, bool value) {
  const std::string path = SearchOptionsFilePath();
  const std::optional<std::string> bytes = ConfigBytes(path);
  SearchMatching written = bytes ? ParseSearchOptions(*bytes) : settings.matching;
  written.*option = value;
  ReplaceOwnFile(path, FormatSearchOptions(written), OtherThanAFile::Replaced);
  settings.matching.*option = value;
}

}  // namespace sd
