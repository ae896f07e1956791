// Printing the search results (heading, page breaks, the first work-file line skipped) and the order form, to
// a file target and through a command.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "harness/Harness.h"
#include "search/PrintResults.h"
#include "search/SearchState.h"
#include "services/Printer.h"
#include "services/ServiceTestSupport.h"
#include "common/ConfigFile.h"
#include "shell/PullDownMenus.h"

namespace sd::test {
namespace {

constexpr int Down = 80;
const std::string Rule(70, '-');

// A work file of 100 lines: the "Search String: " line and lines 2-100.
std::vector<std::string> WriteHundredLineWorkFile() {
  std::vector<std::string> lines{"Search String: love Love"};
  for (int i = 2; i <= 100; ++i) lines.push_back("01:" + std::to_string(i) + " line " + std::to_string(i));
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFile("{PRNSYS}.FIL", bytes);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string bytes;
  for (std::size_t i = from; i <= to; ++i) bytes += lines[i - 1] + "\r\n";
  return bytes;
}

// Heading, 51 lines of the work file (lines 2-52), form feed, the other 48 (53-100), form feed.
std::string HundredLinePrintout(const std::string& heading, const std::vector<std::string>& lines) {
  return heading + "\r\n" + Rule + "\r\n\r\n" + Joined(lines, 2, 52) + "\f" + Joined(lines, 53, 100) + "\f";
}

bool SeenOnAPresentedScreen(const MemoryTerminal& terminal, int row, int column, const std::string& text) {
  for (const Screen& shown : terminal.presentedScreens)
    if (ScreenHarness::TextOf(shown, row, column, static_cast<int>(text.size())) == text) return true;
  return false;
}

TEST(PrintResultsPages, AHundredLineWorkFileFillsTwoPagesUnderThePatternHeading) {
  ScreenHarness harness;
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", (harness.directory.path() / "printer.out").string());
  const auto lines = WriteHundredLineWorkFile();
  ProgramState state;
  state.search.Pattern1 = "love";
  state.search.Pattern2 = "Love";
  harness.terminal.recordPresents = true;
  for (int run = 0; run < 2; ++run) {
    const Next next = PrintSearchFile(state, state.search);
    EXPECT_EQ(next.place, Place::Menu);
    EXPECT_EQ(next.menu, PrintMenu);
  }
  const std::string once = HundredLinePrintout("Scriptures with the string: love Love", lines);
  EXPECT_EQ(ReadFile("printer.out"), once + once);  // the same heading both times
  EXPECT_TRUE(SeenOnAPresentedScreen(harness.terminal, 12, 22, "Printing Scriptures ....  4  "));
  EXPECT_TRUE(SeenOnAPresentedScreen(harness.terminal, 10, 19, "\xC9" + std::string(31, '\xCD') + "\xBB"));
  EXPECT_EQ(TheScreen().image, state.ScreenBuffer1);  // the window is gone afterwards
  EXPECT_EQ(state.search.Pattern1, "love");
}

class PrintResultsTest : public ::testing::Test {
 protected:
  PrintResultsTest() { WriteFile("SEARCH.CFG", FormatConfig(Settings{})); }
  void Run() { harness.RunFromMainScreenAndQuit(); }
  const Screen& FromEnd(std::size_t back) const { return harness.ScreenFromEnd(back); }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  static bool MenuOpenOn(const Screen& screen, int column, const std::string& firstEntry) {
    return Text(screen, 3, column, static_cast<int>(firstEntry.size())) == firstEntry &&
           screen.attribute(3, column) == MakeAttribute(0, 7);
  }
  std::filesystem::path PrinterFile() const { return harness.directory.path() / "printer.out"; }
  ProgramHarness harness;
};

// After a start the patterns in memory are empty; the heading comes from the work file's first line. The same
// bytes reach the command.
TEST_F(PrintResultsTest, ThroughACommandTheSameBytesArriveUnderTheWorkFilesHeading) {
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", "|cat > '" + PrinterFile().string() + "'");
  const auto lines = WriteHundredLineWorkFile();
  harness.terminal.type("p\r");
  Run();
  EXPECT_EQ(ReadFile(PrinterFile()), HundredLinePrintout("Scriptures with the string: love Love", lines));
  EXPECT_TRUE(MenuOpenOn(FromEnd(2), 21, " Search File "));
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL").substr(0, 26), "Search String: love Love\r\n");
}

TEST(PrintResultsHeading, TheWorkFilesFirstLineChoosesTheHeading) {
  SearchState lookupInMemory;  // a lookup, or no search since the start: both patterns empty
  SearchState wordSearchInMemory;
  wordSearchInMemory.Pattern1 = " love ";
  wordSearchInMemory.Pattern2 = " Love ";
  const std::string chapterVerse = "C H A P T E R   &   V E R S E   S E A R C H";
  struct Case {
    std::string firstLine;
    const SearchState* search;
    std::string heading;
  };
  const std::vector<Case> cases = {
      {"Search String:  love   Love ", &lookupInMemory, "Scriptures with the string:  love   Love "},
      {"Search String: LORD LORD", &lookupInMemory, "Scriptures with the string: LORD LORD"},
      {"Search String:  ", &wordSearchInMemory, chapterVerse},  // a lookup's work file
      {"Search String: ", &wordSearchInMemory, chapterVerse},
      {"", &wordSearchInMemory, "Scriptures with the string:  love   Love "},  // no such line: the memory
      {"Some text of my own", &lookupInMemory, chapterVerse},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintoutHeading(c.firstLine, *c.search), c.heading) << c.firstLine;
}

// Keys pressed while printing are dropped when the printout ends: an Esc does not open the quit question
// afterwards, and the Print menu waits for a key of its own.
TEST(PrintResultsTypeAhead, KeysPressedWhilePrintingDoNotActAfterwards) {
  for (int entry = 1; entry <= 3; ++entry) {
    ProgramHarness harness;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    WriteHundredLineWorkFile();
    WriteFile(OrderFormName, "FORM\r\n");
    ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", (harness.directory.path() / "printer.out").string());
    harness.terminal.type("p");
    for (int down = 1; down < entry; ++down) harness.terminal.press(Down);
    harness.terminal.type("\r");
    harness.terminal.pressWhileBusy("\x1b");
    harness.RunFromMainScreenAndQuit();
    EXPECT_EQ(harness.terminal.typeAheadDiscarded, 1) << entry;
    const Screen& menu = harness.ScreenFromEnd(2);
    EXPECT_EQ(ScreenHarness::TextOf(menu, 3, 21, 13), " Search File ") << entry;
    EXPECT_TRUE(std::filesystem::exists(harness.directory.path() / "printer.out")) << entry;
  }
}

// A printer command that does not read ends the printout with the "Printer Not Ready" window after the run's
// stall limit (one that reads only after seconds would be waited for under the ten-second default); the command
// is killed and reaped, and the program goes on at the Print menu.
TEST(PrintResultsStall, APrinterThatTakesNothingEndsWithPrinterNotReady) {
  ProgramHarness harness;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  WriteHundredLineWorkFile();
  harness.program.printerStallTimeout = std::chrono::milliseconds(200);
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", "|echo $$ > command.pid; sleep 5; exec cat");
  harness.terminal.type("p\r");
  harness.terminal.pressWhileBusy("\x1b");  // dropped: the window waits for a key of its own
  harness.terminal.type(" ");
  harness.RunFromMainScreenAndQuit();
  const Screen& window = harness.ScreenFromEnd(3);
  EXPECT_EQ(ScreenHarness::TextOf(window, 9, 21, 34), "Printer Not Ready.  Press Esc key.");
  EXPECT_NE(ScreenHarness::TextOf(window, 12, 22, 19), "Printing Scriptures");  // the printing window is gone
  EXPECT_EQ(ScreenHarness::TextOf(harness.ScreenFromEnd(2), 3, 21, 13), " Search File ");
  EXPECT_EQ(harness.terminal.typeAheadDiscarded, 1);
  const pid_t command = std::stoi(ReadFile("command.pid"));
  EXPECT_TRUE(kill(command, 0) != 0 && errno == ESRCH) << "the command is left behind or not reaped";
}

TEST_F(PrintResultsTest, AMissingWorkFileReachesTheTrapBeforeAnythingIsPrinted) {
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", PrinterFile().string());
  harness.terminal.type("p\r ");
  Run();
  EXPECT_EQ(Text(FromEnd(3), 9, 17, 37), "Cannot find file in current directory");
  EXPECT_FALSE(std::filesystem::exists(PrinterFile()));
}

TEST(PrintResultsPrinterCheck, NothingIsPrintedWhenThePrinterIsNotReady) {
  for (int entry = 1; entry <= 2; ++entry) {
    ProgramHarness harness;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    WriteHundredLineWorkFile();
    WriteFile(OrderFormName, "FORM\r\n");
    const std::filesystem::path target = harness.directory.path() / "missing" / "printer.out";
    ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", target.string());
    harness.terminal.type("p");
    if (entry == 2) harness.terminal.press(Down);
    harness.terminal.type("\r \x1by");
    harness.Run("X");
    const auto& screens = harness.terminal.screensAtKeys;
    EXPECT_EQ(ScreenHarness::TextOf(screens.at(screens.size() - 3), 9, 21, 34), "Printer Not Ready.  Press Esc key.")
        << entry;
    EXPECT_EQ(harness.Beeps(), 1) << entry;
    EXPECT_FALSE(std::filesystem::exists(target.parent_path())) << entry;
  }
}

TEST_F(PrintResultsTest, AMissingOrderFormShowsItsWindowAndOpensTheFileMenu) {
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", PrinterFile().string());
  harness.terminal.type("p");
  harness.terminal.press(Down);
  harness.terminal.type("\r ");
  Run();
  const Screen& window = FromEnd(3);
  EXPECT_EQ(Text(window, 9, 9, 63), " Cannot find file titled ORDER.FRM.  Press any key to continue.");
  EXPECT_EQ(window.attribute(9, 9), MakeAttribute(2, 0));
  EXPECT_EQ(Text(window, 7, 5, 1), "\xC9");
  EXPECT_EQ(window.attribute(12, 3), MakeAttribute(2, 0));  // the shadow two columns left, one row below
  EXPECT_EQ(Text(window, 12, 3, 2), "  ");
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_TRUE(MenuOpenOn(FromEnd(2), 14, " File-Save "));
  EXPECT_FALSE(std::filesystem::exists(PrinterFile()));
}

// The order form delivered with the program is printed as it stands, then a form feed and CR LF.
TEST_F(PrintResultsTest, TheOrderFormIsPrintedAsItStands) {
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", PrinterFile().string());
  const std::string form = ReadFile(std::filesystem::path(SCROLLDESK_SOURCE_DIR) / "data" / OrderFormName);
  WriteFile(OrderFormName, form);
  harness.terminal.recordPresents = true;
  harness.terminal.type("p");
  harness.terminal.press(Down);
  harness.terminal.type("\r");
  Run();
  EXPECT_EQ(ReadFile(PrinterFile()), form + "\f\r\n");
  EXPECT_TRUE(SeenOnAPresentedScreen(harness.terminal, 10, 33, " P R I N T I N G "));
  EXPECT_TRUE(SeenOnAPresentedScreen(harness.terminal, 11, 33, "BIBLE ORDER FORM"));
  EXPECT_TRUE(MenuOpenOn(FromEnd(2), 21, " Search File "));
}

TEST(PrintResultsOrderForm, TheDeliveredFormIsPlainCrLfTextOfAtMostEightyColumns) {
  const std::string form = ReadFile(std::filesystem::path(SCROLLDESK_SOURCE_DIR) / "data" / OrderFormName);
  ASSERT_GE(form.size(), 2u);
  EXPECT_EQ(form.substr(form.size() - 2), "\r\n");
  int lines = 0;
  for (std::size_t pos = 0; pos < form.size(); ++lines) {
    const std::size_t end = form.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string line = form.substr(pos, end - pos);
    EXPECT_LE(line.size(), 80u) << line;
    for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
    pos = end + 2;
  }
  EXPECT_GT(lines, 10);
}

}  // namespace
}  // namespace sd::test
