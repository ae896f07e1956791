// The one case table: simple case mapping and folding in every script with case, the accents left out on
// request, and the fast in-place fold of whole chunks agreeing with the character-by-character one.
#include "common/CaseTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sd {
namespace {

constexpr TextFolding Upper{LetterCase::Upper}, Lower{LetterCase::Lower}, Bare{LetterCase::AsTyped, true},
    UpperBare{LetterCase::Upper, true}, LowerBare{LetterCase::Lower, true};

TEST(CaseTable, FoldsEveryScriptWithCaseAndNothingButCase) {
  const struct {
    const char* text;
    TextFolding folding;
    const char* folded;
  } cases[] = {
      // Latin with every accent: Á is not A.
      {"ángel Jesús corazón señor ¿quién?", Upper, "ÁNGEL JESÚS CORAZÓN SEÑOR ¿QUIÉN?"},
      {"ÁNGEL JESÚS CORAZÓN SEÑOR JEHOVÁ", Lower, "ángel jesús corazón señor jehová"},
      {"ÀÂÄÃÅÆÇÈÊËÌÎÏÐÑÒÔÖØŒÙÛÜÝÞŸ", Lower, "àâäãåæçèêëìîïðñòôöøœùûüýþÿ"},
      {"evangelio", Upper, "EVANGELIO"},
      // Greek: the final sigma is one letter with σ when the case is folded; the tonos is kept, as every
      // accent is (ΘΕΟΣ, written without it, is θεός only with the accents left out).
      {"θεός Θεός ΘΕΟΣ", Upper, "ΘΕΌΣ ΘΕΌΣ ΘΕΟΣ"},
      {"θεός Θεός ΘΕΟΣ", UpperBare, "ΘΕΟΣ ΘΕΟΣ ΘΕΟΣ"},
      {"θεός Θεός ΘΕΟΣ", Lower, "θεόσ θεόσ θεοσ"},
      {"ς σ Σ", Lower, "σ σ σ"},
      // Cyrillic, Armenian, Georgian capitals (Mtavruli), Cherokee (whose folding is to capitals).
      {"Бог есть любовь", Upper, "БОГ ЕСТЬ ЛЮБОВЬ"},
      {"БОГ ЕСТЬ ЛЮБОВЬ", Lower, "бог есть любовь"},
      {"Աստված", Lower, "աստված"},
      {"աստված", Upper, "ԱՍՏՎԱԾ"},
      {"ᏣᎳᎩ", Lower, "ꮳꮃꭹ"},
      // No case: Chinese, Hebrew, digits and signs stay as they are.
      {"神愛世人 אֱלֹהִים 3:16 — “ ”", Upper, "神愛世人 אֱלֹהִים 3:16 — “ ”"},
      {"神愛世人 אֱלֹהִים 3:16 — “ ”", Lower, "神愛世人 אֱלֹהִים 3:16 — “ ”"},
      // Letters whose other case is longer or shorter in UTF-8.
      {"İ K Ⱥ ẞ", Lower, "i k ⱥ ß"},
      {"ı ſ ⱥ", Upper, "I S Ⱥ"},
      // Accents left out, in any case mode; Hebrew without its points, Greek without its tonos.
      {"Jesús corazón ÁNGEL ñ ü ç", Bare, "Jesus corazon ANGEL n u c"},
      {"Jesús corazón ÁNGEL", UpperBare, "JESUS CORAZON ANGEL"},
      {"Jesús corazón ÁNGEL", LowerBare, "jesus corazon angel"},
      {"θεός Θεός ἀγάπη", LowerBare, "θεοσ θεοσ αγαπη"},
      {"אֱלֹהִים", Bare, "אלהים"},
      {"e\xCC\x81 a\xCC\x88", Bare, "e a"},  // marks that stand on their own
      {"한국어 神", Bare, "한국어 神"},      // Hangul syllables stay whole
      // Bytes that are no UTF-8 are kept as they are.
      {"a\xA4" "b\xC3", Upper, "A\xA4" "B\xC3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Folded(c.text, c.folding), c.folded) << c.text;
    std::string inPlace = c.text;
    const std::size_t stopped = FoldInPlace(inPlace.data(), inPlace.size(), c.folding);
    // In place the text is folded up to the first character whose length changes, and not beyond it.
    const std::string folded = Folded(c.text, c.folding);
    if (stopped == std::string::npos) {
      EXPECT_EQ(inPlace, folded) << c.text;
    } else {
      // The rest folded into a copy, as a book's window is, gives the text folded.
      EXPECT_EQ(inPlace.substr(0, stopped), Folded(std::string(c.text).substr(0, stopped), c.folding)) << c.text;
      EXPECT_EQ(inPlace.substr(0, stopped) + Folded(inPlace.substr(stopped), c.folding), folded) << c.text;
    }
  }
}

// Whole chunks are folded eight ASCII bytes at a time: every byte at every position of texts long and short,
// ASCII amid other letters, comes out as the character-by-character fold has it.
TEST(CaseTable, TheFastFoldOfWholeChunksIsTheFoldOfEachCharacter) {
  const std::vector<std::string> pieces = {"a", "Z", "m", "@", "[", "`", "{", " ", "\r\n", "é", "Ñ", "σ", "ς",
                                           "Ж", "神", "ß", "\xA4", "Ω", "—", "0"};
  std::mt19937 random(26);
  for (const TextFolding folding : {Upper, Lower, TextFolding{}}) {
    for (int round = 0; round < 400; ++round) {
      std::string text;
      const int length = static_cast<int>(random() % 40);
      for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
      std::string inPlace = text;
      ASSERT_EQ(FoldInPlace(inPlace.data(), inPlace.size(), folding), std::string::npos) << text;
      ASSERT_EQ(inPlace, Folded(text, folding)) << text;
    }
  }
  // Every ASCII byte in every position of eight.
  for (int c = 0; c < 128; ++c) {
    for (std::size_t at = 0; at < 9; ++at) {
      std::string text(9, '.'), upper;
      text[at] = static_cast<char>(c);
      upper = text;
      FoldInPlace(upper.data(), upper.size(), Upper);
      const char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c);
      ASSERT_EQ(upper[at], expected) << c << " at " << at;
      std::string lower = text;
      FoldInPlace(lower.data(), lower.size(), Lower);
      ASSERT_EQ(lower[at], c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c)) << c;
    }
  }
}

// Long texts are folded 32 bytes at a time, the Latin-1 letters by a table of their second bytes: every
// Latin-1 character, before and across the boundaries of blocks and of the groups of ASCII blocks, other
// leads, broken UTF-8 and letters whose other case is longer come out as the character-by-character fold has
// them, and nothing beyond ASCII is folded from the first letter of another length on.
TEST(CaseTable, TheFoldByBlocksIsTheFoldOfEachCharacter) {
  std::vector<std::string> pieces = {"a", "Q", " ", ":", "\r\n", "µ", "¿", "¡", "ª", "σ", "Ж", "—", "神",
                                     "\xC3", "\xC3" "a", "\xA9", "\xC2"};
  for (unsigned trail = 0x80; trail < 0xC0; ++trail) pieces.push_back(std::string("\xC3") + static_cast<char>(trail));
  const std::vector<std::string> otherLength = {"ı", "İ", "ſ", "K"};
  std::mt19937 random(2026);
  for (const TextFolding folding : {Upper, Lower}) {
    for (int round = 0; round < 3000; ++round) {
      // A run of ASCII of any length first, so the other characters fall at every place of a block.
      std::string text(random() % 600, 'e');
      const int count = static_cast<int>(random() % 300);
      for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
      if (round % 4 == 0) text.insert(random() % (text.size() + 1), otherLength[random() % otherLength.size()]);
      std::string inPlace = text;
      const std::size_t stopped = FoldInPlace(inPlace.data(), inPlace.size(), folding);
      if (stopped == std::string::npos) {
        ASSERT_EQ(inPlace, Folded(text, folding)) << round;
        continue;
      }
      ASSERT_EQ(inPlace.substr(0, stopped), Folded(text.substr(0, stopped), folding)) << round;
      for (std::size_t i = stopped; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
          ASSERT_EQ(inPlace[i], text[i]) << round << " at " << i;
        }
      }
    }
  }
}

// Where the fold changes a text's length, each folded byte leads back to the character it comes from.
TEST(CaseTable, AFoldIntoACopyKnowsWhereEachByteCameFrom) {
  std::string folded;
  std::vector<std::uint32_t> origins;
  FoldInto("aé\xCC\x81K", Bare, folded, &origins);
  EXPECT_EQ(folded, "aeK");
  EXPECT_EQ(origins, (std::vector<std::uint32_t>{0, 1, 5}));
  folded.clear();
  origins.clear();
  FoldInto("\xE2\x84\xAAx", Lower, folded, &origins);  // the Kelvin sign, three bytes, is k
  EXPECT_EQ(folded, "kx");
  EXPECT_EQ(origins, (std::vector<std::uint32_t>{0, 3}));
}

TEST(CaseTable, LowerCaseAsTypedWritesTheFinalSigmaAndRaisingFindsTheFirstLetter) {
  EXPECT_EQ(LowerCased("ΘΕΟΣ"), "θεος");
  EXPECT_EQ(LowerCased("Ο ΘΕΟΣ ΕΙΝΑΙ"), "ο θεος ειναι");
  EXPECT_EQ(LowerCased("ΣΟΦΙΑ"), "σοφια");  // a sigma that begins a word is σ
  EXPECT_EQ(LowerCased("JESÚS ÁNGEL"), "jesús ángel");
  EXPECT_EQ(LowerCased("ς"), "ς");
  EXPECT_EQ(FirstLetterRaised("¿quién"), "¿Quién");
  EXPECT_EQ(FirstLetterRaised(" θεος"), " Θεος");
}

TEST(CaseTable, TextIsNormalisedToComposedCharacters) {
  EXPECT_EQ(NormalisedNfc("Jesu\xCC\x81s"), "Jesús");
  EXPECT_EQ(NormalisedNfc("love"), "love");
  EXPECT_EQ(NormalisedNfc("a\xFF"), "a\xFF");  // not UTF-8: left as it is
}

TEST(CaseTable, WordCharactersAreLettersDigitsAndMarks) {
  for (const char32_t c : {U'a', U'Z', U'7', U'é', U'σ', U'Ж', U'神', U'\u0301', U'٣'})
    EXPECT_TRUE(IsWordCharacter(c)) << static_cast<int>(c);
  for (const char32_t c : {U' ', U'.', U',', U'\r', U'\n', U'¿', U'—', U'“', U'\'', U':', U'\u3002'})
    EXPECT_FALSE(IsWordCharacter(c)) << static_cast<int>(c);
}

}  // namespace
}  // namespace sd
