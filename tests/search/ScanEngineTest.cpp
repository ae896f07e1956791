// The scan engine on small book files, without a screen: chunk boundaries, the Psalms' three-digit
// chapters, odd files, matching in each case mode, display lines and the flushes of the result table.
#include <gtest/gtest.h>

#include <random>

#include "console/DisplayText.h"
#include "console/Utf8.h"
#include "harness/Harness.h"
#include "search/ScanEngine.h"
#include "search/BookFile.h"
#include "services/FileServices.h"
#include "services/Text.h"
#include "search/SearchInput.h"
#include "search/SearchFixtures.h"

namespace sd::test {
namespace {

class CaptureSink : public ResultSink {
 public:
  void writeLine(std::string_view line) override { lines.emplace_back(line); }
  void endFlush() override { ++flushes; }
  std::vector<std::string> lines;
  int flushes = 0;
};

struct ScanResult {
  ScanEnd end = ScanEnd::Completed;
  int foundCount = 0;
  std::vector<std::string> lines;  // every line the flushes wrote
  int flushes = 0;
};

class ScanEngineTest : public ::testing::Test {
 protected:
  // Runs a search the way the word search prepares it, then the final flush of the result screen.
  ScanResult Scan(std::string_view books, std::string_view searchString, int caseMode = CaseMixed) {
    FarStringStore store;
    BookTable table;
    LoadBookTable(store, table);
    Settings settings;
    settings.caseMode = caseMode;
    SearchState search;
    const BookSelection selection = ParseBookField(books);
    search.FirstBook = selection.firstBook;
    search.LastBook = selection.lastBook;
    search.BookStep = selection.bookStep;
    const SearchPatterns patterns = PreparePatterns(searchString, caseMode);
    search.Pattern1 = patterns.pattern1;
    search.Pattern2 = patterns.pattern2;
    CaptureSink sink;
    NullScanView view;
    ScanContext context{search, store, table, settings, sink, view};
    ScanResult result;
    result.end = ScanBooks(context);
    if (result.end != ScanEnd::BackToMainScreen) FlushResults(context);
    result.foundCount = search.FoundCount;
    result.lines = sink.lines;
    result.flushes = sink.flushes;
    return result;
  }
  ScratchDirectory directory;
};

// The lines of a search in Mixed Case for `word` over one book that ran through, finding `count` verses
// (by default one per line).
std::vector<std::string> Expected(std::string_view word, std::string_view shortName,
                                  const std::vector<std::string>& verseLines, int count = -1) {
  std::string capitalised(word);
  capitalised[0] = static_cast<char>(capitalised[0] - 32);
  std::vector<std::string> lines{"Search String: " + std::string(word) + " " + capitalised, Header(shortName)};
  lines.insert(lines.end(), verseLines.begin(), verseLines.end());
  lines.push_back("--> " + std::string(word) + " " + capitalised + "  Total Count: " +
                  std::to_string(count < 0 ? static_cast<int>(verseLines.size()) : count));
  return lines;
}

// `replacement` padded with "z" to the length of `line`, so a filler line can be swapped without moving the
// chunk boundary.
std::string SameLength(const std::string& line, std::string replacement) {
  replacement.append(line.size() - replacement.size(), 'z');
  return replacement;
}

TEST(ScanPiecesTest, DisplayLinesWrapAtTheLastSpaceUpTo74OrCutAfter39) {
  const std::string words74 = std::string(73, 'a') + " ";  // a space exactly at 74
  const struct {
    std::string verse;
    std::vector<std::string> lines;
  } cases[] = {
      {"01:01 short", {"01:01 short"}},
      {std::string(74, 'x'), {std::string(74, 'x')}},
      {words74 + "tail", {words74, "tail"}},
      // The last space at or before 74 decides, keeping the space at the end of the line.
      {std::string(50, 'a') + " " + std::string(10, 'b') + " " + std::string(30, 'c'),
       {std::string(50, 'a') + " " + std::string(10, 'b') + " ", std::string(30, 'c')}},
      // A space at position 40 is still a cut point; one at 39 is not, so the cut is after 39 characters.
      {std::string(39, 'a') + " " + std::string(40, 'b'), {std::string(39, 'a') + " ", std::string(40, 'b')}},
      {std::string(38, 'a') + " " + std::string(41, 'b'),
       {std::string(38, 'a') + " ", std::string(41, 'b')}},
      {std::string(100, 'x'), {std::string(39, 'x'), std::string(61, 'x')}},
      {std::string(38, 'a') + " " + std::string(100, 'b'),
       {std::string(38, 'a') + " ", std::string(39, 'b'), std::string(61, 'b')}},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayLines(c.verse), c.lines) << c.verse;
}

TEST(ScanPiecesTest, CapitalisedRaisesTheFirstLetterAfterLeadingSpacesAndPunctuation) {
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"lord", "Lord"}, {" lord ", " Lord "}, {"Lord", "Lord"}, {"LORD", "LORD"},
      {"1 john", "1 john"}, {" ", " "}, {"", ""}, {"  x", "  X"}, {"{", "{"}, {"~", "~"},
      // The letter behind the punctuation that leads a Spanish question or a quotation.
      {"¿quién", "¿Quién"}, {"¡ay", "¡Ay"}, {"\"love", "\"Love"}, {"(love", "(Love"}, {" ¿quién", " ¿Quién"},
      {"«dijo", "«Dijo"}, {"“luz", "“Luz"}, {"—y", "—Y"},
      // An apostrophe belongs to the word it stands in: "'s" is no word of its own to capitalise.
      {"'s", "'s"}, {"’s", "’s"},
      // Every script with case: accented capitals are kept, the title case of a digraph is its own letter.
      {"ángel", "Ángel"}, {" élan", " Élan"}, {"ñ", "Ñ"}, {"über", "Über"}, {"θεός", "Θεός"},
      {"бог", "Бог"}, {"աստված", "Աստված"}, {"ǆungla", "ǅungla"}, {"ß", "ß"}, {"½x", "½x"}, {"神", "神"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capitalised(c.pattern), c.expected) << '"' << c.pattern << '"';
}

// The cut counts display columns: the Latin letters with accents, which the cut measures itself, take one
// column each as the display text says; a wide character two, a mark none; a character is never cut apart.
TEST(ScanPiecesTest, DisplayLinesAreCutByDisplayColumns) {
  for (char32_t c = 0xA0; c < 0x300; ++c) {
    if (c == 0xAD) continue;  // the soft hyphen, a format character
    std::string one;
    AppendUtf8(one, c);
    ASSERT_EQ(DisplayColumns(one), 1) << static_cast<int>(c);
    std::string line;
    for (int i = 0; i < 100; ++i) line += one;
    ASSERT_EQ(DisplayLineCut(line), 39 * one.size()) << static_cast<int>(c);  // no space: 39 columns
  }
  const std::string e = "e\xCC\x81";  // e and a combining acute: one column
  std::string marked;
  for (int i = 0; i < 80; ++i) marked += e;
  EXPECT_EQ(DisplayLineCut(marked), 39 * e.size());
  const std::string wide = "神";
  // Columns 1-66 plain, then wide characters ending at columns 68, 70, 72, 74, 76: the line breaks behind the
  // one that ends at column 74, its 78th byte.
  const std::string mixed = std::string(40, 'a') + " " + std::string(25, 'b') + wide + wide + wide + wide + wide;
  EXPECT_EQ(DisplayLineCut(mixed), 66u + 4 * wide.size());
  EXPECT_EQ(DisplayLineCut("áé"), 4u);
  // A space at column 75 is past the line: without one before, the cut falls behind column 39.
  EXPECT_EQ(DisplayLineCut("é" + std::string(73, 'a') + " " + std::string(10, 'b')), 40u);
  EXPECT_EQ(DisplayLineCut("é" + std::string(72, 'a') + " " + std::string(10, 'b')), 75u);
}

TEST(ScanPiecesTest, HeaderLinesArePaddedTo77) {
  EXPECT_EQ(HeaderLine("Genesis"), "Genesis" + std::string(70, '-'));
  EXPECT_EQ(HeaderLine("Song of Solomon"), "Song of Solomon" + std::string(62, '-'));
  EXPECT_EQ(HeaderLine("1 Corinthians").size(), 77u);
  // By display columns: accented letters take one, wide characters two.
  EXPECT_EQ(HeaderLine("Génesis"), "Génesis" + std::string(70, '-'));
  EXPECT_EQ(HeaderLine("约翰福音"), "约翰福音" + std::string(69, '-'));
}

// A verse cut by the first chunk boundary, at every place from just before its first digit to just after its
// LF (inside the word searched for, just after the colon, ...), in a first chunk that holds the word elsewhere
// (walked) or nowhere (only tested as a whole): it is found whole, and so is what follows it.
TEST_F(ScanEngineTest, AVerseCutByAChunkBoundaryIsFoundWholeWhereverTheCutFalls) {
  const struct {
    const char* what;
    int book;
    const char* searchString;
    std::string searchLine, totalLine;  // the first line of the results, and the last without its count
    std::string shortName;
    std::size_t walkedIndex;  // the filler line that holds the word when the first chunk is walked
    std::string walkedVerse;
    std::string target;
    std::vector<std::pair<std::string, bool>> after;  // the lines after the target, and whether each is found
  } cases[] = {
      {"a verse of John, nothing after it", 43, "love", "Search String: love Love", "--> love Love",
       "John", 3, VerseLine(1, 4, "the love at the start "), VerseLine(3, 16, "For God so loved the world"), {}},
      {"a verse of Romans with its word twice, one more found after it", 45, "love",
       "Search String: love Love", "--> love Love", "Romans", 3, VerseLine(1, 4, "the love at the start "),
       VerseLine(2, 7, "and the lo ve of God is shed abroad, love that endureth"),
       {{VerseLine(2, 8, "and hope maketh not ashamed; love again"), true}}},
      {"a three-digit chapter of the Psalms, the last line of the book found", 19, "*unto*|lord",
       "Search String:  unto  lord", "-->  unto  lord", "Psalms", 2, VerseLine(23, 1, "The Lord is my shepherd; "),
       VerseLine(119, 105, "Thy word is a lamp unto my feet, and a light unto my path."),
       {{VerseLine(119, 106, "I have sworn, and I will perform it, that I will keep thy judgments."), false},
        {VerseLine(150, 6, "Let every thing that hath breath praise the Lord."), true}}},
  };
  for (const auto& c : cases) {
    for (const bool walked : {false, true}) {
      for (std::size_t cut = 0; cut <= c.target.size() + 2; ++cut) {
        std::vector<std::string> lines = FillerLines(ChunkBytes - cut);
        if (walked) lines[c.walkedIndex] = SameLength(lines[c.walkedIndex], c.walkedVerse);
        lines.push_back(c.target);
        for (const auto& [line, found] : c.after) lines.push_back(line);
        WriteBook(c.book, lines);
        std::vector<std::string> expected{c.searchLine, Header(c.shortName)};
        if (walked)
          for (const std::string& line : DisplayLines(lines[c.walkedIndex])) expected.push_back(line);
        expected.push_back(c.target);
        for (const auto& [line, found] : c.after)
          if (found) expected.push_back(line);
        int count = walked ? 2 : 1;
        for (const auto& [line, found] : c.after) count += found;
        expected.push_back(c.totalLine + "  Total Count: " + std::to_string(count));
        const ScanResult result = Scan(std::to_string(c.book), c.searchString);
        EXPECT_EQ(result.lines, expected) << c.what << ", cut " << cut << ", walked " << walked;
        EXPECT_EQ(result.foundCount, count) << c.what << ", cut " << cut << ", walked " << walked;
      }
    }
  }
}

TEST_F(ScanEngineTest, OddFilesAreScannedToTheirEnd) {
  std::mt19937 random(19);
  std::string binary(3 * ChunkBytes + 123, '\0');
  for (char& byte : binary) byte = static_cast<char>(random());
  const std::string longLine = VerseLine(1, 1, std::string(ChunkBytes + 500, 'w') + " love");
  const std::vector<std::string> onlyThatItEnds{"?"};
  const struct {
    std::string bytes;
    std::vector<std::string> found;
    const char* what;
  } cases[] = {
      {"", {}, "an empty file"},
      {BookText({VerseLine(1, 1, "first")}) + VerseLine(1, 2, "the last love"), {VerseLine(1, 2, "the last love")},
       "a last line without CR LF"},
      {BookText({VerseLine(1, 1, "first")}) + VerseLine(1, 2, "the last love") + "\n",
       {VerseLine(1, 2, "the last love")}, "a last line ended by LF alone"},
      {"01:01 love one 01:02 love two", {"01:01 love one 01:02 love two"}, "a file without any CR"},
      {std::string(2 * ChunkBytes + 77, 'q') + ":1 love", onlyThatItEnds, "no CR in several chunks"},
      {BookText({longLine, VerseLine(1, 2, "love after the long line")}),
       {VerseLine(1, 2, "love after the long line")}, "a line longer than a chunk"},
      {binary, onlyThatItEnds, "binary bytes"},
      // The noise's last line ended, so the verse stands on a line of its own and is found whole.
      {binary + "\r\n" + BookText({VerseLine(1, 2, "love behind the noise")}), {VerseLine(1, 2, "love behind the noise")},
       "binary bytes, then a verse"},
  };
  for (const auto& c : cases) {
    WriteBookBytes(2, c.bytes);
    const ScanResult result = Scan("2", "love");
    EXPECT_EQ(result.end, ScanEnd::Completed) << c.what;
    if (c.found == onlyThatItEnds) continue;
    EXPECT_EQ(result.lines, Expected("love", "Exodus", c.found)) << c.what;
  }
}

TEST_F(ScanEngineTest, EachCaseModeMatchesAndKeepsTheTextAsDescribed) {
  WriteBook(5, {VerseLine(1, 1, "the lord spake"), VerseLine(1, 2, "the Lord spake"), VerseLine(1, 3, "the LORD spake"),
                VerseLine(1, 4, "the lOrd spake")});
  const struct {
    int caseMode;
    const char* typed;
    std::vector<std::string> found;
  } cases[] = {
      {CaseSensitive, "lord", {"01:01 the lord spake", "01:02 the Lord spake"}},
      {CaseSensitive, "Lord", {"01:02 the Lord spake"}},
      {CaseSensitive, "LORD", {"01:03 the LORD spake"}},
      {CaseMixed, "lord", {"01:01 the lord spake", "01:02 the Lord spake"}},
      {CaseMixed, "LORD", {"01:01 the lord spake", "01:02 the Lord spake"}},
      {CaseUpper, "lord",
       {"01:01 THE LORD SPAKE", "01:02 THE LORD SPAKE", "01:03 THE LORD SPAKE", "01:04 THE LORD SPAKE"}},
      {CaseLower, "LoRd",
       {"01:01 the lord spake", "01:02 the lord spake", "01:03 the lord spake", "01:04 the lord spake"}},
  };
  for (const auto& c : cases) {
    const ScanResult result = Scan("5", c.typed, c.caseMode);
    ASSERT_EQ(result.lines.size(), c.found.size() + 3) << c.typed << " mode " << c.caseMode;
    EXPECT_EQ(std::vector<std::string>(result.lines.begin() + 2, result.lines.end() - 1), c.found)
        << c.typed << " mode " << c.caseMode;
  }
  EXPECT_EQ(Scan("5", "lord", CaseUpper).lines.front(), "Search String: LORD LORD");
  EXPECT_EQ(Scan("5", "Lord", CaseSensitive).lines.front(), "Search String: Lord Lord");
}

TEST_F(ScanEngineTest, AlternativesAndWordMarks) {
  WriteBook(20, {VerseLine(1, 1, "a time to love, and a time to hate"), VerseLine(1, 2, "Hateful are strifes"),
                 VerseLine(1, 3, "beloved of the Lord"), VerseLine(1, 4, "she is lovely and glove less"),
                 VerseLine(1, 5, "Love one another"), VerseLine(1, 6, "nothing here")});
  const struct {
    const char* typed;
    std::vector<std::string> verses;  // the verse numbers found, as their lines
  } cases[] = {
      {"love|hate", {"01:01 a time to love, and a time to hate", "01:02 Hateful are strifes",
                     "01:03 beloved of the Lord", "01:04 she is lovely and glove less", "01:05 Love one another"}},
      {"*love*", {"01:05 Love one another"}},
      {"*love", {"01:01 a time to love, and a time to hate", "01:04 she is lovely and glove less",
                 "01:05 Love one another"}},
      {"love*", {"01:04 she is lovely and glove less", "01:05 Love one another"}},
      {"*hate|*love*", {"01:01 a time to love, and a time to hate", "01:02 Hateful are strifes",
                        "01:05 Love one another"}},
      {"love|", {"01:01 a time to love, and a time to hate", "01:03 beloved of the Lord",
                 "01:04 she is lovely and glove less", "01:05 Love one another"}},
  };
  for (const auto& c : cases) {
    const ScanResult result = Scan("20", c.typed);
    ASSERT_GE(result.lines.size(), 3u) << c.typed;
    EXPECT_EQ(std::vector<std::string>(result.lines.begin() + 2, result.lines.end() - 1), c.verses) << c.typed;
    EXPECT_EQ(result.foundCount, static_cast<int>(c.verses.size())) << c.typed;
  }
  EXPECT_EQ(Scan("20", "*love*").lines.front(), "Search String:  love   Love ");
  EXPECT_EQ(Scan("20", "love|hate").lines.back(), "--> love hate  Total Count: 5");
}

TEST_F(ScanEngineTest, LongVersesAreCutIntoDisplayLines) {
  std::string text;
  for (int i = 0; text.size() < 154; ++i) text += "word" + std::to_string(i) + " ";
  text += "love";
  const std::string verse = VerseLine(4, 4, text);
  const std::string unbroken = VerseLine(4, 5, "love" + std::string(90, 'x'));
  WriteBook(6, {verse, unbroken});
  std::vector<std::string> expected = DisplayLines(verse);
  ASSERT_EQ(expected.size(), 3u);
  for (const std::string& line : expected) EXPECT_LE(line.size(), 74u);
  EXPECT_EQ(expected[0].back(), ' ');
  EXPECT_EQ(expected[0] + expected[1] + expected[2], verse);
  expected.push_back(unbroken.substr(0, 39));
  expected.push_back(unbroken.substr(39));
  const ScanResult result = Scan("6", "love");
  EXPECT_EQ(result.lines, Expected("love", "Joshua", expected, 2));
  EXPECT_EQ(result.foundCount, 2);
}

// Lines holding a line feed: a stray LF near the start is dropped with the blanks after it, one further on
// ends the line there.
TEST_F(ScanEngineTest, ALineFeedInsideALineIsTidiedAway) {
  WriteBookBytes(7, "\r\n\n1:01 love one\r\n01:02 love two\n and more text\r\n");
  const ScanResult result = Scan("7", "love");
  EXPECT_EQ(result.lines, Expected("love", "Judges", {"1:01 love one", "01:02 love two"}));
}

// The capitalised alternative is made once, from the typed pattern: at the second book start the capital of
// "é" must not turn into "b", nor "½" into "ï" and then "k": the capitalised form is made once per search.
TEST_F(ScanEngineTest, TheCapitalisedAlternativeIsTheSameInEveryBook) {
  for (int book = 1; book <= 2; ++book)
    WriteBook(book, {VerseLine(1, 1, "a word of bbb and BBB"), VerseLine(1, 2, "kkk and KKK and ïï"),
                     VerseLine(1, 3, book == 2 ? "Élan in Exodus" : "élan in Genesis"),
                     VerseLine(1, 4, "half ½ here")});
  const struct {
    const char* typed;
    int found;
    const char* searchStringLine;
  } cases[] = {
      {"é", 2, "Search String: é É"},  // the é of Genesis and the É of Exodus
      {"ü", 0, "Search String: ü Ü"},  // none
      {"½", 2, "Search String: ½ ½"},  // only the two verses holding it
      {"k", 2, "Search String: k K"},
      {"*b", 2, "Search String:  b  B"},  // a word mark first: the letter after it is raised
  };
  for (const auto& c : cases) {
    const ScanResult result = Scan("1-2", c.typed);
    EXPECT_EQ(result.foundCount, c.found) << c.typed;
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.front(), c.searchStringLine) << c.typed;
  }
}

// A lookup wants the verse whose line starts with the reference: a verse that does not exist finds nothing,
// even where a longer chapter number ends with the same digits.
TEST_F(ScanEngineTest, ALookupMatchesTheReferenceAtTheStartOfTheLine) {
  std::vector<std::string> psalms;
  for (int verse = 1; verse <= 6; ++verse) psalms.push_back(VerseLine(1, verse, "psalm one"));
  for (int verse = 1; verse <= 14; ++verse) psalms.push_back(VerseLine(19, verse, "psalm nineteen, 01:07 in its text"));
  for (int verse = 1; verse <= 8; ++verse) psalms.push_back(VerseLine(101, verse, "psalm one hundred and one"));
  for (int verse = 1; verse <= 176; ++verse) psalms.push_back(VerseLine(119, verse, "psalm 119"));
  WriteBook(19, psalms);
  const struct {
    const char* reference;
    const char* found;  // the verse line found, or "" for none
  } cases[] = {
      {"01:07", ""}, {"19:15", ""}, {"01:06", "01:06 psalm one"}, {"119:15", "119:15 psalm 119"},
      {"101:07", "101:07 psalm one hundred and one"}, {"19:14", "19:14 psalm nineteen, 01:07 in its text"},
      {"119:17", "119:17 psalm 119"},  // not 119:170
      {"01:0", ""},
  };
  for (const auto& c : cases) {
    FarStringStore store;
    BookTable table;
    LoadBookTable(store, table);
    Settings settings;
    SearchState search;
    search.FirstBook = search.LastBook = 19;
    search.Pattern1 = c.reference;
    StartResults(search, VerseLookup::NewBook);
    CaptureSink sink;
    NullScanView view;
    ScanContext context{search, store, table, settings, sink, view};
    ScanBooks(context);
    search.Pattern1.clear();
    search.Pattern2.clear();
    FlushResults(context);
    // A request that finds its verse stops there; one that does not runs through its book.
    std::vector<std::string> expected{"Search String:  ", Header("Psalms")};
    expected.push_back(*c.found ? c.found : "-->    Total Count: 0");
    EXPECT_EQ(sink.lines, expected) << c.reference;
    EXPECT_EQ(search.FoundCount, *c.found ? 1 : 0) << c.reference;
  }
}

// A lookup of 30,000 requests, nearly all for verses that do not exist, runs as the chapter-and-verse search
// runs it with the store owned by the book table and the results: the requests that find nothing leave
// nothing behind once their table is written out, so the store never fills and the found verses are kept.
TEST_F(ScanEngineTest, ALongLookupNeverFillsTheStore) {
  std::vector<std::string> psalm;
  for (int verse = 1; verse <= 6; ++verse) psalm.push_back(VerseLine(1, verse, "Blessed is the man " + std::to_string(verse)));
  WriteBook(19, psalm);
  FarStringStore store;
  BookTable table;
  LoadBookTable(store, table);
  SearchState search;
  store.SetLiveHandleMarker([&](LiveHandles& live) {
    MarkLiveHandles(live, table);
    MarkLiveHandles(live, search);
  });
  const long withBooks = store.BytesFree();
  Settings settings;
  CaptureSink sink;
  NullScanView view;
  ScanContext context{search, store, table, settings, sink, view};
  search.BookStep = 1;
  StartResults(search, VerseLookup::NewBook);
  for (int verse = 1; verse <= 30000; ++verse) {
    search.Pattern1 = "01:" + TwoDigits(verse);
    search.Pattern1Cap.clear();
    search.Pattern2.clear();
    search.FirstBook = search.LastBook = 19;
    ASSERT_EQ(ScanBooks(context), ScanEnd::Completed);
  }
  search.Pattern1.clear();
  search.Pattern2.clear();
  FlushResults(context);
  EXPECT_EQ(store.BytesFree(), withBooks);
  EXPECT_EQ(search.FoundCount, 6);
  std::vector<std::string> expected{"Search String:  ", Header("Psalms")};
  expected.insert(expected.end(), psalm.begin(), psalm.end());
  expected.push_back("-->    Total Count: 6");
  EXPECT_EQ(sink.lines, expected);
}

// A book whose lines end in LF alone finds what its CR LF twin finds, across chunk boundaries and the
// Psalms' three-digit chapters, in every case mode.
TEST_F(ScanEngineTest, AnLfOnlyBookFindsWhatItsCrLfTwinFinds) {
  std::vector<std::string> lines;
  for (int chapter = 1; chapter <= 150; ++chapter)
    for (int verse = 1; verse <= 12; ++verse)
      lines.push_back(VerseLine(chapter, verse,
                                (verse % 5 == 0 ? "the Love of " : "and the word of ") + std::to_string(chapter) +
                                    " that endureth for ever and ever, to all generations of them that love it"));
  const std::string crLf = BookText(lines);
  ASSERT_GT(crLf.size(), 3u * ChunkBytes);
  std::string lfOnly;
  for (const std::string& line : lines) lfOnly += line + "\n";
  for (const std::string& tail : {std::string(), std::string("150:13 love without a line end")}) {
    for (const auto& [searchString, caseMode] :
         std::vector<std::pair<const char*, int>>{{"love", CaseMixed}, {"*love*", CaseSensitive}, {"LOVE", CaseUpper}}) {
      WriteBookBytes(19, crLf + tail);
      const ScanResult twin = Scan("19", searchString, caseMode);
      WriteBookBytes(19, lfOnly + tail);
      const ScanResult lf = Scan("19", searchString, caseMode);
      EXPECT_GT(twin.foundCount, 100) << searchString;
      EXPECT_EQ(lf.foundCount, twin.foundCount) << searchString;
      EXPECT_EQ(lf.lines, twin.lines) << searchString;
    }
  }
}

TEST_F(ScanEngineTest, TheLineEndIsTheFileWholesNotItsFirstReads) {
  std::string lfLines;
  while (lfLines.size() < 6u * ChunkBytes) lfLines += VerseLine(1, 1, "plain words of a file prepared on Unix") + "\n";
  const struct {
    std::string bytes;
    char lineEnd;
    const char* what;
  } cases[] = {
      {lfLines, '\n', "LF alone, longer than what is read at once"},
      {lfLines + BookText({VerseLine(1, 2, "a CR LF line far into the file")}), '\r', "a CR only far into the file"},
      {std::string(6 * ChunkBytes, 'q') + "\n", '\n', "one LF at the very end"},
      {std::string(6 * ChunkBytes, 'q'), '\r', "no line end at all"},
  };
  for (const auto& c : cases) {
    WriteBookBytes(2, c.bytes);
    ByteBuffer window;
    BookFile file(window);
    ASSERT_TRUE(file.open(BookFileOf(2))) << c.what;
    bool last = false;
    const std::string_view first = file.chunkAt(0, CaseMixed, last);
    EXPECT_EQ(first.size(), static_cast<std::size_t>(ChunkBytes)) << c.what;
    EXPECT_FALSE(last) << c.what;
    EXPECT_EQ(file.lineEnd(), c.lineEnd) << c.what;
  }
}

TEST_F(ScanEngineTest, ChunksAnywhereInTheFileAreItsBytesWithTheCaseModeApplied) {
  std::mt19937 random(7);
  std::string bytes(9 * ChunkBytes + 4321, '\0');
  const std::string_view alphabet = "abcXYZ \r\n:0123";
  for (char& byte : bytes) byte = alphabet[random() % alphabet.size()];
  bytes.back() = '\r';
  WriteBookBytes(2, bytes);
  const std::string upper = UpperCased(bytes);
  ByteBuffer window;
  BookFile file(window);
  ASSERT_TRUE(file.open(BookFileOf(2)));
  // Forward in uneven steps, as carried lines make them, and past every window.
  for (off_t offset = 0; offset < static_cast<off_t>(bytes.size()); offset += ChunkBytes - (offset % 977)) {
    bool last = false;
    const std::string_view chunk = file.chunkAt(offset, CaseUpper, last);
    const std::size_t expected = std::min<std::size_t>(ChunkBytes, bytes.size() - offset);
    ASSERT_EQ(chunk, std::string_view(upper).substr(offset, expected)) << offset;
    EXPECT_EQ(last, offset + static_cast<off_t>(expected) == static_cast<off_t>(bytes.size())) << offset;
  }
}

TEST_F(ScanEngineTest, BooksOutsideTheTableStopTheScanAtOnce) {
  WriteBook(1, {VerseLine(1, 1, "love")});
  EXPECT_EQ(Scan("0", "love").end, ScanEnd::BackToMainScreen);
  EXPECT_EQ(Scan("0-3", "love").end, ScanEnd::BackToMainScreen);
  EXPECT_EQ(Scan("67", "love").end, ScanEnd::BackToMainScreen);
}

// A verse whose display lines would run past entry 1860 makes the table flush early; the lines written are
// the same as those of one flush.
TEST_F(ScanEngineTest, ATableThatWouldOverflowIsFlushedEarlyWithNothingLost) {
  std::vector<std::string> verses;
  for (int i = 0; i < FlushThreshold; ++i) verses.push_back(VerseLine(i / 100 + 1, i % 100 + 1, "love"));
  std::string text = "love";
  while (text.size() < 1400) text += " and more words of the long verse";
  const std::string longVerse = VerseLine(99, 1, text);
  verses.push_back(longVerse);
  verses.push_back(VerseLine(99, 2, "love after it"));
  WriteBook(8, verses);
  std::vector<std::string> expected(verses.begin(), verses.begin() + FlushThreshold);
  for (const std::string& line : DisplayLines(longVerse)) expected.push_back(line);
  ASSERT_GT(expected.size(), static_cast<std::size_t>(ResultTableSize));
  expected.push_back(verses.back());
  const ScanResult result = Scan("8", "love");
  EXPECT_EQ(result.lines, Expected("love", "Ruth", expected, FlushThreshold + 2));
  EXPECT_GE(result.flushes, 2);
}

// A view that lets the scan go on until a given number of "may I go on?" questions and gives up on a missing
// book, as Esc does on screen.
class StoppingView : public ScanView {
 public:
  explicit StoppingView(int questionsAllowed) : allowed_(questionsAllowed) {}
  bool mayGoOn() override { return ++questions <= allowed_; }
  bool bookMissing(std::string_view) override {
    ++missing;
    return false;
  }
  bool bookStarted(std::string_view, std::string_view, bool) override { return true; }
  void resultLineComing() override {}
  bool resultLine(std::string_view, bool, bool) override { return true; }
  bool verseKept() override { return true; }
  void savingStarted() override { ++savings; }
  void savingEnded() override {}
  int questions = 0, missing = 0, savings = 0;

 private:
  int allowed_;
};

// The view decides where a search ends: a "no" ends it with what was found so far, written out without the
// total line; without a screen a missing book is a failure.
TEST_F(ScanEngineTest, TheViewEndsTheSearchWithWhatWasFound) {
  WriteBook(1, {VerseLine(1, 1, "love one"), VerseLine(1, 2, "love two")});
  WriteBook(3, {VerseLine(1, 1, "love three")});
  const struct {
    int questionsAllowed;
    int missing;  // not-found questions asked
    std::vector<std::string> lines;
  } cases[] = {
      // The first book start, the first verse, then no more.
      {2, 0, {"Search String: love Love", Header("Genesis"), "01:01 love one"}},
      // Through book 1; book 2 is missing and the view gives up there.
      {100, 1, {"Search String: love Love", Header("Genesis"), "01:01 love one", "01:02 love two"}},
  };
  for (const auto& c : cases) {
    FarStringStore store;
    BookTable table;
    LoadBookTable(store, table);
    Settings settings;
    SearchState search;
    search.FirstBook = 1;
    search.LastBook = 3;
    search.Pattern1 = "love";
    StartResults(search, VerseLookup::Off);
    CaptureSink sink;
    StoppingView view(c.questionsAllowed);
    ScanContext context{search, store, table, settings, sink, view};
    EXPECT_EQ(ScanBooks(context), ScanEnd::Aborted) << c.questionsAllowed;
    EXPECT_EQ(search.LastBook, search.CurrentBook);
    FlushResults(context);
    EXPECT_EQ(sink.lines, c.lines) << c.questionsAllowed;
    EXPECT_EQ(view.missing, c.missing);
    EXPECT_EQ(view.savings, 1);
  }
  NullScanView nothing;
  FarStringStore store;
  BookTable table;
  LoadBookTable(store, table);
  Settings settings;
  SearchState search;
  search.FirstBook = search.LastBook = 2;
  search.Pattern1 = "love";
  StartResults(search, VerseLookup::Off);
  CaptureSink sink;
  ScanContext context{search, store, table, settings, sink, nothing};
  try {
    ScanBooks(context);
    ADD_FAILURE() << "no failure for a missing book";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), FileNotFound);
  }
}

}  // namespace
}  // namespace sd::test
