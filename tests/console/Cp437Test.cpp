// The code page 437 tables: glyphs, ASCII stand-ins, and typed characters back to bytes.
#include "console/Cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace sd {
namespace {

TEST(Cp437, GlyphsOfTheBytesThatDifferFromAscii) {
  const std::pair<int, char32_t> cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x03, U'♥'}, {0x0F, U'☼'}, {0x10, U'►'}, {0x1A, U'→'}, {0x1F, U'▼'},
      {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'},
      {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'},
      {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, glyph] : cases) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(byte)), glyph) << "byte " << byte;
  }
}

TEST(Cp437, EveryUpperByteHasItsOwnGlyphAndTypingItGivesTheByteBack) {
  std::set<char32_t> glyphs;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(glyphs.insert(glyph).second) << "glyph of " << byte << " used twice";
    EXPECT_EQ(Cp437ByteForTyped(glyph), std::optional<std::uint8_t>(byte));
  }
}

// The screen keeps glyphs; what reads a cell back as code page text takes each glyph to its byte.
TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    EXPECT_EQ(Cp437ByteOfGlyph(Cp437Glyph(static_cast<std::uint8_t>(byte))), std::optional<std::uint8_t>(byte))
        << "byte " << byte;
  }
  EXPECT_EQ(Cp437ByteOfGlyph(Cp437Glyph(0x00)), std::optional<std::uint8_t>(' '));  // NUL shows as a space
  EXPECT_EQ(Cp437ByteOfGlyph(U'\x1b'), std::nullopt);                               // a control is no glyph
  EXPECT_EQ(Cp437ByteOfGlyph(U'中'), std::nullopt);
  EXPECT_EQ(Cp437ByteOfGlyph(U'θ'), std::nullopt);
}

TEST(Cp437, TypedSymbolsOfTheControlRangeGiveNoByte) {
  // A typed heart or house must never act as Ctrl-C or Delete.
  EXPECT_EQ(Cp437ByteForTyped(U'♥'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'⌂'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'€'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'a'), std::optional<std::uint8_t>('a'));
  EXPECT_EQ(Cp437ByteForTyped(U'é'), std::optional<std::uint8_t>(0x82));
}

// Letters the code page lacks are typed as the bare letter an imported text has; the code page's own letters and
// the signs × ÷ are no bare letters.
TEST(Cp437, LettersTheCodePageLacksAreTypedAsTheirBareLetter) {
  const std::pair<char32_t, std::optional<std::uint8_t>> cases[] = {
      {U'Á', 'A'}, {U'Í', 'I'}, {U'Ó', 'O'}, {U'Ú', 'U'}, {U'Î', 'I'}, {U'ã', 'a'}, {U'Õ', 'O'}, {U'ý', 'y'},
      {U'É', 0x90}, {U'Ñ', 0xA5}, {U'á', 0xA0}, {U'ÿ', 0x98}, {U'×', std::nullopt}, {U'÷', 0xF6},
      {U'Ā', std::nullopt},
  };
  for (const auto& [typed, byte] : cases) EXPECT_EQ(Cp437ByteForTyped(typed), byte) << int(typed);
  EXPECT_EQ(Cp437BareLetter(U'é'), '\0');
  EXPECT_EQ(Cp437BareLetter(U'×'), '\0');
}

// An argument in UTF-8 turns into the code page up to its first character without a byte, and back.
TEST(Cp437, Utf8TextTurnsIntoTheCodePageAndBack) {
  const struct {
    std::string utf8;
    std::string bytes;
    std::size_t badAt, badLength;
  } cases[] = {
      {"se\xC3\xB1or", "se\xA4or", std::string_view::npos, 0},
      {"\xC3\x81ngel \xC2\xBFqu\xC3\xA9?", "Angel \xA8qu\x82?", std::string_view::npos, 0},
      {"5 \xE2\x82\xAC more", "5 ", 2, 3},  // the euro sign
      {"ab\x94x", "ab", 2, 1},                // a byte that is no UTF-8
      {"ab\xC3", "ab", 2, 1},                 // cut inside a character
      {"", "", std::string_view::npos, 0},
  };
  for (const auto& c : cases) {
    const CodePageText text = Cp437FromUtf8(c.utf8);
    EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(text.badAt, c.badAt) << c.utf8;
    EXPECT_EQ(text.badLength, c.badLength) << c.utf8;
  }
  EXPECT_EQ(Utf8FromCp437("G\x82nesis \x90xodo \xA5"), "G\xC3\xA9nesis \xC3\x89xodo \xC3\x91");
}

TEST(Cp437, AsciiFallbackIsPrintableAndKeepsAscii) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const char c = Cp437AsciiFallback(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << byte;
    if (byte >= 0x20 && byte <= 0x7E) {
      EXPECT_EQ(c, byte);
    }
  }
  const std::pair<int, char> cases[] = {{0x00, ' '}, {0x82, 'e'}, {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'},
                                        {0xCD, '='}, {0xC9, '+'}, {0xDA, '+'}, {0xB0, '.'}, {0xDB, '#'},
                                        {0xFF, ' '}};
  for (const auto& [byte, c] : cases) EXPECT_EQ(Cp437AsciiFallback(static_cast<std::uint8_t>(byte)), c) << byte;
}

}  // namespace
}  // namespace sd
