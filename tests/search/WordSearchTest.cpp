// The word/phrase search run through the whole program on the scripted terminal: the two prompts and their
// cancel paths, the scan on screen with its pauses and aborts, the missing-book window, the result screen,
// the work file, a result larger than the string store, the store's figure over many searches, and a full
// disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "harness/Harness.h"
#include "harness/Keys.h"
#include "search/BatchRuns.h"
#include "search/BatchSearch.h"
#include "search/ScanEngine.h"
#include "search/SearchFixtures.h"
#include "services/ServiceTestSupport.h"
#include "common/ConfigFile.h"
#include "common/FixedTexts.h"

namespace sd::test {
namespace {

constexpr int F10 = 68, Del = 83, AltF3 = 106;
const Key Esc = "\x1b";

// One run of the program from its main screen, with the keys scripted beforehand.
class SearchSession {
 public:
  explicit SearchSession(const Settings& settings = {}) {
    AttachConsole(&terminal, &harness.clock);
    WriteFile("SEARCH.CFG", FormatConfig(settings));
  }
  ~SearchSession() { AttachConsole(nullptr, nullptr); }

  // Each adds to the script and returns the index of its (first) key in screensAtKeys.
  std::size_t Press(const Key& key) {
    script_.press(key);
    return script_.size() - 1;
  }
  std::size_t Type(std::string_view text) {
    script_.type(text);
    return script_.size() - text.size();
  }
  // The index the next key scripted will have.
  std::size_t NextKey() const { return script_.size(); }
  // A key typed while the search runs, seen by its polling for Esc.
  std::size_t Busy(const Key& key) {
    script_.whileBusy(key);
    return script_.size() - 1;
  }
  // F10 from the Search menu, then the books and the search string, each ended with Enter.
  void StartSearch(std::string_view books, std::string_view searchString) {
    Press(ExtendedKey(F10));
    Type(std::string(books) + "\r");
    Type(std::string(searchString) + "\r");
  }
  // Runs the program from the main screen; Esc and Y at the Search menu end it.
  void Run() {
    Type("\x1by");
    script_.scriptOn(terminal);
    harness.Run("X");
    EXPECT_TRUE(terminal.scriptEmpty());
  }
  const Screen& At(std::size_t index) const { return terminal.screensAtKeys.at(index); }
  bool AnyResultScreen() const {
    for (const Screen& screen : terminal.screensAtKeys)
      if (Text(screen, 1, 4, 19) == "SEARCH IS COMPLETED") return true;
    return false;
  }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  static std::string Row(const Screen& screen, int row) { return ScreenHarness::RowOf(screen, row); }
  // The main screen with the Search menu open on it.
  static bool OnMainScreen(const Screen& screen) {
    return Text(screen, 25, 23, static_cast<int>(MainScreenBottomText.size())) == MainScreenBottomText &&
           Text(screen, 3, 5, 20) == " Word/Phrase Search ";
  }

  ProgramHarness harness;
  HookedTerminal terminal{harness.clock};

 private:
  Keys script_;
};

// The verse of each fixture book: one per book, holding the word love.
std::string LoveVerse(int book) { return VerseLine(1, 1, "love in book " + TwoDigits(book)); }
void WriteEveryBook() {
  for (int book = 1; book <= BookCount; ++book) WriteBook(book, {LoveVerse(book), VerseLine(1, 2, "nothing")});
}
std::string ShortNameOf(int book) { return std::string(BookDisplayNames[book - 1].substr(3)); }

const std::string OldWorkFile = "old results\r\n";

// What a row shows from column 4 over the length of an expected verse line.
std::string Shown(const Screen& screen, int row, const std::string& line) {
  return ScreenHarness::TextOf(screen, row, 4, static_cast<int>(line.size()));
}

// Padded to the width of a screen row.
std::string RowText(std::string text) {
  text.resize(ScreenColumns, ' ');
  return text;
}

TEST(WordSearchTest, TheBookFieldChoosesTheBooksSearched) {
  const struct {
    const char* typed;
    std::vector<int> books;
  } cases[] = {
      {"19", {19}},
      {"40-66", {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
                 66}},
      {"1&40", {1, 40}},
      {"5&5", {5}},
      {"3 - 7", {3, 4, 5, 6, 7}},
      {" 3-7", {3, 4, 5, 6, 7}},
      {"12a", {12}},
  };
  Settings displayOff;
  displayOff.searchDisplay = 1;  // no page pauses
  for (const auto& c : cases) {
    SearchSession session(displayOff);
    WriteEveryBook();
    session.StartSearch(c.typed, "love");
    session.Press(Esc);
    session.Run();
    std::vector<std::string> expected{"Search String: love Love"};
    for (int book : c.books) {
      expected.push_back(Header(ShortNameOf(book)));
      expected.push_back(LoveVerse(book));
    }
    expected.push_back("--> love Love  Total Count: " + std::to_string(c.books.size()));
    EXPECT_EQ(WorkFileLines(), expected) << '"' << c.typed << '"';
  }
}

// Books that name no search are refused at the book prompt with the warning: the field keeps what was typed
// for correction, the search string is not asked, and the previous results stay as they were.
TEST(WordSearchTest, ABookFieldThatNamesNoSearchIsRefusedAndKeptForCorrection) {
  const struct {
    const char* typed;
    const char* field;  // what the five-character field holds
  } cases[] = {{"0", "0"},       {"67", "67"},     {"abc", "abc"},     {"-5", "-5"},      {"0-3", "0-3"},
               {"66-1", "66-1"}, {"40&1", "40&1"}, {"60-70", "60-70"}, {" 3 - 7", " 3 - "}};
  for (const auto& c : cases) {
    SearchSession session;
    WriteEveryBook();
    WriteFile(WorkFileName, OldWorkFile);
    session.Press(ExtendedKey(F10));
    session.Type(std::string(c.typed) + "\r");
    const std::size_t refused = session.Press(Esc);
    session.Run();
    const Screen& screen = session.At(refused);
    EXPECT_EQ(session.Text(screen, 1, 2, 43), "Enter number of book(s) you wish to search:") << c.typed;
    EXPECT_EQ(session.Text(screen, 1, 45, 5), RowText(c.field).substr(0, 5)) << c.typed;
    EXPECT_EQ(session.terminal.beeps(), 1) << c.typed;
    EXPECT_TRUE(session.OnMainScreen(session.At(refused + 1))) << c.typed;
    EXPECT_FALSE(session.AnyResultScreen()) << c.typed;
    EXPECT_EQ(ReadFile(WorkFileName), OldWorkFile) << c.typed;
  }
  // Corrected in the field, the books are searched.
  SearchSession session;
  WriteEveryBook();
  session.Press(ExtendedKey(F10));
  session.Type("67\r");
  session.Press(ExtendedKey(Del));
  session.Press(ExtendedKey(Del));
  session.Type("2\r");
  session.Type("love\r");
  session.Press(Esc);
  session.Run();
  EXPECT_EQ(WorkFileLines(), (std::vector<std::string>{"Search String: love Love", Header("Exodus"), LoveVerse(2),
                                                        "--> love Love  Total Count: 1"}));
}

TEST(WordSearchTest, EscOrAnEmptyAnswerAtEitherPromptCancels) {
  const struct {
    const char* books;        // typed into the book field
    const char* searchString;  // typed into the search-string field, or nullptr when the book field cancels
    const char* what;
  } cases[] = {
      {"19\x1b", nullptr, "Esc at the books"},
      {"\r", nullptr, "no books"},
      {"19\r", "love\x1b", "Esc at the search string"},
      {"19\r", "\r", "no search string"},
  };
  for (const auto& c : cases) {
    SearchSession session;
    WriteEveryBook();
    WriteFile(WorkFileName, OldWorkFile);
    const std::size_t first = session.Press(ExtendedKey(F10));
    std::size_t last = session.Type(c.books) + std::string(c.books).size() - 1;
    if (c.searchString) last = session.Type(c.searchString) + std::string(c.searchString).size() - 1;
    session.Run();
    EXPECT_TRUE(session.OnMainScreen(session.At(last + 1))) << c.what;
    EXPECT_FALSE(session.AnyResultScreen()) << c.what;
    EXPECT_EQ(ReadFile(WorkFileName), OldWorkFile) << c.what;
    if (&c != &cases[0]) continue;
    const Screen& bookList = session.At(first + 1);
    EXPECT_EQ(session.Text(bookList, 1, 2, 43), "Enter number of book(s) you wish to search:");
    EXPECT_EQ(session.Text(bookList, 25, 30, 25), "Press  Esc  key to cancel");
    EXPECT_EQ(session.Text(bookList, 3, 29, 24), "*  BOOKS OF THE BIBLE  *");
    EXPECT_EQ(session.Text(bookList, 4, 2, 78), std::string(78, '\xC4'));
    EXPECT_EQ(session.Text(bookList, 6, 3, 10), "01-Genesis");
    EXPECT_EQ(session.Text(bookList, 6, 61, 10), "04-Numbers");
    EXPECT_EQ(session.Text(bookList, 11, 23, 18), "22-Song of Solomon");
    EXPECT_EQ(session.Text(bookList, 22, 3, 7), "65-Jude");
    EXPECT_EQ(session.Text(bookList, 22, 23, 13), "66-Revelation");
  }
}

TEST(WordSearchTest, ASearchStringWithNothingToLookForIsAskedAgain) {
  for (const char* refused : {"*", "|love", "love|*", "**"}) {
    SearchSession session;
    WriteEveryBook();
    WriteFile(WorkFileName, OldWorkFile);
    session.Press(ExtendedKey(F10));
    session.Type("19\r");
    const std::size_t again = session.Type(std::string(refused) + "\r") + std::string(refused).size() + 1;
    session.Press(Esc);
    session.Run();
    EXPECT_EQ(session.terminal.beeps(), 1) << refused;
    EXPECT_EQ(session.Text(session.At(again), 1, 2, 20), "Enter Search String:") << refused;
    EXPECT_TRUE(session.OnMainScreen(session.At(again + 1))) << refused;
    EXPECT_EQ(ReadFile(WorkFileName), OldWorkFile) << refused;
  }
  // After the refusal a usable string is searched for.
  SearchSession session;
  WriteEveryBook();
  session.Press(ExtendedKey(F10));
  session.Type("19\r");
  session.Type("*\r");
  session.Type("love\r");
  const std::size_t result = session.Press(Esc);
  session.Run();
  EXPECT_EQ(session.Text(session.At(result), 25, 2, 35), "Found 1 Scripture's with love/Love ");
}

// Three books, twelve verses found: the result window, the result screen's rows 1 and 25, the beep and the
// work file.
TEST(WordSearchTest, TheResultScreenAndTheWorkFile) {
  const std::vector<std::vector<std::string>> books{
      {VerseLine(1, 1, "In the beginning"), VerseLine(1, 2, "love one"), VerseLine(1, 3, "Love two"),
       VerseLine(1, 4, "love three"), VerseLine(2, 1, "gloves four"), VerseLine(2, 2, "five beloved")},
      {VerseLine(1, 1, "Love six"), VerseLine(1, 2, "love seven"), VerseLine(1, 3, "LOVE is not found"),
       VerseLine(1, 4, "love eight"), VerseLine(1, 5, "love nine")},
      {VerseLine(1, 1, "love ten"), VerseLine(1, 2, "love eleven"), VerseLine(1, 3, "love twelve")},
  };
  SearchSession session;
  std::vector<std::string> expected{"Search String: love Love"};
  const char* names[] = {"Genesis", "Exodus", "Leviticus"};
  for (int book = 1; book <= 3; ++book) {
    WriteBook(book, books[book - 1]);
    expected.push_back(Header(names[book - 1]));
    for (const std::string& line : books[book - 1])
      if (line.find("ove") != std::string::npos && line.find("LOVE") == std::string::npos) expected.push_back(line);
  }
  expected.push_back("--> love Love  Total Count: 12");
  ASSERT_EQ(expected.size(), 17u);
  session.StartSearch("1-3", "love");
  const std::size_t result = session.Press(Esc);
  session.Run();
  EXPECT_EQ(WorkFileLines(), expected);
  const Screen& screen = session.At(result);
  EXPECT_EQ(session.Row(screen, 25), RowText(" Found 12 Scripture's with love/Love"));
  EXPECT_EQ(screen.attribute(25, 2), MakeAttribute(7, 0));
  EXPECT_EQ(screen.attribute(25, 28), MakeAttribute(10, 0));  // the patterns in the first-letter colour
  EXPECT_EQ(session.Row(screen, 1),
            RowText("   SEARCH IS COMPLETED. . . Press Esc key for menu or F5 to view/edit search."));
  EXPECT_EQ(screen.attribute(1, 4), MakeAttribute(10 + 16, 0));
  EXPECT_EQ(screen.attribute(1, 23), MakeAttribute(7, 0));
  EXPECT_EQ(session.terminal.beeps(), 1);
  // The window: headers at column 2, verses at column 4 with the reference in the first window colour.
  EXPECT_EQ(session.Text(screen, 3, 2, 78), " " + Header("Genesis"));
  EXPECT_EQ(screen.attribute(3, 3), MakeAttribute(15, 0));
  EXPECT_EQ(session.Text(screen, 4, 4, 14), "01:02 love one");
  EXPECT_EQ(screen.attribute(4, 9), MakeAttribute(15, 0));   // "01:02 " up to its space
  EXPECT_EQ(screen.attribute(4, 10), MakeAttribute(2, 0));   // then the verse text
  EXPECT_EQ(session.Text(screen, 9, 3, 6), "Exodus");
  EXPECT_EQ(session.Text(screen, 17, 4, 17), "01:03 love twelve");
  // Any key goes back to the Search menu with the results behind it.
  EXPECT_EQ(session.Text(session.At(result + 1), 3, 5, 20), " Word/Phrase Search ");
  EXPECT_EQ(session.Text(session.At(result + 1), 17, 4, 17), "01:03 love twelve");
}

TEST(WordSearchTest, WithTheDisplayOffNothingIsShownButAllIsKept) {
  Settings settings;
  settings.searchDisplay = 1;
  settings.sound = 0;
  SearchSession session(settings);
  std::vector<std::string> verses;
  for (int verse = 1; verse <= 40; ++verse) verses.push_back(VerseLine(1, verse, "love"));
  WriteBook(1, verses);
  session.StartSearch("1", "love");
  const std::size_t result = session.Press(Esc);
  session.Run();
  const Screen& screen = session.At(result);
  EXPECT_EQ(session.Text(screen, 12, 34, 14), "DISPLAY IS OFF");
  EXPECT_EQ(screen.attribute(12, 34), MakeAttribute(10, 0));
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(session.Text(screen, row, 4, 5).find("01:"), std::string::npos);
  EXPECT_EQ(session.Text(screen, 25, 2, 35), "Found 40 Scripture's with love/Love");
  EXPECT_EQ(session.terminal.beeps(), 0);  // sound off: no beep at the end
  std::vector<std::string> expected{"Search String: love Love", Header("Genesis")};
  expected.insert(expected.end(), verses.begin(), verses.end());
  expected.push_back("--> love Love  Total Count: 40");
  EXPECT_EQ(WorkFileLines(), expected);
}

TEST(WordSearchTest, UpperAndLowerCaseModesShowTheVersesInThatCase) {
  const struct {
    int caseMode;
    const char* verse;
    const char* patterns;
  } cases[] = {{CaseUpper, "01:01 THE LOVE OF GOD", "LOVE/LOVE"}, {CaseLower, "01:01 the love of god", "love/Love"}};
  for (const auto& c : cases) {
    Settings settings;
    settings.caseMode = c.caseMode;
    SearchSession session(settings);
    WriteBook(1, {VerseLine(1, 1, "The LoVe of God")});
    session.StartSearch("1", "Love");
    const std::size_t result = session.Press(Esc);
    session.Run();
    EXPECT_EQ(session.Text(session.At(result), 4, 4, 21), c.verse) << c.caseMode;
    EXPECT_EQ(session.Text(session.At(result), 25, 2, 34), std::string("Found 1 Scripture's with ") + c.patterns);
    const std::vector<std::string> lines = WorkFileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], c.verse);
  }
}

TEST(WordSearchTest, ALongVerseIsShownOnSeveralRows) {
  std::string text;
  for (int i = 0; text.size() < 150; ++i) text += "love" + std::to_string(i) + " ";
  const std::string verse = VerseLine(5, 5, text + "end");
  const std::string unbroken = VerseLine(5, 6, "love" + std::string(80, 'x'));
  SearchSession session;
  WriteBook(1, {verse, unbroken});
  const std::vector<std::string> lines = DisplayLines(verse);
  ASSERT_EQ(lines.size(), 3u);
  session.StartSearch("1", "love");
  const std::size_t result = session.Press(Esc);
  session.Run();
  const Screen& screen = session.At(result);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(session.Text(screen, 4 + i, 4, static_cast<int>(lines[i].size())), lines[i]);
  EXPECT_EQ(screen.attribute(4, 4), MakeAttribute(15, 0));
  EXPECT_EQ(screen.attribute(5, 4), MakeAttribute(2, 0));  // further lines in the second window colour only
  EXPECT_EQ(session.Text(screen, 7, 4, 39), unbroken.substr(0, 39));
  EXPECT_EQ(session.Text(screen, 8, 4, 51), unbroken.substr(39));
}

// Seventeen verses fill a page; the pause shows its line and waits. Any key goes on, and the next line first
// blanks the window.
TEST(WordSearchTest, AFullPagePausesAndAnyKeyGoesOn) {
  std::vector<std::string> verses;
  for (int verse = 1; verse <= 30; ++verse) verses.push_back(VerseLine(1, verse, "love number " + std::to_string(verse)));
  SearchSession session;
  WriteBook(1, verses);
  session.StartSearch("1", "love");
  const std::size_t pause = session.Press("x");
  const std::size_t result = session.Press(Esc);
  session.Run();
  const Screen& paused = session.At(pause);
  EXPECT_EQ(session.Text(paused, 25, 12, 58), "- Press Esc To Abort Search Or Any Other Key To Continue -");
  EXPECT_EQ(paused.attribute(25, 12), MakeAttribute(10, 0));
  EXPECT_EQ(session.Text(paused, 1, 30, 20), "Searching Genesis. .");
  EXPECT_EQ(Shown(paused, 4, verses[0]), verses[0]);
  EXPECT_EQ(Shown(paused, 20, verses[16]), verses[16]);
  EXPECT_EQ(session.Text(paused, 21, 4, 10), std::string(10, ' '));
  const Screen& screen = session.At(result);
  EXPECT_EQ(Shown(screen, 3, verses[17]), verses[17]);  // the new page starts at the top row
  EXPECT_EQ(Shown(screen, 15, verses[29]), verses[29]);
  EXPECT_EQ(session.Text(screen, 16, 2, 78), std::string(78, ' '));  // the old page was blanked
  EXPECT_EQ(session.Text(screen, 25, 2, 35), "Found 30 Scripture's with love/Love");
  EXPECT_EQ(WorkFileLines().back(), "--> love Love  Total Count: 30");
}

// Esc at a pause, during a walk or at a book start ends the search with the result screen and the count so
// far; the work file then has no total line.
TEST(WordSearchTest, EscEndsTheSearchWithWhatWasFound) {
  std::vector<std::string> verses;
  for (int verse = 1; verse <= 30; ++verse) verses.push_back(VerseLine(1, verse, "love number " + std::to_string(verse)));
  const struct {
    std::vector<Key> busyKeys;  // typed while the search runs
    bool escAtPause;
    int found;
    const char* what;
  } cases[] = {
      {{}, true, 17, "Esc at the pause"},
      {{"x", "x", "x", Esc}, false, 2, "Esc during the walk"},
      {{Esc}, false, 0, "Esc at the book start"},
  };
  for (const auto& c : cases) {
    SearchSession session;
    WriteBook(1, verses);
    WriteBook(2, verses);
    session.StartSearch("1-2", "love");
    for (const Key& key : c.busyKeys) session.Busy(key);
    if (c.escAtPause) session.Press(Esc);
    const std::size_t result = session.Press(Esc);
    session.Run();
    EXPECT_EQ(session.Text(session.At(result), 1, 4, 19), "SEARCH IS COMPLETED") << c.what;
    // Esc at the first book start comes before the second pattern is filled with the capitalised first one.
    const bool atFirstBookStart = c.busyKeys.size() == 1;
    const std::string patterns = atFirstBookStart ? "love/" : "love/Love";
    EXPECT_EQ(session.Text(session.At(result), 25, 2, 35),
              RowText("Found " + std::to_string(c.found) + " Scripture's with " + patterns).substr(0, 35))
        << c.what;
    std::vector<std::string> expected{atFirstBookStart ? "Search String: love " : "Search String: love Love"};
    if (!atFirstBookStart) expected.push_back(Header("Genesis"));
    expected.insert(expected.end(), verses.begin(), verses.begin() + c.found);
    EXPECT_EQ(WorkFileLines(), expected) << c.what;
  }
}

TEST(WordSearchTest, AMissingBookCanBeInsertedAndSearched) {
  SearchSession session;
  WriteBook(1, {VerseLine(1, 1, "love in Genesis")});
  int windows = 0;
  session.terminal.beforeWait = [&](const Screen& screen) {
    if (SearchSession::Text(screen, 11, 23, 28) != "Exodus not found on drive C:") return;
    // The user changes the disk while the window is up for the second time.
    if (++windows == 2) WriteBook(2, {VerseLine(1, 1, "love in Exodus")});
  };
  session.StartSearch("1-2", "love");
  const std::size_t firstWindow = session.Press(" ");
  const std::size_t secondWindow = session.Press(" ");
  const std::size_t result = session.Press(Esc);
  session.Run();
  const Screen& window = session.At(firstWindow);
  EXPECT_EQ(session.Text(window, 11, 23, 28), "Exodus not found on drive C:");
  EXPECT_EQ(session.Text(window, 12, 12, 52), "- Press Esc to abort or any other key to continue. -");
  EXPECT_EQ(window.attribute(11, 23), MakeAttribute(7, 0));
  EXPECT_EQ(session.Text(window, 1, 30, 22), "Searching Genesis. . .");
  EXPECT_EQ(session.Text(session.At(secondWindow), 11, 23, 28), "Exodus not found on drive C:");
  EXPECT_EQ(windows, 2);
  // Two warnings for the window, one beep for the end of the search.
  EXPECT_EQ(session.terminal.beeps(), 3);
  const Screen& screen = session.At(result);
  EXPECT_EQ(session.Text(screen, 25, 2, 35), "Found 2 Scripture's with love/Love ");
  EXPECT_EQ(session.Text(screen, 11, 23, 6), std::string(6, ' '));  // the window is gone
  EXPECT_EQ(WorkFileLines(), (std::vector<std::string>{"Search String: love Love", Header("Genesis"),
                                                        "01:01 love in Genesis", Header("Exodus"),
                                                        "01:01 love in Exodus", "--> love Love  Total Count: 2"}));
}

// Esc in the missing-book window ends the search as Esc at a page pause does: the result screen with the
// verses found so far and their count, written to the work file (without a total line, as after any Esc:
// the books from the missing one on were never searched).
TEST(WordSearchTest, EscAtAMissingBookEndsTheSearchWithWhatWasFound) {
  SearchSession session;
  WriteBook(1, {VerseLine(1, 1, "love in Genesis")});
  WriteBook(3, {VerseLine(1, 1, "love in Leviticus")});
  WriteFile(WorkFileName, OldWorkFile);
  session.StartSearch("1-3", "love");
  const std::size_t window = session.Press(Esc);
  const std::size_t result = session.Press(Esc);
  session.Run();
  EXPECT_EQ(session.Text(session.At(window), 11, 23, 28), "Exodus not found on drive C:");
  const Screen& screen = session.At(result);
  EXPECT_EQ(session.Text(screen, 1, 4, 19), "SEARCH IS COMPLETED");
  EXPECT_EQ(session.Text(screen, 25, 2, 35), "Found 1 Scripture's with love/Love ");
  EXPECT_EQ(session.Text(screen, 11, 23, 6), std::string(6, ' '));  // the window is gone
  EXPECT_EQ(WorkFileLines(),
            (std::vector<std::string>{"Search String: love Love", Header("Genesis"), "01:01 love in Genesis"}));
  EXPECT_EQ(session.Text(session.At(result + 1), 3, 5, 20), " Word/Phrase Search ");  // the Search menu
}

// More than 1850 result lines are written in several flushes; the file is the same as one flush would give.
TEST(WordSearchTest, ManyResultLinesGiveTheSameWorkFileAsOneFlush) {
  Settings settings;
  settings.searchDisplay = 1;
  SearchSession session(settings);
  std::vector<std::string> expected{"Search String:  love   Love "};
  int found = 0;
  for (int book = 1; book <= 2; ++book) {
    std::vector<std::string> verses;
    for (int i = 0; i < 2400; ++i)
      verses.push_back(VerseLine(i / 100 + 1, i % 100 + 1, (i % 7 == 3 ? "no " : "a Love ") + std::to_string(i)));
    WriteBook(book, verses);
    expected.push_back(Header(book == 1 ? "Genesis" : "Exodus"));
    for (const std::string& verse : verses)
      if (verse.find("Love") != std::string::npos) {
        expected.push_back(verse);
        ++found;
      }
  }
  expected.push_back("-->  love   Love   Total Count: " + std::to_string(found));
  ASSERT_GT(expected.size(), 2u * FlushThreshold);
  session.StartSearch("1-2", "*love*");
  session.Press(Esc);
  session.Run();
  EXPECT_EQ(WorkFileLines(), expected);
}

// The lines of the batch search for the same request, as it writes them to standard output.
std::string BatchOutput(const std::string& books, const std::string& searchString) {
  const BatchArguments parsed = ParseBatchArguments({books, searchString});
  EXPECT_TRUE(parsed.request) << parsed.error;
  if (!parsed.request) return {};
  const auto [status, bytes] = Captured([&](std::FILE* out) { return RunBatchSearch(*parsed.request, out, stderr); });
  EXPECT_EQ(status, BatchDone);
  return bytes;
}

// A result larger than the whole string store completes: each flushed table is taken back once it is in the
// work file, so the store holds at most one table of lines. The file holds every verse and the total line,
// byte for byte what the batch search writes.
TEST(WordSearchTest, AResultLargerThanTheStoreCompletesWithTheBatchSearchesLines) {
  Settings settings;
  settings.searchDisplay = 1;
  SearchSession session(settings);
  // Three display lines of 74 characters a verse, 77 bytes each in the store: 9,500 verses need more than the
  // store's 2,097,152 bytes.
  std::vector<std::string> verses;
  std::vector<std::string> expected{"Search String: love Love", Header("Genesis")};
  for (int i = 0; i < 9500; ++i) {
    std::string first = VerseLine(i / 100 + 1, i % 100 + 1, "love ");
    first.append(73 - first.size(), 'a');
    first += ' ';
    const std::string second = std::string(73, 'b') + " ", third = std::string(74, 'c');
    verses.push_back(first + second + third);
    expected.insert(expected.end(), {first, second, third});
  }
  expected.push_back("--> love Love  Total Count: 9500");
  ASSERT_GT(expected.size() * 77, static_cast<std::size_t>(FarStringStore::MaxBlocks * FarStringStore::BlockBytes));
  WriteBook(1, verses);
  session.StartSearch("1", "love");
  const std::size_t result = session.Press(Esc);
  session.Run();
  EXPECT_EQ(session.Text(session.At(result), 25, 2, 38), "Found 9500 Scripture's with love/Love ");
  EXPECT_EQ(WorkFileLines(), expected);
  EXPECT_EQ(ReadFile(WorkFileName), BatchOutput("1", "love"));
}

// Searches one after the other leave the store where it was, whether they ran through, found nothing or were
// abandoned at a missing book: the memory check shows the same figure before the first and after each.
TEST(WordSearchTest, RepeatedSearchesLeaveTheFreeBytesWhereTheyWere) {
  Settings settings;
  settings.searchDisplay = 1;
  SearchSession session(settings);
  MemoryCheckWatch watch(session.terminal);
  AttachConsole(&session.terminal, &watch);
  std::vector<std::string> verses;
  for (int i = 0; i < 3000; ++i)
    verses.push_back(VerseLine(i / 100 + 1, i % 100 + 1, "the LORD and love " + std::to_string(i)));
  for (int book = 1; book <= 3; ++book) WriteBook(book, verses);
  session.Press(ExtendedKey(AltF3));
  for (int round = 0; round < 8; ++round) {
    session.StartSearch(round % 2 ? "1-3" : "2&3", round % 3 ? "love" : "*the*|LORD");
    session.Press(Esc);  // the result screen
    session.Press(ExtendedKey(AltF3));
  }
  session.StartSearch("1", "nowhere");
  session.Press(Esc);
  session.Press(ExtendedKey(AltF3));
  session.StartSearch("3-4", "love");
  session.Press(Esc);  // the missing-book window
  session.Press(Esc);  // the result screen
  session.Press(ExtendedKey(AltF3));
  session.Run();
  ASSERT_EQ(watch.figures.size(), 11u);
  for (const std::string& figure : watch.figures) EXPECT_EQ(figure, watch.figures.front());
}

// A work file that cannot be written (a full disk) reaches the trap before the result screen is drawn: the
// error window stands over the last page of the search, never over a completion the file does not hold.
TEST(WordSearchTest, AFullDiskShowsTheErrorBeforeAnyCompletion) {
  SearchSession session;
  std::vector<std::string> verses;
  for (int verse = 1; verse <= 30; ++verse) verses.push_back(VerseLine(1, verse, "love number " + std::to_string(verse)));
  WriteBook(1, verses);
  WriteFile(WorkFileName, OldWorkFile);
  // At the page pause the disk fills: no write to the work file gets a byte through any more.
  std::optional<FileSizeLimit> full;
  session.terminal.beforeWait = [&](const Screen& screen) {
    if (SearchSession::Text(screen, 25, 12, 10) == "- Press Es" && !full) full.emplace(0);
  };
  session.StartSearch("1", "love");
  session.Press("x");  // the page pause
  const std::size_t trap = session.Press(" ");
  session.Run();
  const Screen& window = session.At(trap);
  EXPECT_EQ(session.Text(window, 9, 17, 32), "          Error #  61: disk full");
  EXPECT_EQ(session.Text(window, 10, 17, 41), "          the file size limit was reached");
  EXPECT_EQ(ReadFile(WorkFileName), OldWorkFile);  // the last results stay whole
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(session.Row(window, row).find("SEARCH IS COMPLETED"), std::string::npos) << row;
    EXPECT_EQ(session.Row(window, row).find("Found"), std::string::npos) << row;
  }
  EXPECT_TRUE(session.OnMainScreen(session.At(trap + 1)));  // restarted
  EXPECT_FALSE(session.AnyResultScreen());
}

// A write that fails in the middle of a long search, where the result table is written out while the scan
// goes on, ends the search there: the error window shows while the first book is still being searched, the
// later book is never reached and no completion is shown. The previous work file is as it was, byte for byte,
// and the copy that took the new results is gone.
TEST(WordSearchTest, AWriteFailureInTheMiddleOfALongSearchEndsItWithTheErrorWindow) {
  Settings settings;
  settings.searchDisplay = 1;  // no page pauses: nothing but the flush stops the scan
  SearchSession session(settings);
  std::vector<std::string> verses;
  for (int i = 0; i < 2500; ++i) verses.push_back(VerseLine(i / 100 + 1, i % 100 + 1, "love " + std::to_string(i)));
  WriteBook(1, verses);
  WriteBook(2, verses);
  std::string previous;
  for (int line = 0; line < 100; ++line) previous += "the previous results, line " + std::to_string(line) + "\r\n";
  WriteFile(WorkFileName, previous);
  const auto namesBefore = NamesIn(".");
  {
    FileSizeLimit full(8192);  // the first flush of the table (1851 lines) cannot fit
    session.StartSearch("1-2", "love");
    const std::size_t trap = session.Press(" ");
    session.Run();
    const Screen& window = session.At(trap);
    EXPECT_EQ(session.Text(window, 9, 17, 32), "          Error #  61: disk full");
    EXPECT_EQ(session.Text(window, 10, 17, 41), "          the file size limit was reached");
    EXPECT_EQ(session.Text(window, 1, 30, 22), "Searching Genesis. . .");
    EXPECT_TRUE(session.OnMainScreen(session.At(trap + 1)));  // restarted
    EXPECT_FALSE(session.AnyResultScreen());
  }
  EXPECT_EQ(ReadFile(WorkFileName), previous);
  auto namesAfter = NamesIn(".");
  std::erase(namesAfter, ".{PRNSYS}.FIL.scroll-desk-lock");
  EXPECT_EQ(namesAfter, namesBefore);
}

}  // namespace
}  // namespace sd::test

namespace sd::test {
namespace {

// A FIFO where the work file or a book file should be must not hold the program up: the work file is never
// opened, its new copy replaces what stands at its name; a book is one that is not there (its window).
TEST(WordSearchTest, FifosNamedLikeTheWorkFileOrABookDoNotHoldTheSearch) {
  struct AlarmGuard {
    AlarmGuard() { alarm(20); }  // a hang ends the test program instead of the test run
    ~AlarmGuard() { alarm(0); }
  } guard;
  {
    SearchSession session;
    WriteBook(1, {VerseLine(1, 1, "love")});
    ASSERT_EQ(mkfifo(WorkFileName, 0644), 0);
    session.StartSearch("1", "love");
    session.Press(Esc);
    session.Run();
    EXPECT_EQ(WorkFileLines(), (std::vector<std::string>{"Search String: love Love", Header("Genesis"),
                                                          VerseLine(1, 1, "love"), "--> love Love  Total Count: 1"}));
  }
  {
    SearchSession session;
    ASSERT_EQ(mkfifo(BookFileOf(1).c_str(), 0644), 0);
    session.StartSearch("1", "love");
    const std::size_t window = session.Press(EscapeKey);
    session.Press(" ");  // the result screen of a search that found nothing
    session.Run();
    EXPECT_EQ(session.Text(session.At(window), 11, 23, 29), "Genesis not found on drive C:");
  }
}

}  // namespace
}  // namespace sd::test
