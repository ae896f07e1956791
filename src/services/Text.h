// Small text helpers shared by the services and the screens: names cut at their first NUL, the ASCII letter
// rules for names (never the locale's, so a byte of a file name beyond ASCII is never taken for a letter), the
// small letters of code page names, and numbers as the program writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sd {

// The text up to its first NUL: names from fixed-size fields end there.
inline std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlphanumeric(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The small letter of a code page 437 byte, for book names still held in the code page: a-z pair with A-Z,
// and the accented capitals the code page holds with their small letters (É é, Ñ ñ, Ü ü, Ç ç, Ä ä, Å å, Æ æ,
// Ö ö, Σ σ, Φ φ). Every other byte has no case. Text is UTF-8 and changes case through common/CaseTable.h.
std::uint8_t CodePageLower(std::uint8_t c);

// The text without the blanks (spaces and tabs) before and after it.
inline std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Long lines (verse lines on the result display, lines of a file read into the editor) break behind the last
// space at or after position LowestBreakPosition (1-based); a line without one is cut after CutPosition
// characters.
constexpr int LowestBreakPosition = 40, CutPosition = 39;

// A number as the screen and the settings file write it, without the space the screen puts behind it: a space
// (or "-" for a negative number), then the digits. " 42", "-7", " 0".
std::string FormatNumber(long number);

}  // namespace sd
