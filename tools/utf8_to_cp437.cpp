#include "utf8_to_cp437.h"

#include <cstdio>
#include <optional>

#include "console/Cp437.h"
#include "console/Utf8.h"

namespace sd::tools {
namespace {

constexpr char32_t kInvalidBytes = 0xFFFFFFFF;  // the report's key for bytes that are no UTF-8

// Punctuation with a plain ASCII form; these are the translations' ordinary typography and go unreported.
struct PlainForm {
  char32_t codePoint;
  const char* ascii;
};
constexpr PlainForm kPlainForms[] = {
    {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},  {0x201B, "'"},  {0x2032, "'"},  // single quotes, prime
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, {0x2033, "\""}, // double quotes
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},  {0x2212, "-"},  // hyphens, en dash, minus
    {0x2014, "--"}, {0x2015, "--"},                                                 // em dash, bar
    {0x2026, "..."},                                                                // ellipsis
};

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x00A0 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that carry no text of their own: zero-width spaces and joiners, the byte-order mark, soft hyphen.
bool IsInvisible(char32_t c) { return (c >= 0x200B && c <= 0x200F) || c == 0xFEFF || c == 0x00AD; }

std::optional<std::string_view> PlainFormOf(char32_t c) {
  for (const PlainForm& form : kPlainForms)
    if (form.codePoint == c) return form.ascii;
  return std::nullopt;
}

}  // namespace

std::string Utf8ToCp437::Convert(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool pendingSpace = false;
  auto put = [&](std::string_view bytes) {
    if (pendingSpace && !out.empty()) out += ' ';
    pendingSpace = false;
    out += bytes;
  };
  auto replace = [&](char32_t key, std::string what, std::string rule, std::string_view bytes) {
    Replaced& entry = replaced_[key];
    if (entry.count++ == 0) {
      entry.what = std::move(what);
      entry.rule = std::move(rule);
    }
    if (!bytes.empty()) put(bytes);
  };

  while (!utf8.empty()) {
    const Utf8Character decoded = DecodeUtf8(utf8);
    if (decoded.status != Utf8Character::Status::Valid) {
      const size_t length = decoded.length == 0 ? utf8.size() : decoded.length;  // cut off at the end: all of it
      replace(kInvalidBytes, "bytes that are not UTF-8", "written as ?", "?");
      utf8.remove_prefix(length);
      continue;
    }
    const std::string_view character = utf8.substr(0, decoded.length);
    utf8.remove_prefix(decoded.length);
    const char32_t c = decoded.codePoint;

    if (IsSpace(c) || (c < 0x20 || c == 0x7F)) {  // white space, and control characters as white space
      pendingSpace = true;
      continue;
    }
    if (c < 0x7F) {
      put(character);
      continue;
    }
    if (std::optional<std::string_view> plain = PlainFormOf(c)) {
      put(*plain);
      continue;
    }
    if (c == 0x00B6) {  // the paragraph sign that opens a paragraph: a mark, not part of the verse's words
      replace(c, std::string(character), "left out (a paragraph sign)", "");
      continue;
    }
    if (IsInvisible(c)) {
      replace(c, std::string(character), "left out (it shows nothing)", "");
      continue;
    }
    // The code page's own characters, from its upper half only: its lower bytes are control codes in a file.
    // (The no-break space of 0xFF was taken as white space above.)
    if (const std::optional<std::uint8_t> byte = Cp437TextByte(c)) {
      const char code = static_cast<char>(*byte);
      put(std::string_view(&code, 1));
      continue;
    }
    if (const char letter = Cp437BareLetter(c)) {
      const std::string_view bare(&letter, 1);
      replace(c, std::string(character), "written as " + std::string(bare) + " (the code page lacks it)", bare);
      continue;
    }
    replace(c, std::string(character), "written as ?", "?");
  }
  return out;
}

std::vector<std::string> Utf8ToCp437::Report() const {
  std::vector<std::string> lines;
  for (const auto& [codePoint, entry] : replaced_) {
    char code[16];
    if (codePoint == kInvalidBytes)
      std::snprintf(code, sizeof code, "-");
    else
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    lines.push_back(std::string(code) + " " + entry.what + ": " + std::to_string(entry.count) +
                    (entry.count == 1 ? " time, " : " times, ") + entry.rule);
  }
  return lines;
}

long Utf8ToCp437::ReportedCount() const {
  long total = 0;
  for (const auto& [codePoint, entry] : replaced_) total += entry.count;
  return total;
}

}  // namespace sd::tools
