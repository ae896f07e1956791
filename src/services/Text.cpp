// The code page's case table and numbers as the program writes them.
#include "services/Text.h"

#include <array>
#include <cstring>

namespace sd {

namespace {

// The small letters of code page 437 with their capitals: first the pairs the code page holds both of, then
// the small letters whose capital it lacks, with the bare capital an import writes for that one.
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
constexpr CasePair BareCapitals[] = {
    {0xA0, 'A'}, {0x83, 'A'}, {0x85, 'A'},               // á â à
    {0x88, 'E'}, {0x89, 'E'}, {0x8A, 'E'},               // ê ë è
    {0xA1, 'I'}, {0x8B, 'I'}, {0x8C, 'I'}, {0x8D, 'I'},  // í ï î ì
    {0xA2, 'O'}, {0x93, 'O'}, {0x95, 'O'},               // ó ô ò
    {0xA3, 'U'}, {0x96, 'U'}, {0x97, 'U'},               // ú û ù
};

using CaseTable = std::array<std::uint8_t, 256>;

constexpr CaseTable MakeTable(bool upper) {
  CaseTable table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) {
    if (upper) table[c] = static_cast<std::uint8_t>(c - 32);
    else table[c - 32] = static_cast<std::uint8_t>(c);
  }
  for (const CasePair& pair : CodePagePairs) {
    if (upper) table[pair.small] = pair.capital;
    else table[pair.capital] = pair.small;
  }
  if (upper)
    for (const CasePair& pair : BareCapitals) table[pair.small] = pair.capital;
  return table;
}

constexpr CaseTable UpperTable = MakeTable(true);
constexpr CaseTable LowerTable = MakeTable(false);

// Changes the case of the text through the table. The searches turn whole chunks of book files, most of them
// plain ASCII: eight bytes without a byte beyond ASCII are turned at once (a byte is a letter of the range
// first..last when it lies within it; the sums cannot carry from one byte into the next, since every byte is
// at most 0x7F before adding), any other eight through the table.
void ChangeCase(char* text, std::size_t length, const CaseTable& table, unsigned char first, unsigned char last,
                bool down) {
  constexpr std::uint64_t Ones = 0x0101010101010101ULL;
  constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, 8);
    if (word & HighBits) {
      for (std::size_t j = i; j < i + 8; ++j) text[j] = static_cast<char>(table[static_cast<unsigned char>(text[j])]);
      continue;
    }
    const std::uint64_t atLeastFirst = word + (0x80 - first) * Ones;
    const std::uint64_t beyondLast = word + (0x80 - last - 1) * Ones;
    const std::uint64_t letters = atLeastFirst & ~beyondLast & HighBits;
    word = down ? word - (letters >> 2) : word + (letters >> 2);
    std::memcpy(text + i, &word, 8);
  }
  for (; i < length; ++i) text[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
}

}  // namespace

std::uint8_t CodePageUpper(std::uint8_t c) { return UpperTable[c]; }
std::uint8_t CodePageLower(std::uint8_t c) { return LowerTable[c]; }

void UpperCaseInPlace(char* text, std::size_t length) { ChangeCase(text, length, UpperTable, 'a', 'z', true); }
void LowerCaseInPlace(char* text, std::size_t length) { ChangeCase(text, length, LowerTable, 'A', 'Z', false); }

std::string FormatNumber(long number) {
  // The magnitude as unsigned, so the most negative number has digits too.
  const unsigned long bits = static_cast<unsigned long>(number);
  const unsigned long magnitude = number < 0 ? 0UL - bits : bits;
  return (number < 0 ? "-" : " ") + std::to_string(magnitude);
}

}  // namespace sd
