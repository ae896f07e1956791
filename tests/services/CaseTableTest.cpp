// The code page's case table, which every case change of the searches goes through: the pairs the code page
// holds, the small letters whose capital it lacks, and the bytes without a case.
#include "services/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace sd {
namespace {

TEST(CaseTable, LettersOfTheCodePageChangeTheirCaseAsAnImportedTextWritesThem) {
  const struct {
    unsigned char small, capital;
    bool pair;  // false: the capital is the bare letter, whose small form is the bare one
  } cases[] = {
      {'a', 'A', true},   {'z', 'Z', true},   {0x82, 0x90, true},  // é É
      {0xA4, 0xA5, true}, {0x81, 0x9A, true}, {0x87, 0x80, true},  // ñ Ñ, ü Ü, ç Ç
      {0x84, 0x8E, true}, {0x86, 0x8F, true}, {0x91, 0x92, true},  // ä Ä, å Å, æ Æ
      {0x94, 0x99, true}, {0xE5, 0xE4, true}, {0xED, 0xE8, true},  // ö Ö, σ Σ, φ Φ
      {0xA0, 'A', false}, {0xA1, 'I', false}, {0xA2, 'O', false},  // á í ó
      {0xA3, 'U', false}, {0x85, 'A', false}, {0x8A, 'E', false},  // ú à è
      {0x8C, 'I', false}, {0x93, 'O', false}, {0x96, 'U', false},  // î ô û
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.small));
    EXPECT_EQ(CodePageUpper(c.small), c.capital);
    EXPECT_EQ(CodePageLower(c.small), c.small);
    EXPECT_EQ(CodePageUpper(c.capital), c.capital);
    EXPECT_EQ(CodePageLower(c.capital), c.pair ? c.small : c.capital + 32);
  }
  // Digits, signs, the shades and lines, ß, ÿ (its capital is in no code page the import writes) and the
  // Greek capitals without a small letter in the code page.
  const int withoutCase[] = {'0', '~', '{', '@', '[', ' ', '\r', 0x98, 0xA8, 0xAD, 0xB0, 0xC4, 0xDB, 0xE1, 0xE2, 0xEA, 0xFF};
  for (const int none : withoutCase) {
    EXPECT_EQ(CodePageUpper(none), none) << int(none);
    EXPECT_EQ(CodePageLower(none), none) << int(none);
  }
}

// Texts are turned eight bytes at a time where they are plain ASCII: every byte at every position of texts
// long and short, amid ASCII and amid other bytes, comes out as the one-byte rule says.
TEST(CaseTable, TextsTurnByteForByteAsTheTableSays) {
  for (std::size_t length : {1u, 7u, 8u, 9u, 300u}) {
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>((i * 37 + length) % 256);
    for (int round = 0; round < 256; ++round) {
      for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(round % 2 ? (static_cast<unsigned char>(text[i]) + 1) % 128 : text[i] + 1);
      std::string upper = text, lower = text;
      UpperCaseInPlace(upper);
      LowerCaseInPlace(lower);
      for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        ASSERT_EQ(static_cast<unsigned char>(upper[i]), CodePageUpper(c)) << int(c) << " at " << i;
        ASSERT_EQ(static_cast<unsigned char>(lower[i]), CodePageLower(c)) << int(c) << " at " << i;
      }
    }
  }
  std::string spanish = "se\xA4or Jes\xA3s \xA0ngel coraz\xA2n";
  UpperCaseInPlace(spanish);
  EXPECT_EQ(spanish, "SE\xA5OR JESUS ANGEL CORAZON");
  LowerCaseInPlace(spanish);
  EXPECT_EQ(spanish, "se\xA4or jesus angel corazon");
}

}  // namespace
}  // namespace sd
