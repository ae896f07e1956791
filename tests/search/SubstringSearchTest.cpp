// The block-wise substring search against the plain one: matches at the very start and end of the text,
// candidates that share only the compared bytes, patterns with spaces at their ends, a pattern searched
// together with its capitalised form, and random texts over a small alphabet where near-matches are everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "search/SubstringSearch.h"

namespace sd {
namespace {

constexpr std::size_t npos = std::string_view::npos;

TEST(SubstringSearchTest, EdgesOfTextAndPattern) {
  EXPECT_EQ(FindSubstring("", "a"), npos);
  EXPECT_EQ(FindSubstring("abc", ""), 0u);
  EXPECT_EQ(FindSubstring("abc", "", 3), 3u);
  EXPECT_EQ(FindSubstring("abc", "a", 4), npos);
  EXPECT_EQ(FindSubstring("abc", "abcd"), npos);
  const std::string text = std::string(40, '.') + "love" + std::string(40, '.') + "Love";
  EXPECT_EQ(FindSubstring(text, "love"), 40u);
  EXPECT_EQ(FindSubstring(text, "love", 41), npos);
  EXPECT_EQ(FindSubstring(text, "Love", 41), 84u);  // the last four bytes: found by the tail
  EXPECT_EQ(FindSubstring("lxxe lave love", "love"), 10u);  // first and last byte alone are no match
  EXPECT_EQ(FindSubstring("a lovely love  love ", " love "), 8u);  // spaces at the ends of the pattern
  EXPECT_EQ(FindSubstring(std::string(30, 'x') + "   " + std::string(30, 'x') + "    ", "    "), 63u);
  // Bytes above 127 compare as bytes, not as signed numbers.
  EXPECT_EQ(FindSubstring(std::string(20, ' ') + "\x82t\xE9", "\x82t\xE9"), 20u);
}

TEST(SubstringSearchTest, AgreesWithThePlainSearchOnRandomTexts) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 5000; ++round) {
    const std::size_t length = random() % 200;
    std::string text(length, ' ');
    for (char& c : text) c = "abAB "[random() % 5];
    std::string pattern(1 + random() % 20, ' ');
    for (char& c : pattern) c = "ab "[random() % 3];
    // The partner differs in one place, as a capitalised form does.
    std::string other = pattern;
    const std::size_t changed = random() % other.size();
    other[changed] = other[changed] == 'a' ? 'A' : other[changed] == 'b' ? 'B' : other[changed];
    const std::size_t from = random() % (length + 2);
    const std::string_view view(text);
    const std::size_t expected = from > text.size() ? npos : view.find(pattern, from);
    const std::size_t expectedEither = from > text.size() ? npos : std::min(expected, view.find(other, from));
    ASSERT_EQ(FindSubstring(text, pattern, from), expected)
        << "text \"" << text << "\" pattern \"" << pattern << "\" from " << from;
    ASSERT_EQ(PatternFinder(pattern, other).find(text, from), expectedEither)
        << "text \"" << text << "\" patterns \"" << pattern << "\" \"" << other << "\" from " << from;
  }
}

}  // namespace
}  // namespace sd
