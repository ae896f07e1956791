#include "verse_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstdio>

#include "console/Utf8.h"

namespace sd::tools {
namespace {

constexpr char32_t kInvalidBytes = 0xFFFFFFFF;  // the report's key for bytes that are no UTF-8
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x00A0 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0x2028 || c == 0x2029;
}

// Characters that carry no text of their own: zero-width spaces, the byte-order mark, soft hyphen. The joiners
// (U+200C, U+200D) and the direction marks stay: scripts beyond Latin need them.
bool IsInvisible(char32_t c) { return c == 0x200B || c == 0xFEFF || c == 0x00AD; }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

std::string Nfc(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (nfc->isNormalized(text, status) && U_SUCCESS(status)) return std::string(utf8);
  status = U_ZERO_ERROR;
  const icu::UnicodeString composed = nfc->normalize(text, status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  composed.toUTF8String(out);
  return out;
}

std::string VerseText::Clean(std::string_view utf8) {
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
      replace(kInvalidBytes, "bytes that are not UTF-8", "written as U+FFFD", kReplacement);
      utf8.remove_prefix(length);
      continue;
    }
    const std::string_view character = utf8.substr(0, decoded.length);
    utf8.remove_prefix(decoded.length);
    const char32_t c = decoded.codePoint;

    if (IsSpace(c) || IsControl(c)) {  // white space, and control characters as white space
      pendingSpace = true;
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
    put(character);
  }
  return Nfc(out);
}

std::vector<std::string> VerseText::Report() const {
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

long VerseText::ReportedCount() const {
  long total = 0;
  for (const auto& [codePoint, entry] : replaced_) total += entry.count;
  return total;
}

}  // namespace sd::tools
