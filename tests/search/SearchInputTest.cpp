// Reading what the user types for a search: numbers, the book field and the search string.
#include <gtest/gtest.h>

#include "search/SearchInput.h"
#include "common/Settings.h"

namespace sd {
namespace {

// Parsing never fails: reading stops at the first character that doesn't fit, so "12a" gives 12
// and "40-66" gives 40, and text with no leading number gives 0, which a caller can't tell from a
// typed "0". Fractions round to the nearest whole number ("2.4" gives 2, "2.6" gives 3), and
// "99999" is held at 32767.
TEST(SearchInputTest, ReadNumberPrefixReadsTheLeadingNumber) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"19", 19},     {"  7", 7},      {"12a", 12},  {"abc", 0},     {"", 0},        {"   ", 0},
      {"2.4", 2},     {"2.6", 3},      {".6", 1},    {"5.", 5},      {".", 0},       {"-3", -3},
      {"+4", 4},      {"1 2", 1},      {"007", 7},   {"40-66", 40},  {"a12", 0},     {"99999", 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumberPrefix(c.text), c.expected) << '"' << c.text << '"';
}

// "-" makes a range with step 1, while "&" makes the step the distance between the two books, so a
// loop from 1 by 39 visits just 1 and 40. "5&5" must give step 1, since a distance of 0 would
// never advance.
TEST(SearchInputTest, ParseBookFieldGivesOneBookARangeOrAPair) {
  // A leading "-" is the separator, not a sign, so "-5" runs from an empty first number, 0, to 5.
  // In "1&2-3" the "&" wins and "2-3" is read as 2. Out-of-range or reversed books come through
  // unchanged here; BookSelectionProblem judges them.
  const struct {
    const char* text;
    int first, last, step;
  } cases[] = {
      {"19", 19, 19, 1},    {"40-66", 40, 66, 1},  {"1&40", 1, 40, 39}, {"5&5", 5, 5, 1},
      {" 3 - 7", 3, 7, 1},  {"3 - 7", 3, 7, 1},    {"40&1", 40, 1, -39}, {"66-1", 66, 1, 1},
      {"0", 0, 0, 1},       {"0-3", 0, 3, 1},      {"12a", 12, 12, 1},  {"-5", 0, 5, 1},
      {"x", 0, 0, 1},       {"1&2-3", 1, 2, 1},    {"60-70", 60, 70, 1}, {"2-", 2, 0, 1},
  };
  for (const auto& c : cases) {
    const BookSelection selection = ParseBookField(c.text);
    EXPECT_EQ(selection.firstBook, c.first) << '"' << c.text << '"';
    EXPECT_EQ(selection.lastBook, c.last) << '"' << c.text << '"';
    EXPECT_EQ(selection.bookStep, c.step) << '"' << c.text << '"';
  }
}

// One rule for the book prompt and the batch search: every book within 1-66, the first not after the last.
TEST(SearchInputTest, BookSelectionProblemNamesFieldsThatSelectNoSearch) {
  // The 1-66 check comes before the order check: "2-" parses as 2 to 0, which is also reversed,
  // yet is reported as out of range.
  const struct {
    const char* text;
    const char* problem;  // "" when the books can be searched
  } cases[] = {
      {"19", ""},
      {"1-66", ""},
      {"5&5", ""},
      {"12a", ""},
      {"1&66", ""},
      {"0", "the books \"0\" (0 to 0) do not lie within 1-66"},
      {"67", "the books \"67\" (67 to 67) do not lie within 1-66"},
      {"abc", "the books \"abc\" (0 to 0) do not lie within 1-66"},
      {"-5", "the books \"-5\" (0 to 5) do not lie within 1-66"},
      {"0-3", "the books \"0-3\" (0 to 3) do not lie within 1-66"},
      {"60-70", "the books \"60-70\" (60 to 70) do not lie within 1-66"},
      {"2-", "the books \"2-\" (2 to 0) do not lie within 1-66"},
      {"66-1", "the books \"66-1\" name the first book (66) after the last (1)"},
      {"40&1", "the books \"40&1\" name the first book (40) after the last (1)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BookSelectionProblem(c.text, ParseBookField(c.text)), c.problem) << '"' << c.text << '"';
}

// One "*" at the very start or end becomes a space, which ties the match to a word edge; a second
// one beside it stays literal. A lone "*" gives one space, not two.
TEST(SearchInputTest, PreparePatternsSplitsMarksWordsAndAppliesTheCase) {
  const struct {
    const char* text;
    int caseMode;
    const char* pattern1;
    const char* pattern2;
  } cases[] = {
      {"love", CaseMixed, "love", ""},
      {"*love*", CaseMixed, " love ", ""},
      {"*love", CaseMixed, " love", ""},
      {"love*", CaseMixed, "love ", ""},
      {"a*b", CaseMixed, "a*b", ""},  // a "*" inside is an ordinary character
      {"**love**", CaseMixed, " *love* ", ""},
      {"Love|HATE", CaseMixed, "love", "hate"},
      {"Love|HATE", CaseSensitive, "Love", "HATE"},
      {"Love|HATE", CaseUpper, "LOVE", "HATE"},
      {"Love|HATE", CaseLower, "love", "hate"},
      {"*love|hate*", CaseMixed, " love", "hate "},
      {"a|b|c", CaseMixed, "a", "b|c"},  // only the first "|" separates
      {"love|", CaseMixed, "love", ""},
      {"*", CaseMixed, " ", ""},
      {"|love", CaseMixed, "", "love"},
      {"My Lord", CaseSensitive, "My Lord", ""},
  };
  // The mode is part of the failure message because "Love|HATE" is tried under all four modes.
  for (const auto& c : cases) {
    const SearchPatterns patterns = PreparePatterns(c.text, c.caseMode);
    EXPECT_EQ(patterns.pattern1, c.pattern1) << '"' << c.text << "\" mode " << c.caseMode;
    EXPECT_EQ(patterns.pattern2, c.pattern2) << '"' << c.text << "\" mode " << c.caseMode;
  }
}

// Each alternative is judged by itself, so one good word doesn't rescue a blank partner: "love| "
// leaves a single space as pattern2 and is refused, while "love|" leaves it empty and passes.
TEST(SearchInputTest, ASearchStringWithNothingToLookForIsRefused) {
  const struct {
    const char* text;
    bool usable;
  } cases[] = {
      {"love", true},    {"*love*", true}, {"love|hate", true}, {"*a", true},
      {"love|", true},  // no second alternative: the scan uses the capitalised first one
      {"*", false},      {"**", false},    {"  ", false},       {"|love", false},
      {"love|*", false}, {"love| ", false}, {"*|love", false},  {"|", false},
  };
  for (const auto& c : cases) {
    const SearchPatterns patterns = PreparePatterns(c.text, CaseMixed);
    EXPECT_EQ(SearchStringUsable(patterns, c.text), c.usable) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace sd
