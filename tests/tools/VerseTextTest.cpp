// The cleaning of verse text for the book files of an imported translation, and its report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/verse_text.h"

namespace sd::tools {
namespace {

// The name only labels a failure; where utf8 and cleaned are equal, the text must pass through
// unchanged.
struct CleaningCase {
  const char* name;
  std::string utf8;
  std::string cleaned;
};

TEST(VerseText, EveryLetterAndSignIsKeptInNfc) {
  // The literals with \x1B and \x7F are split because the b or c that follows is a hex digit and
  // would be read as part of the escape.
  const std::vector<CleaningCase> cases = {
      {"quotes and dashes", "\u201CI don\u2019t,\u201D he said\u2014\u2018no.\u2019 \u2026",
       "\u201CI don\u2019t,\u201D he said\u2014\u2018no.\u2019 \u2026"},
      {"Spanish capitals", "\u00A1JEHOV\u00C1! \u00BFqu\u00E9? \u00C1ngel \u00D1", "\u00A1JEHOV\u00C1! \u00BFqu\u00E9? \u00C1ngel \u00D1"},
      {"decomposed letters are composed", "Jehova\u0301 \u0395\u0301", "Jehov\u00E1 \u0388"},
      {"Greek with final sigma", "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u03B8\u03B5\u03CC\u03C2",
       "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u03B8\u03B5\u03CC\u03C2"},
      {"Hebrew in logical order, its points in canonical order", "\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA",
       "\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA"},
      {"Cyrillic and CJK", "\u0412 \u043D\u0430\u0447\u0430\u043B\u0435 \u592A\u521D\u6709\u9053",
       "\u0412 \u043D\u0430\u0447\u0430\u043B\u0435 \u592A\u521D\u6709\u9053"},
      {"white space of every kind", "  a\n\tb\u00A0\u2003c\u3000d \r\n", "a b c d"},
      {"control characters are white space", "a\x1B" "b\x7F" "c\u0085d", "a b c d"},
  };
  for (const CleaningCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cleaner for each case, so the report checked below speaks of that case's text alone.
    VerseText cleaner;
    EXPECT_EQ(cleaner.Clean(c.utf8), c.cleaned);
    // Composing letters, reordering points and folding white space or control characters change
    // the text but must not be reported.
    EXPECT_TRUE(cleaner.Report().empty());
  }
}

TEST(VerseText, WhatIsLeftOutOrReplacedIsCounted) {
  VerseText cleaner;
  // The space after the paragraph sign goes too, as it would now lead the verse; the byte FF can't
  // occur in UTF-8.
  EXPECT_EQ(cleaner.Clean("\u00B6 \u00C1ngel x\u200By \xFF" "z \u00C1\u00AD"), "\u00C1ngel xy \uFFFDz \u00C1");
  // Three characters left out and one byte replaced make 4.
  EXPECT_EQ(cleaner.ReportedCount(), 4);
  // Characters come in code point order, not text order: U+00AD is first here though it ends the
  // input. The line for bad bytes follows them.
  const std::vector<std::string> expected = {
      "U+00AD \u00AD: 1 time, left out (it shows nothing)",
      "U+00B6 \u00B6: 1 time, left out (a paragraph sign)",
      "U+200B \u200B: 1 time, left out (it shows nothing)",
      "- bytes that are not UTF-8: 1 time, written as U+FFFD",
  };
  EXPECT_EQ(cleaner.Report(), expected);
}

}  // namespace
}  // namespace sd::tools
