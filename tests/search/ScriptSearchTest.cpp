// Searching every script: small UTF-8 book files in Spanish, Greek, Russian and Chinese, searched as the batch
// search does in every case mode, with accents ignored and with whole words; the verses each search finds are
// written out in the tables. Whole words over real John are checked against a count made here by a regular
// expression, as grep -ciw makes it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "console/DisplayText.h"
#include "harness/Harness.h"
#include "harness/RealText.h"
#include "harness/ScopedEnvironment.h"
#include "search/BatchRuns.h"
#include "search/BatchSearch.h"
#include "search/SearchFixtures.h"

namespace sd::test {
namespace {

constexpr int John = 43, Genesis = 1, Exodus = 2, Leviticus = 3, Numbers = 4;

const std::vector<std::string> SpanishJohn = {
    VerseLine(1, 1, "En el principio era el Verbo, y el Verbo era con Dios."),
    VerseLine(1, 17, "Porque la ley por Moisés fué dada: mas la gracia y la verdad por Jesucristo fué hecha."),
    VerseLine(1, 29, "El siguiente día ve Juan á Jesús que venía á él, y dice: He aquí el Cordero de Dios."),
    VerseLine(1, 36, "Y mirando á Jesús que andaba por allí, dijo: He aquí el Cordero de Dios."),
    VerseLine(1, 51, "De cierto os digo, que de aquí adelante veréis el cielo abierto, y los ángeles de Dios."),
    VerseLine(3, 16, "Porque de tal manera amó Dios al mundo, que ha dado á su Hijo unigénito."),
    VerseLine(5, 1, "¿Quién es el que te dijo: Toma tu lecho y anda? JESÚS respondió."),
    VerseLine(5, 2, "¿quién me ha tocado? el corazón del evangelio."),
    VerseLine(5, 3, "El Ángel del SEÑOR, y el ÁNGEL dijo: Jesus sin acento."),
};
const std::vector<std::string> GreekGenesis = {
    VerseLine(1, 1, "Ο θεός είναι αγάπη."),
    VerseLine(1, 2, "Θεός φως εστί."),
    VerseLine(1, 3, "ΘΕΟΣ ΚΑΙ ΚΥΡΙΟΣ"),
    VerseLine(1, 4, "ο λόγος του θεου"),
};
const std::vector<std::string> RussianExodus = {
    VerseLine(1, 1, "В начале сотворил Бог небо и землю."),
    VerseLine(1, 2, "БОГ есть любовь."),
    VerseLine(1, 3, "Богу слава."),
};
const std::string ChineseVerse =
    "神愛世人，甚至將他的獨生子賜給他們，叫一切信他的，不至滅亡，反得永生。因為神差他的兒子降世，不是要定世人的罪，"
    "乃是要叫世人因他得救。";
const std::vector<std::string> WordsNumbers = {
    VerseLine(1, 1, "love is patient."), VerseLine(1, 2, "my love."),     VerseLine(1, 3, "Love, and more"),
    VerseLine(1, 4, "beloved lovely"),   VerseLine(1, 5, "the love of God"), VerseLine(1, 6, "(love)"),
    VerseLine(1, 7, "love"),
};

class ScriptSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBook(John, SpanishJohn);
    WriteBook(Genesis, GreekGenesis);
    WriteBook(Exodus, RussianExodus);
    WriteBook(Leviticus, {VerseLine(1, 1, ChineseVerse)});
    WriteBook(Numbers, WordsNumbers);
  }
  // The batch search's output over the scratch directory.
  std::string Search(int book, const std::string& string, int caseMode, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {std::to_string(book), string, "--case", std::to_string(caseMode),
                                          "--drive-dir", directory.path().string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", std::nullopt);
    const BatchArguments parsed = ParseBatchArguments(arguments);
    EXPECT_TRUE(parsed.request) << parsed.error;
    if (!parsed.request) return {};
    return Captured([&](std::FILE* out) { return RunBatchSearch(*parsed.request, out, stderr); }).second;
  }
  // The references of the verses found: the lines that begin with one.
  static std::vector<std::string> Found(const std::string& output) {
    static const std::regex reference("^[0-9]{2,3}:[0-9]{2,3} ");
    std::vector<std::string> found;
    for (const std::string& line : SplitCrLfLines(output))
      if (std::regex_search(line, reference)) found.push_back(line.substr(0, line.find(' ')));
    return found;
  }
  ScratchDirectory directory;
};

using References = std::vector<std::string>;

// A search of a table: the book, the string as typed, the case mode, and the verses it finds.
struct SearchCase {
  int book;
  const char* string;
  int caseMode;
  References found;
};

TEST_F(ScriptSearchTest, EachCaseModeFindsTheVersesOfItsRuleInEveryScript) {
  const References jesus = {"01:29", "01:36"}, angel = {"01:51", "05:03"};
  const SearchCase cases[] = {
      // Mixed Case: the string in small letters and with its first letter raised, whatever was typed.
      {John, "jesús", CaseMixed, jesus},
      {John, "Jesús", CaseMixed, jesus},
      {John, "JESÚS", CaseMixed, jesus},
      {John, "¿quién", CaseMixed, {"05:01", "05:02"}},
      {John, "¿QUIÉN", CaseMixed, {"05:01", "05:02"}},
      // Case Sensitive: as typed and raised.
      {John, "jesús", CaseSensitive, jesus},
      {John, "JESÚS", CaseSensitive, {"05:01"}},
      {John, "aquí", CaseSensitive, {"01:29", "01:36", "01:51"}},
      {John, "¿quién", CaseSensitive, {"05:01", "05:02"}},
      // UPPER and lower case fold the case and nothing else: Á is not A, so no "evangelio".
      {John, "ángel", CaseUpper, angel},
      {John, "Ángel", CaseUpper, angel},
      {John, "ÁNGEL", CaseUpper, angel},
      {John, "ángel", CaseLower, angel},
      {John, "ÁNGEL", CaseLower, angel},
      {John, "jesús", CaseUpper, {"01:29", "01:36", "05:01"}},
      {John, "JESÚS", CaseLower, {"01:29", "01:36", "05:01"}},
      {John, "señor", CaseUpper, {"05:03"}},
      // Greek: the tonos is an accent and is kept; ς and σ are one letter when the case is folded.
      {Genesis, "θεός", CaseMixed, {"01:01", "01:02"}},
      {Genesis, "Θεός", CaseMixed, {"01:01", "01:02"}},
      {Genesis, "θεός", CaseUpper, {"01:01", "01:02"}},
      {Genesis, "ΘΕΟΣ", CaseUpper, {"01:03"}},
      {Genesis, "κυριος", CaseLower, {"01:03"}},
      {Genesis, "ΚΥΡΙΟΣ", CaseMixed, {}},
      {Genesis, "σ", CaseLower, {"01:01", "01:02", "01:03", "01:04"}},
      {Genesis, "ς", CaseUpper, {"01:01", "01:02", "01:03", "01:04"}},
      {Genesis, "ς", CaseSensitive, {"01:01", "01:02", "01:03", "01:04"}},  // ς and its capital Σ
      // Russian.
      {Exodus, "бог", CaseMixed, {"01:01", "01:03"}},
      {Exodus, "БОГ", CaseUpper, {"01:01", "01:02", "01:03"}},
      {Exodus, "Бог", CaseLower, {"01:01", "01:02", "01:03"}},
      {Exodus, "БОГ", CaseSensitive, {"01:02"}},
      // Chinese has no case: every mode finds the characters.
      {Leviticus, "神", CaseMixed, {"01:01"}},
      {Leviticus, "永生", CaseUpper, {"01:01"}},
      {Leviticus, "世人", CaseLower, {"01:01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.string) + " in case mode " + std::to_string(c.caseMode));
    EXPECT_EQ(Found(Search(c.book, c.string, c.caseMode)), c.found);
  }
}

TEST_F(ScriptSearchTest, AccentsIgnoredFindEveryAccentOfTheWordAndShowTheVersesAsWritten) {
  const SearchCase cases[] = {
      {John, "jesus", CaseMixed, {"01:29", "01:36", "05:03"}},
      {John, "jesús", CaseMixed, {"01:29", "01:36", "05:03"}},
      {John, "jesus", CaseLower, {"01:29", "01:36", "05:01", "05:03"}},
      {John, "JESUS", CaseUpper, {"01:29", "01:36", "05:01", "05:03"}},
      {John, "Jesus", CaseSensitive, {"01:29", "01:36", "05:03"}},
      {John, "corazon", CaseMixed, {"05:02"}},
      {John, "quien", CaseLower, {"05:01", "05:02"}},
      {John, "angel", CaseUpper, {"01:51", "05:02", "05:03"}},  // now "evangelio" too: its letters are those
      {Genesis, "ΘΕΟΣ", CaseUpper, {"01:01", "01:02", "01:03"}},
      {Genesis, "θεος", CaseMixed, {"01:01", "01:02"}},
      {Genesis, "ΘΕΟΣ", CaseMixed, {"01:01", "01:02"}},  // lowered as Greek writes it: θεος, Θεος
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.string) + " in case mode " + std::to_string(c.caseMode));
    EXPECT_EQ(Found(Search(c.book, c.string, c.caseMode, {"--accents", "ignore"})), c.found);
    EXPECT_EQ(Found(Search(c.book, c.string, c.caseMode, {"--accents=keep", "--accents", "ignore"})), c.found);
  }
  // The verses keep their accents; UPPER CASE shows them in capitals, accents and all.
  const std::vector<std::string> mixed = SplitCrLfLines(Search(John, "jesus", CaseMixed, {"--accents", "ignore"}));
  ASSERT_GE(mixed.size(), 3u);
  EXPECT_EQ(mixed[0], "Search String: jesus Jesus");
  EXPECT_EQ(mixed[2], "01:29 El siguiente día ve Juan á Jesús que venía á él, y dice: He aquí el ");
  const std::vector<std::string> upper = SplitCrLfLines(Search(John, "jesus", CaseUpper, {"--accents", "ignore"}));
  ASSERT_GE(upper.size(), 3u);
  EXPECT_EQ(upper[2], "01:29 EL SIGUIENTE DÍA VE JUAN Á JESÚS QUE VENÍA Á ÉL, Y DICE: HE AQUÍ EL ");
  // Without the option, nothing is found for the bare spelling but the bare verse.
  EXPECT_EQ(Found(Search(John, "jesus", CaseMixed)), (References{"05:03"}));
}

// A string given with a combining accent is taken in composed form, as the book files hold their text.
TEST_F(ScriptSearchTest, TheSearchStringIsTakenInComposedForm) {
  EXPECT_EQ(Found(Search(John, "Jesu\xCC\x81s", CaseSensitive)), (References{"01:29", "01:36"}));
}

TEST_F(ScriptSearchTest, WholeWordsLetAStarMatchSignsAndTheVersesEdges) {
  // The independent count: a word between non-word characters, in any case, as grep -iw counts it.
  const std::regex word("(^|[^A-Za-z0-9])love([^A-Za-z0-9]|$)", std::regex::icase);
  References expected;
  for (const std::string& line : WordsNumbers)
    if (std::regex_search(line.substr(6), word)) expected.push_back(line.substr(0, 5));
  EXPECT_EQ(expected, (References{"01:01", "01:02", "01:03", "01:05", "01:06", "01:07"}));
  EXPECT_EQ(Found(Search(Numbers, "*love*", CaseMixed, {"--whole-words"})), expected);
  // Without it a star is a space: " love " only.
  EXPECT_EQ(Found(Search(Numbers, "*love*", CaseMixed)), (References{"01:01", "01:05"}));
  // A star at one end only, and in other scripts: letters of every script belong to words.
  const References all = {"01:01", "01:02", "01:03", "01:04", "01:05", "01:06", "01:07"};
  EXPECT_EQ(Found(Search(Numbers, "*love", CaseMixed, {"--whole-words"})), all);  // "lovely" begins with it
  EXPECT_EQ(Found(Search(Numbers, "love*", CaseMixed, {"--whole-words"})),
            (References{"01:01", "01:02", "01:03", "01:05", "01:06", "01:07"}));
  EXPECT_EQ(Found(Search(Numbers, "*lov", CaseMixed, {"--whole-words"})), all);
  EXPECT_EQ(Found(Search(Exodus, "*любовь*", CaseLower, {"--whole-words"})), (References{"01:02"}));
  EXPECT_EQ(Found(Search(Exodus, "*любовь*", CaseLower)), (References{}));
  EXPECT_EQ(Found(Search(Exodus, "*бог*", CaseLower, {"--whole-words"})), (References{"01:01", "01:02"}));
  EXPECT_EQ(Found(Search(John, "*jesús*", CaseMixed, {"--whole-words"})), (References{"01:29", "01:36"}));
  EXPECT_EQ(Found(Search(John, "*jesus*", CaseMixed, {"--whole-words", "--accents", "ignore"})),
            (References{"01:29", "01:36", "05:03"}));
}

TEST(ScriptSearchRealText, WholeWordsOverJohnFindWhatGrepCountsAsWords) {
  ScratchDirectory directory;
  if (!PutRealTextInto(directory.path())) GTEST_SKIP() << "the real text is not available";
  std::ifstream john(directory.path() / "BOOK43", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(john)), std::istreambuf_iterator<char>());
  const std::regex word("(^|[^A-Za-z0-9])love([^A-Za-z0-9]|$)", std::regex::icase);
  const std::regex spaced(" (love|Love) ");
  long words = 0, spacedWords = 0;
  for (const std::string& line : SplitCrLfLines(bytes)) {
    words += std::regex_search(line, word);
    spacedWords += std::regex_search(line, spaced);
  }
  EXPECT_EQ(words, 19);
  EXPECT_EQ(spacedWords, 17);
  const auto total = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = {"43", "*love*", "--drive-dir", directory.path().string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ScopedEnvironment driveC("SCROLLDESK_DRIVE_C", std::nullopt);
    const BatchArguments parsed = ParseBatchArguments(arguments);
    const std::string out =
        Captured([&](std::FILE* stream) { return RunBatchSearch(*parsed.request, stream, stderr); }).second;
    return std::stol(out.substr(out.rfind("Total Count:") + 12));
  };
  EXPECT_EQ(total({"--whole-words"}), words);
  EXPECT_EQ(total({}), spacedWords);
}

// A Chinese verse is cut at 74 columns, two to a character, never inside one; the lines put together are the
// verse.
TEST_F(ScriptSearchTest, AChineseVerseIsCutByDisplayColumns) {
  const std::vector<std::string> lines = SplitCrLfLines(Search(Leviticus, "神", CaseMixed));
  ASSERT_EQ(lines.size(), 5u);  // the string, the header, two display lines, the total
  EXPECT_EQ(DisplayColumns(lines[2]), 74);
  EXPECT_EQ(lines[2], "01:01 " + ChineseVerse.substr(0, 34 * 3));
  EXPECT_EQ(lines[2] + lines[3], VerseLine(1, 1, ChineseVerse));
}

// Folded text that changes its length (accents left out, a Kelvin sign that is k in small letters) is
// searched over many windows of a book: every verse is found whole, with its own reference and text.
TEST_F(ScriptSearchTest, TextWhoseFoldChangesItsLengthIsSearchedAcrossEveryWindow) {
  std::vector<std::string> verses;
  for (int i = 0; i < 4000; ++i)
    verses.push_back(VerseLine(1 + i / 100, 1 + i % 100, "Él dijo: señor Jesús, ¿qué haré? \xE2\x84\xAA" +
                                                             std::to_string(i)));
  WriteBook(John, verses);
  const std::string ignored = Search(John, "jesus", CaseMixed, {"--accents", "ignore"});
  EXPECT_TRUE(ignored.ends_with("Total Count: 4000\r\n")) << ignored.substr(ignored.size() - 80);
  std::vector<std::string> shown;
  for (const std::string& line : SplitCrLfLines(ignored))
    if (line.size() > 5 && line[2] == ':') shown.push_back(line);
  EXPECT_EQ(shown, verses);
  const std::string lower = Search(John, "k3999", CaseLower);
  EXPECT_EQ(Found(lower), (References{"40:100"}));
  EXPECT_NE(lower.find("40:100 él dijo: señor jesús, ¿qué haré? k3999\r\n"), std::string::npos);
  EXPECT_TRUE(Search(John, "k", CaseLower).ends_with("Total Count: 4000\r\n"));
}

// On screen: the field's text is searched as typed, and SEARCH.OPT's options apply: "jesus" with accents ignored finds Jesús, and the result line shows what was typed.
TEST(ScriptSearchOnScreen, TheOptionsOfTheOptionsFileApplyToASearchTypedOnScreen) {
  ProgramHarness harness;
  WriteBook(John, SpanishJohn);
  Settings settings;
  settings.searchDisplay = 0;  // the verses shown as they are found
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  WriteFile("SEARCH.OPT", "accents ignore\r\nwhole-words on\r\n");
  constexpr int F10 = 68;
  harness.terminal.press(F10);
  harness.terminal.type("43\r*jesús*\r");
  harness.terminal.type(" ");
  harness.RunFromMainScreenAndQuit();
  const std::vector<std::string> lines = WorkFileLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Search String:  jesus   Jesus ");
  EXPECT_EQ(lines.back(), "-->  jesus   Jesus   Total Count: 3");
  const Screen& result = harness.terminal.screensAtKeys.at(1 + 3 + 8);  // F10, "43" Enter, "*jesús*" Enter
  EXPECT_EQ(ScreenTextUtf8(result, 25, 2, 45), "Found 3 Scripture's with  jesus / Jesus      ");
  EXPECT_EQ(ScreenTextUtf8(result, 4, 4, 60), "01:29 El siguiente día ve Juan á Jesús que venía á él, y dic");
}

TEST(ScriptSearchOptions, AccentsAndWholeWordsAreReadAsTheirValuesSay) {
  EXPECT_TRUE(ParseBatchOptions({"--accents", "ignore"}).matching.accentsIgnored);
  EXPECT_TRUE(ParseBatchOptions({"--accents=ignore"}).matching.accentsIgnored);
  EXPECT_FALSE(ParseBatchOptions({"--accents", "keep"}).matching.accentsIgnored);
  EXPECT_FALSE(ParseBatchOptions({}).matching.accentsIgnored);
  EXPECT_FALSE(ParseBatchOptions({}).matching.wholeWords);
  EXPECT_TRUE(ParseBatchOptions({"--whole-words"}).matching.wholeWords);
  EXPECT_EQ(ParseBatchOptions({"--accents", "off"}).error,
            "--accents takes ignore (jesus finds Jesús) or keep (the default), not \"off\"");
  EXPECT_EQ(ParseBatchOptions({"--accents"}).error, "--accents needs a value");
  EXPECT_EQ(ParseBatchOptions({"--whole-words=yes"}).error, "unknown option --whole-words=yes");
}

}  // namespace
}  // namespace sd::test
