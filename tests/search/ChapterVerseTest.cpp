// The chapter-and-verse lookup: the form's field checks and paging, the request list, the lookup with its
// headers, and leaving it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "harness/Harness.h"
#include "search/ChapterVerse.h"
#include "search/TranslationRecord.h"
#include "common/BookTable.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

constexpr int F9 = 67, PgUp = 73, PgDn = 81, Up = 72, CtrlEnd = 117;

// A few verses of John, Genesis and the Psalms; enough to look verses up by reference.
void WriteFixtureBooks() {
  WriteFile("BOOK01", "01:01 In the beginning God created the heaven and the earth.\r\n"
                      "01:02 And the earth was without form, and void.\r\n");
  WriteFile("BOOK19", "01:05 Therefore the ungodly shall not stand in the judgment.\r\n"
                      "101:05 Whoso privily slandereth his neighbour, him will I cut off.\r\n");
  WriteFile("BOOK43", "03:15 That whosoever believeth in him should not perish.\r\n"
                      "03:16 For God so loved the world, that he gave his only begotten Son.\r\n"
                      "03:17 For God sent not his Son into the world to condemn the world.\r\n");
}

class ChapterVerseTest : public ::testing::Test {
 protected:
  ChapterVerseTest() {
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    WriteFixtureBooks();
    harness.terminal.press(F9);
  }
  // Types one request: book, chapter and verse, each ended with Enter.
  void Request(const std::string& book, const std::string& chapter, const std::string& verse) {
    harness.terminal.type(book + "\r" + chapter + "\r" + verse + "\r");
  }
  int RunAndQuit() { return harness.RunFromMainScreenAndQuit(); }
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  ProgramHarness harness;
};

TEST_F(ChapterVerseTest, TheFormShowsTheReferenceListAndItsPrompts) {
  harness.terminal.type("\x1b");  // leave the form at once
  RunAndQuit();
  const Screen& form = AtKey(1);
  EXPECT_EQ(Text(form, 1, 8, 64), "Press  PgUp  or  PgDn  keys to view Bible Book Reference numbers");
  EXPECT_EQ(Text(form, 3, 6, 23), "\xC9[BIBLE BOOK REFERENCE]");
  EXPECT_EQ(Text(form, 4, 9, 10), "01-Genesis");
  EXPECT_EQ(Text(form, 21, 9, 6), "18-Job");
  EXPECT_EQ(form.attribute(4, 9), MakeAttribute(0, 7));
  EXPECT_EQ(Text(form, 7, 46, 22), "CHAPTER & VERSE SEARCH");
  EXPECT_EQ(Text(form, 10, 39, 32), "Enter Bible Book Number (01-66):");
  EXPECT_EQ(Text(form, 18, 37, 39), " Press  Ctrl-End  key to begin search  ");
  EXPECT_EQ(ReadFile("TEMP.BIB"), "");
}

TEST_F(ChapterVerseTest, PagingRunsRoundForwardsAndStopsAtGenesisBackwards) {
  for (int key : {PgDn, PgDn, PgDn, PgUp, PgDn, PgUp, PgUp}) harness.terminal.press(key);
  harness.terminal.type("\x1b");
  RunAndQuit();
  EXPECT_EQ(Text(AtKey(2), 4, 9, 9), "19-Psalms");
  EXPECT_EQ(Text(AtKey(2), 21, 9, 15), "36-Zephaniah   ");
  EXPECT_EQ(Text(AtKey(3), 4, 9, 9), "37-Haggai");
  EXPECT_EQ(Text(AtKey(4), 4, 9, 10), "55-2 Timot");
  EXPECT_EQ(Text(AtKey(4), 15, 9, 13), "66-Revelation");
  EXPECT_EQ(Text(AtKey(4), 16, 9, 10), "01-Genesis");
  EXPECT_EQ(Text(AtKey(4), 21, 9, 9), "06-Joshua");
  EXPECT_EQ(Text(AtKey(5), 4, 9, 10), "01-Genesis");  // the list had run round to book 6
  EXPECT_EQ(Text(AtKey(6), 4, 9, 9), "19-Psalms");
  EXPECT_EQ(Text(AtKey(7), 4, 9, 10), "01-Genesis");  // the 18 books before 19-36
  EXPECT_EQ(Text(AtKey(8), 4, 9, 10), "01-Genesis");  // never back past Genesis
  EXPECT_EQ(Text(AtKey(8), 21, 9, 6), "18-Job");
}

TEST_F(ChapterVerseTest, WrongInputReopensTheSameField) {
  harness.terminal.type("67\r");   // book out of range
  harness.terminal.press(dos::Del);      // Del twice to clear the field
  harness.terminal.press(dos::Del);
  harness.terminal.type("0\r");    // book 0
  harness.terminal.press(dos::Del);
  harness.terminal.type("5\r");    // accepted: 05
  harness.terminal.type("1a\r");   // chapter with a letter
  harness.terminal.press(dos::Del);
  harness.terminal.press(dos::Del);
  harness.terminal.type("3\r");    // 03
  harness.terminal.type("7-5\r");  // a backwards range
  for (int i = 0; i < 3; ++i) harness.terminal.press(dos::Del);
  harness.terminal.type("5-\r");   // nothing after the hyphen
  for (int i = 0; i < 2; ++i) harness.terminal.press(dos::Del);
  harness.terminal.type("7\r");    // 07
  harness.terminal.type("\x1b");
  RunAndQuit();
  EXPECT_EQ(ReadFile("TEMP.BIB"), "05\r\n03:07\r\n");
  EXPECT_EQ(harness.Beeps(), 0);  // wrong input gives no message and no sound
}

TEST_F(ChapterVerseTest, AVerseRangeWritesOneRequestPerVerse) {
  Request("5", "3", "5-7");
  harness.terminal.type("\x1b");
  RunAndQuit();
  EXPECT_EQ(ReadFile("TEMP.BIB"), "05\r\n03:05\r\n05\r\n03:06\r\n05\r\n03:07\r\n");
}

TEST_F(ChapterVerseTest, UpGoesBackAFieldAndWhatIsTypedThereIsTaken) {
  harness.terminal.type("43\r3\r");
  harness.terminal.press(Up);  // from the verse field to the chapter field
  harness.terminal.press(Up);  // and to the book field
  harness.terminal.press(Up);  // the first field: it stays
  harness.terminal.press(dos::Del);  // Del twice: book 5 instead of 43
  harness.terminal.press(dos::Del);
  harness.terminal.type("5\r");
  harness.terminal.press(dos::Del);  // chapter 4 instead of 3
  harness.terminal.press(dos::Del);
  harness.terminal.type("4\r7\r\x1b");
  RunAndQuit();
  // The keys after the F9 that opened the form: 43, Enter, 3, Enter, then the three Ups.
  const int fieldRows[] = {14, 12, 10};  // verse, chapter and book field
  for (int up = 0; up < 3; ++up) {
    EXPECT_EQ(AtKey(6 + up).cursor.row, fieldRows[up]) << "at Up " << up + 1;
    EXPECT_TRUE(AtKey(6 + up).cursor.visible) << "at Up " << up + 1;
  }
  EXPECT_EQ(AtKey(9).cursor.row, 10) << "the Up on the book field stays there";
  EXPECT_EQ(AtKey(9).cursor.column, 72);
  EXPECT_EQ(Text(AtKey(9), 12, 71, 3), "03 ");  // the chapter typed before stays shown
  EXPECT_EQ(ReadFile("TEMP.BIB"), "05\r\n04:07\r\n");
  EXPECT_EQ(TheScreen().cursor.visible, false);
}

// The book field takes a name of the drive's books that fits its two characters, as --lookup takes it; on a
// translation's drive its own names and short forms: Jn is John either way, Gn Genesis only in Spanish, and Es,
// Esdras or Ester there, reopens the field. The number then stands in the field.
TEST_F(ChapterVerseTest, TheBookFieldTakesTheDrivesShortNames) {
  const struct {
    bool spanish;
    const char* typed;
    const char* shown;  // the book number the request is for; "" when the field stays open
  } cases[] = {
      {false, "Jn", "43"}, {false, "Ps", "19"}, {false, "Zz", ""}, {false, "Ju", ""},
      {true, "Jn", "43"},  {true, "Gn", "01"},  {true, "Es", ""},  {true, "Sa", "19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spanish ? "Spanish " : "") + c.typed);
    ProgramHarness run;
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    WriteFixtureBooks();
    std::vector<std::string> names;
    for (int book = 1; book <= BookCount; ++book) names.push_back(BookDisplayNames[book - 1].substr(3).data());
    names[0] = "G\u00E9nesis", names[14] = "Esdras", names[16] = "Ester", names[18] = "Salmos", names[42] = "Juan";
    if (c.spanish) WriteFile(TranslationNamesFile, FormatTranslationNames({"RV", "es", names, {}}));
    run.terminal.press(F9);
    run.terminal.type(std::string(c.typed) + (*c.shown ? "\r1\r1\r" : "\r"));
    run.terminal.type("\x1b");
    run.RunFromMainScreenAndQuit();
    EXPECT_EQ(ReadFile("TEMP.BIB"), *c.shown ? std::string(c.shown) + "\r\n01:01\r\n" : "");
  }
}

TEST_F(ChapterVerseTest, CtrlEndWithNoRequestsReturnsToTheMainScreen) {
  harness.terminal.press(CtrlEnd);
  RunAndQuit();
  EXPECT_EQ(Text(AtKey(2), 3, 5, 20), " Word/Phrase Search ");
  EXPECT_FALSE(std::filesystem::exists("{PRNSYS}.FIL"));
}

TEST_F(ChapterVerseTest, RequestsForOneBookShareTheirHeader) {
  Request("43", "3", "16");
  harness.terminal.type("\r3\r17\r");  // the book text stays as the default
  harness.terminal.press(dos::Del);  // Del twice: a new book
  harness.terminal.press(dos::Del);
  Request("1", "1", "1");
  harness.terminal.press(CtrlEnd);
  harness.terminal.type(" ");
  RunAndQuit();
  const std::string john = "John" + std::string(73, '-');
  const std::string genesis = "Genesis" + std::string(70, '-');
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"),
            "Search String:  \r\n" + john + "\r\n" +
                "03:16 For God so loved the world, that he gave his only begotten Son.\r\n"
                "03:17 For God sent not his Son into the world to condemn the world.\r\n" +
                genesis + "\r\n" + "01:01 In the beginning God created the heaven and the earth.\r\n");
  const Screen& results = harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 3);
  EXPECT_EQ(Text(results, 25, 29, 22), "CHAPTER & VERSE SEARCH");
  EXPECT_EQ(Text(results, 3, 2, 5), " John");
  EXPECT_EQ(Text(results, 6, 2, 8), " Genesis");
}

TEST_F(ChapterVerseTest, TheEarliestLineWithTheReferenceWinsAndAMissingVerseAddsOnlyItsHeader) {
  Request("19", "1", "5");
  harness.terminal.press(dos::Del);
  harness.terminal.press(dos::Del);
  Request("43", "9", "99");
  harness.terminal.press(CtrlEnd);
  harness.terminal.type(" ");
  RunAndQuit();
  const std::string bytes = ReadFile("{PRNSYS}.FIL");
  EXPECT_NE(bytes.find("\r\n01:05 Therefore"), std::string::npos);
  EXPECT_EQ(bytes.find("101:05"), std::string::npos);
  // The last request was not found: its header only, then the total line with empty patterns.
  EXPECT_TRUE(bytes.ends_with("John" + std::string(73, '-') + "\r\n-->    Total Count: 1\r\n")) << bytes;
}

TEST_F(ChapterVerseTest, EscDuringTheLookupEndsItWithTheResultScreen) {
  Request("43", "3", "16");
  harness.terminal.type("\r3\r17\r");
  harness.terminal.press(CtrlEnd);
  harness.terminal.pressWhileBusy("\x1b");
  harness.terminal.type(" ");
  RunAndQuit();
  const std::string bytes = ReadFile("{PRNSYS}.FIL");
  EXPECT_EQ(bytes.find("03:16"), std::string::npos);  // Esc before the first book was scanned
  EXPECT_EQ(bytes.find("Total Count"), std::string::npos);
  const auto& screens = harness.terminal.screensAtKeys;
  EXPECT_EQ(Text(screens.at(screens.size() - 3), 25, 29, 22), "CHAPTER & VERSE SEARCH");
  EXPECT_EQ(harness.program.state.search.VerseMode, VerseLookup::Off);
}

// A range runs to the chapter's last verse, learnt from the book file; beyond it nothing is asked for, so a
// huge range neither floods the request list nor loses what it found.
TEST_F(ChapterVerseTest, AVerseRangeRunsNoFurtherThanTheChaptersLastVerse) {
  std::string psalms;
  for (int verse = 1; verse <= 6; ++verse) psalms += "01:0" + std::to_string(verse) + " Psalm one verse.\r\n";
  psalms += "02:01 Why do the heathen rage.\r\n";
  WriteFile("BOOK19", psalms);
  Request("19", "1", "1-30000");
  harness.terminal.press(CtrlEnd);
  harness.terminal.type(" ");
  RunAndQuit();
  std::string requests, found;
  for (int verse = 1; verse <= 6; ++verse) {
    requests += "19\r\n01:0" + std::to_string(verse) + "\r\n";
    found += "01:0" + std::to_string(verse) + " Psalm one verse.\r\n";
  }
  EXPECT_EQ(ReadFile("TEMP.BIB"), requests);
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), "Search String:  \r\nPsalms" + std::string(71, '-') + "\r\n" + found);
}

TEST(RequestRanges, TheChaptersLastVerseOrTheLongestChapterBoundARange) {
  const std::string book = "01:01 a\r\n01:02 b\r\n01:03 c\r\n02:01 d\r\n101:05 e\r\n";
  EXPECT_EQ(LastVerseIn(book, 1), 3);
  EXPECT_EQ(LastVerseIn(book, 2), 1);
  EXPECT_EQ(LastVerseIn(book, 101), 5);
  EXPECT_EQ(LastVerseIn(book, 4), 0);
  EXPECT_EQ(LastVerseIn("", 1), 0);

  struct Case {
    std::string verses;
    int lastVerse;
    std::vector<std::string> references;
  };
  const std::vector<Case> cases = {
      {"2-30000", 3, {"01:02", "01:03"}},
      {"1-2", 3, {"01:01", "01:02"}},
      {"5-9", 3, {"01:05"}},  // wholly beyond the chapter: its first verse alone, which is not found
      {"1-5", 0, {"01:01"}},  // a chapter not in the book
      {"7-5", 3, {}},         // backwards: the verse field again
  };
  for (const Case& c : cases) {
    std::vector<std::string> references;
    for (const auto& [bookText, reference] : RequestsFor("19", "01", c.verses, c.lastVerse)) {
      EXPECT_EQ(bookText, "19");
      references.push_back(reference);
    }
    EXPECT_EQ(references, c.references) << c.verses;
  }
}

TEST(RequestRanges, WithoutTheBookFileARangeRunsToTheLongestChapter) {
  ScratchDirectory directory;
  WriteFile("BOOK19", "01:01 a\r\n01:02 b\r\n");
  EXPECT_EQ(RangeLimit("C:", 19, 1), 2);
  EXPECT_EQ(RangeLimit("C:", 20, 1), LongestChapterVerses);
  ASSERT_EQ(mkfifo("BOOK21", 0644), 0);  // a FIFO is no book file, and reading it must not wait
  EXPECT_EQ(RangeLimit("C:", 21, 1), LongestChapterVerses);
  EXPECT_EQ(RequestsFor("20", "01", "1-30000", RangeLimit("C:", 20, 1)).size(), 176u);
}

// A FIFO named TEMP.BIB, with or without a reader, is refused like a file that cannot be opened: the error
// window, and the program goes on instead of waiting for ever.
TEST(ChapterVerseRequestList, AFifoNamedTempBibDoesNotHoldTheProgram) {
  for (const bool withReader : {false, true}) {
    ProgramHarness harness;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    ASSERT_EQ(mkfifo(RequestFileName, 0644), 0);
    const int reader = withReader ? open(RequestFileName, O_RDONLY | O_NONBLOCK) : -1;
    harness.terminal.press(F9);
    harness.terminal.type(" ");  // closes the error window
    harness.RunFromMainScreenAndQuit();
    if (reader >= 0) close(reader);
    const auto& screens = harness.terminal.screensAtKeys;
    EXPECT_EQ(ScreenHarness::TextOf(screens.at(1), 9, 17, 48), "          Error #  75: path or file access error")
        << withReader;
  }
}

TEST(RequestList, ItemsRunToACommaOrTheLineEnd) {
  const auto requests = ParseRequestList("  05\r\n03:07, rest\r\n43\r\n03:16\r\n19");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], (std::pair<std::string, std::string>{"05", "03:07"}));
  EXPECT_EQ(requests[1], (std::pair<std::string, std::string>{"43", "03:16"}));
  EXPECT_TRUE(RequestsFor("05", "03", "7-5", 176).empty());
  EXPECT_EQ(RequestsFor("05", "03", "09-10", 176).size(), 2u);
  EXPECT_EQ(RequestsFor("05", "03", "09-10", 176)[0].second, "03:09");
  EXPECT_EQ(RequestsFor("05", "119", "005", 176)[0].second, "119:005");  // several digits stay as typed
}

}  // namespace
}  // namespace sd::test
