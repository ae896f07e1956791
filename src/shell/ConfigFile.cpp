// Writing and reading "SEARCH.CFG".
//
// Hand-edited files: a value that is not a whole number, or lies outside its range (colours 0-15, pattern
// character 0-255, case mode 1-4, sound 0-2, search display 0-1), takes the default (the scheme-1 colour) and
// the file is rewritten complete. Only the first 64 KB of the file are read, and texts keep at most 255
// characters (the printer port 15), so a huge or binary file is read quickly and never breaks a screen. A text
// holding a comma is written in double quotes so that it reads back whole.
#include "shell/ConfigFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "services/Failure.h"
#include "services/FileServices.h"

namespace sd {

namespace {

constexpr int ZoneWidth = 14;
constexpr std::size_t MaxConfigBytes = 64 * 1024;
constexpr std::size_t MaxTextLength = 255;
constexpr std::size_t MaxPortLength = 15;

void AppendNumberZone(std::string& line, int value) {
  line += (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
  line.append(ZoneWidth - line.size() % ZoneWidth, ' ');
}

void AppendText(std::string& line, const std::string& text) {
  const bool needsQuotes = text.find(',') != std::string::npos && text.find('"') == std::string::npos;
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
    if (pos_ >= bytes_.size()) Raise(InputPastEnd);
    std::string text;
    if (bytes_[pos_] == '"') {
      const std::size_t close = bytes_.find('"', pos_ + 1);
      const std::size_t end = close == std::string_view::npos ? LineEnd(pos_ + 1) : close;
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
  if (text.empty()) {
    field = fallback;
    return false;
  }
  const bool fits = text.size() <= maxLength;
  if (!fits) text.resize(maxLength);
  field = text;
  return fits;
}

}  // namespace

std::string FormatConfig(const Settings& settings) {
  std::string line1;
  for (int i = 0; i < ColourScheme::FieldCount; ++i) AppendNumberZone(line1, settings.colours.field(i));
  AppendText(line1, settings.externalCommand);
  std::string line2;
  AppendNumberZone(line2, settings.caseMode);
  AppendNumberZone(line2, settings.sound);
  AppendNumberZone(line2, settings.searchDisplay);
  AppendText(line2, settings.printerPort);
  return line1 + line2;
}

void SaveSettings(const Settings& settings) {
  if (::access(ConfigFileName, F_OK) == 0 && ::access(ConfigFileName, W_OK) != 0) RaiseErrno(errno);
  const std::string temporary = std::string(ConfigFileName) + ".new";
  const std::string bytes = FormatConfig(settings);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) RaiseErrno(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) {
    const int error = written ? errno : writeError;
    std::remove(temporary.c_str());
    RaiseErrno(error ? error : ENOSPC);
  }
  if (std::rename(temporary.c_str(), ConfigFileName) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    RaiseErrno(error);
  }
}

bool ParseConfig(std::string_view bytes, Settings& settings) {
  const Settings defaults;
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

void ReadConfigFile(Settings& settings) {
  const auto path = ResolveExisting(ConfigFileName);
  std::ifstream file(path ? *path : std::string(ConfigFileName), std::ios::binary);
  if (!file) Raise(FileNotFound);
  std::string bytes(MaxConfigBytes, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  file.close();
  if (!ParseConfig(bytes, settings)) SaveSettings(settings);
}

}  // namespace sd
