// UTF-8 text as the screen shows it: NFC, the columns of each character, and what stands for what cannot be
// shown.
#include "console/DisplayText.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <random>
#include <string>
#include <vector>

#include "console/Utf8.h"

namespace sd {
namespace {

// A display character written as its character and marks in UTF-8, and its columns.
struct Shown {
  // The base character followed by its marks in the order the cell holds them, so a wrong mark
  // order fails the comparison just as a wrong letter does.
  std::string text;
  int columns;
  // Needed for EXPECT_EQ on whole vectors of Shown, which compares both the text and the columns
  // of the elements.
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this operator through the namespace and prints a failed case readably, a wide
// character for example as "神" x2, instead of as raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << '"' << shown.text << "\" x" << shown.columns;
}

// Flattens the result of DisplayCharacters into values the table can write down. The marks sit in
// a fixed set of slots, in which 0 stands for an empty slot, so zeros are skipped rather than
// appended as NUL bytes.
std::vector<Shown> ShownOf(std::string_view utf8) {
  std::vector<Shown> shown;
  for (const DisplayCharacter& character : DisplayCharacters(utf8)) {
    std::string text;
    AppendUtf8(text, character.character);
    for (const char16_t mark : character.marks) {
      if (mark != 0) AppendUtf8(text, mark);
    }
    shown.push_back({text, character.columns});
  }
  return shown;
}

TEST(DisplayText, EveryScriptInItsCellsAndColumns) {
  const struct {
    const char* what;
    std::string utf8;
    std::vector<Shown> shown;
  } cases[] = {
      {"ASCII", "Jn 3", {{"J", 1}, {"n", 1}, {" ", 1}, {"3", 1}}},
      {"Latin with accents", "Jesús ñ", {{"J", 1}, {"e", 1}, {"s", 1}, {"ú", 1}, {"s", 1}, {" ", 1}, {"ñ", 1}}},
      {"e and a combining acute are one é (NFC)", "e\u0301", {{"\u00E9", 1}}},
      {"the Angstrom sign is Å", "\u212B", {{"\u00C5", 1}}},
      {"Greek, one column each", "Θεός", {{"Θ", 1}, {"ε", 1}, {"ό", 1}, {"ς", 1}}},
      {"Greek with a breathing composes", "\u03BF\u0314", {{"\u1F41", 1}}},
      {"Cyrillic with a breve composes", "Ж\u0438\u0306", {{"Ж", 1}, {"\u0439", 1}}},
      {"Hebrew points in canonical order on their letter", "\u05E9\u05C1\u05B8\u05DC",
       {{"\u05E9\u05B8\u05C1", 1}, {"\u05DC", 1}}},
      {"marks with no composed form, reordered", "q\u0307\u0323", {{"q\u0323\u0307", 1}}},
      {"CJK takes two columns", "神爱", {{"神", 2}, {"爱", 2}}},
      {"fullwidth Latin takes two", "\uFF21", {{"\uFF21", 2}}},
      {"an emoji takes two", "\U0001F600", {{"\U0001F600", 2}}},
      {"a presentation selector is not drawn", "\u263A\uFE0F", {{"\u263A", 1}}},
      {"a lone mark is drawn on a dotted circle", "\u0301a", {{"\u25CC\u0301", 1}, {"a", 1}}},
      {"three marks at most", "a\u0316\u0317\u0318\u0319", {{"a\u0316\u0317\u0318", 1}}},
      {"a format character joins unseen", "a\u200Db\u00AD", {{"a", 1}, {"b", 1}}},
      {"a lone format character is replaced", "\u200Bx", {{"\uFFFD", 1}, {"x", 1}}},
      {"C0 controls and DEL show the code page's symbols", "\x01\t\x1b\x7f",
       {{"\u263A", 1}, {"\u25CB", 1}, {"\u2190", 1}, {"\u2302", 1}}},
      {"a C1 control is replaced", "a\u0085", {{"a", 1}, {"\uFFFD", 1}}},
      {"unassigned and separators are replaced", "\u0378\u2028", {{"\uFFFD", 1}, {"\uFFFD", 1}}},
      {"a byte that is no UTF-8", "a\xFF" "b", {{"a", 1}, {"\uFFFD", 1}, {"b", 1}}},
      {"an overlong form", "\xC0\xAF", {{"\uFFFD", 1}, {"\uFFFD", 1}}},
      {"a character cut by the end", "a\xE4\xB8", {{"a", 1}, {"\uFFFD", 1}}},
      {"a surrogate", "\xED\xA0\x80", {{"\uFFFD", 1}}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownOf(c.utf8), c.shown) << c.what;
}

// Text from a user's file may be any bytes: every character it gives is drawable, one or two columns wide, never
// a control, a format character or a mark on its own.
TEST(DisplayText, AnyBytesGiveOnlyDrawableCharacters) {
  // The pieces are joined without separators, so marks and joiners land after letters, after
  // controls or at the very start. The lone \xE4 opens a three-byte character that no other piece
  // can complete, since none of them begins with a continuation byte.
  const std::string pieces[] = {"a", "\xCC\x81", "\xE2\x80\x8D", "\xE7\xA5\x9E", "\xF0\x9F\x98\x80", "\xC2\x85",
                                "\x1b", "\xFF", "\xE4", "\xD7\xA9", "\xD6\xB8", "\xEF\xB8\x8F", "\xF4\x8F\xBF\xBF"};
  // A fixed seed with plain modulo instead of a library distribution gives the same texts on every
  // platform, so a failing round can be repeated.
  std::mt19937 random(26);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Joins 0 to 11 pieces, which lets the empty text occur too.
    for (int n = random() % 12; n > 0; --n) text += pieces[random() % std::size(pieces)];
    for (const DisplayCharacter& c : DisplayCharacters(text)) {
      const auto type = u_charType(static_cast<UChar32>(c.character));
      EXPECT_TRUE(c.columns == 1 || c.columns == 2);
      // Unassigned covers noncharacters as well, so the last piece, U+10FFFF, has to come out as
      // something else.
      EXPECT_FALSE(type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_NON_SPACING_MARK ||
                   type == U_ENCLOSING_MARK || type == U_UNASSIGNED)
          << std::hex << static_cast<std::uint32_t>(c.character);
      // An empty slot holds 0, whose own category is control, so it has to be let through before
      // the category is judged.
      for (const char16_t mark : c.marks) {
        const auto markType = u_charType(mark);
        EXPECT_TRUE(mark == 0 || markType == U_NON_SPACING_MARK || markType == U_ENCLOSING_MARK) << std::hex << static_cast<std::uint32_t>(mark);
      }
    }
  }
}

TEST(DisplayText, ColumnsCountDisplayWidth) {
  EXPECT_EQ(DisplayColumns("love"), 4);
  // Four CJK characters at two columns make 8, the space and "God" add 4, giving 12.
  EXPECT_EQ(DisplayColumns("神就是爱 God"), 12);
  // The acute composes into é and the Hebrew point sits on its letter, so four code points fill
  // two columns.
  EXPECT_EQ(DisplayColumns("e\u0301\u05E9\u05B8"), 2);
  EXPECT_EQ(DisplayColumns(""), 0);
}

}  // namespace
}  // namespace sd
