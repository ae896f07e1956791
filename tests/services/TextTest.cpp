// The shared text helpers: names cut at NUL, the ASCII letter rules, numbers as the program writes them.
#include "services/Text.h"

#include <gtest/gtest.h>

#include <climits>

namespace sd {
namespace {

TEST(Text, CutAtNulEndsTheTextAtItsFirstNul) {
  using namespace std::string_view_literals;
  EXPECT_EQ(CutAtNul("NOTES.TXT\0junk\0"sv), "NOTES.TXT");
  EXPECT_EQ(CutAtNul("\0NOTES"sv), "");
  EXPECT_EQ(CutAtNul("NOTES"sv), "NOTES");
  EXPECT_EQ(CutAtNul(""sv), "");
}

// Only the 52 ASCII letters have a case: the signs beside them in ASCII, digits, and the code page's own
// letters beyond ASCII stay as they are.
TEST(Text, OnlyAsciiLettersHaveACase) {
  const struct {
    char byte;
    bool letter;
    char upper, lower;
  } cases[] = {
      {'a', true, 'A', 'a'},          {'z', true, 'Z', 'z'},          {'A', true, 'A', 'a'},
      {'Z', true, 'Z', 'z'},          {'m', true, 'M', 'm'},          {'@', false, '@', '@'},
      {'[', false, '[', '['},         {'`', false, '`', '`'},         {'{', false, '{', '{'},
      {'0', false, '0', '0'},         {' ', false, ' ', ' '},         {'\0', false, '\0', '\0'},
      {'\x80', false, '\x80', '\x80'}, {'\x87', false, '\x87', '\x87'}, {'\xC1', false, '\xC1', '\xC1'},
      {'\xE1', false, '\xE1', '\xE1'}, {'\xFF', false, '\xFF', '\xFF'},
  };
  for (const auto& c : cases) {
    const int byte = static_cast<unsigned char>(c.byte);
    EXPECT_EQ(IsAsciiLetter(c.byte), c.letter) << byte;
    EXPECT_EQ(AsciiUpper(c.byte), c.upper) << byte;
    EXPECT_EQ(AsciiLower(c.byte), c.lower) << byte;
  }
}

TEST(Text, NumbersHaveASignPlaceBeforeTheDigits) {
  const std::pair<long, const char*> cases[] = {
      {0, " 0"}, {42, " 42"}, {-7, "-7"}, {65535, " 65535"}, {LONG_MAX, " 9223372036854775807"},
      {LONG_MIN, "-9223372036854775808"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(FormatNumber(number), text) << number;
}

}  // namespace
}  // namespace sd
