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

// Only the 52 ASCII letters have a case: digits, signs and every byte beyond ASCII stay as they are.
TEST(Text, OnlyAsciiLettersHaveACase) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool upper = byte >= 'A' && byte <= 'Z', lower = byte >= 'a' && byte <= 'z';
    EXPECT_EQ(IsAsciiLetter(c), upper || lower) << byte;
    EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(byte - 32) : c) << byte;
    EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(byte + 32) : c) << byte;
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
