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

TEST(Cp437, TypedSymbolsOfTheControlRangeGiveNoByte) {
  // A typed heart or house must never act as Ctrl-C or Delete.
  EXPECT_EQ(Cp437ByteForTyped(U'♥'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'⌂'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'€'), std::nullopt);
  EXPECT_EQ(Cp437ByteForTyped(U'a'), std::optional<std::uint8_t>('a'));
  EXPECT_EQ(Cp437ByteForTyped(U'é'), std::optional<std::uint8_t>(0x82));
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
