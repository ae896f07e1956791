// The small letters of code page names and numbers as the program writes them.
#include "services/Text.h"

#include <array>

namespace sd {

namespace {

// The capitals of code page 437 with their small letters.
struct CasePair {
  std::uint8_t small, capital;
};
constexpr CasePair CodePagePairs[] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
    {0xE5, 0xE4},  // σ Σ
    {0xED, 0xE8},  // φ Φ
};

constexpr std::array<std::uint8_t, 256> LowerTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<std::uint8_t>(c + 32);
  for (const CasePair& pair : CodePagePairs) table[pair.capital] = pair.small;
  return table;
}();

}  // namespace

std::uint8_t CodePageLower(std::uint8_t c) { return LowerTable[c]; }

std::string FormatNumber(long number) {
  // The magnitude as unsigned, so the most negative number has digits too.
  const unsigned long bits = static_cast<unsigned long>(number);
  const unsigned long magnitude = number < 0 ? 0UL - bits : bits;
  return (number < 0 ? "-" : " ") + std::to_string(magnitude);
}

}  // namespace sd
