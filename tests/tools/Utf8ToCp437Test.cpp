// The conversion of verse text from UTF-8 to the code page 437 bytes of the book files, and its report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/utf8_to_cp437.h"

namespace sd::tools {
namespace {

// Checks the converter from two sides: a table of texts that must convert with an empty report,
// and one mixed text whose replaced or dropped characters must all turn up in the counts and
// report lines.
struct ConversionCase {
  const char* name;
  std::string utf8;
  std::string cp437;
};

TEST(Utf8ToCp437, PlainFormsAndTheCodePagesOwnLetters) {
  // A literal is split where a letter after a hex escape would be read as another digit: "\x1B"
  // "b" is two characters, "\x1Bb" one escape.
  const std::vector<ConversionCase> cases = {
      {"quotes", "\u201CI don\u2019t,\u201D he said, \u2018no.\u2019", "\"I don't,\" he said, 'no.'"},
      {"dashes and ellipsis", "forever\u2014 a\u2013b \u2026", "forever-- a-b ..."},
      {"Spanish letters", "\u00A1Se\u00F1or! \u00BFqu\u00E9? \u00E1\u00ED\u00F3\u00FA\u00FC \u00C9\u00D1\u00DC",
       "\xAD" "Se\xA4or! \xA8qu\x82? \xA0\xA1\xA2\xA3\x81 \x90\xA5\x9A"},
      {"ligatures the code page has", "C\u00E6sar \u00C6", "C\x91sar \x92"},
      {"white space of every kind", "  a\n\tb\u00A0\u2003c \r\n", "a b c"},
      {"control characters are white space", "a\x1B" "b\x7F", "a b"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh converter for each case, so nothing reported in one can show in the next.
    Utf8ToCp437 converter;
    EXPECT_EQ(converter.Convert(c.utf8), c.cp437);
    EXPECT_TRUE(converter.Report().empty());
  }
}

TEST(Utf8ToCp437, EveryOtherCharacterIsReplacedByItsRuleAndCounted) {
  Utf8ToCp437 converter;
  // The space after the dropped U+00B6 goes too, as it would lead the line.
  EXPECT_EQ(converter.Convert("\u00B6 \u00C1ngel \u00D3 \u263A x\u200By \xFF" "z \u00C1"), "Angel O ? xy ?z A");
  // Occurrences, not distinct characters: U+00C1 counts twice, the other four characters and the
  // stray byte once each.
  EXPECT_EQ(converter.ReportedCount(), 7);
  const std::vector<std::string> expected = {
      "U+00B6 \u00B6: 1 time, left out (a paragraph sign)",
      "U+00C1 \u00C1: 2 times, written as A (the code page lacks it)",
      "U+00D3 \u00D3: 1 time, written as O (the code page lacks it)",
      "U+200B \u200B: 1 time, left out (it shows nothing)",
      "U+263A \u263A: 1 time, written as ?",
      "- bytes that are not UTF-8: 1 time, written as ?",
  };
  // The order matters: ascending code points, then the invalid bytes.
  EXPECT_EQ(converter.Report(), expected);
}

}  // namespace
}  // namespace sd::tools
