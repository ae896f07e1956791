// A large search on the real text through the built program in a pseudo-terminal: the string store takes
// back the search's lines, so it ends without an error window and the memory check (Alt-F3) shows the figure
// of the book table alone. (Many such searches in a row run in process, search/RepeatedSearchesTest.cpp:
// each memory check here waits three real seconds.)
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "e2e/TerminalSteps.h"
#include "harness/RealText.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;
const std::string NotEnoughMemory = "   Not enough RAM Memory available";

class RepeatedSearchesInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PutRealTextInto(directory.path())) GTEST_SKIP() << "the bible program is not installed";
    Settings settings;
    settings.searchDisplay = 1;  // display off: no page pauses, and fast
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
  }

  // From the Search menu: a word search over 1-66 to its result screen; the bottom row it shows.
  static std::string SearchAllBooks(PtySession& session, const std::string& searchString) {
    EXPECT_TRUE(StartWordSearch(session, "1-66", searchString));
    const bool completed = session.waitForText(1, 4, "SEARCH IS COMPLETED", std::chrono::seconds(60));
    EXPECT_TRUE(completed) << searchString << ": " << session.rowText(9) << " / " << session.rowText(1);
    // The screen arrives row by row: the count on the bottom row comes last.
    EXPECT_TRUE(session.waitForText(25, 2, "Found "));
    EXPECT_EQ(session.text(9, 17, 34).find("Not enough RAM"), std::string::npos);
    return session.rowText(25);
  }

  // From the result screen: any key opens the Search menu, then Alt-F3; the figure the memory check shows.
  static std::string MemoryCheck(PtySession& session) {
    session.send(" ");
    EXPECT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
    session.press(Keys().press(dos::AltF3));
    EXPECT_TRUE(session.waitFor([&] { return session.text(11, 31, 20).find("bytes free") != std::string::npos; }));
    const std::string figure = session.text(11, 31, 20);
    // The window stays for three seconds; keys typed meanwhile would be dropped.
    EXPECT_TRUE(session.waitFor([&] { return session.text(11, 31, 20).find("bytes free") == std::string::npos; }));
    return figure;
  }

  ScratchDirectory directory;
};

TEST_F(RepeatedSearchesInTerminal, ASearchForTheLeavesOnlyTheBookTableInTheStore) {
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  // "the": a result far larger than the store, flushed table by table.
  const std::string found = SearchAllBooks(session, "the");
  ASSERT_EQ(found.rfind(" Found ", 0), 0u) << found;
  EXPECT_GT(std::stol(found.substr(7)), 20000);
  EXPECT_EQ(MemoryCheck(session), " 2096239  bytes free");
  const std::string workFile = ReadFile("{PRNSYS}.FIL");
  EXPECT_NE(workFile.find("\r\n--> the The  Total Count: " + found.substr(7, found.find(' ', 7) - 7) + "\r\n"),
            std::string::npos);

  QuitFromTheSearchMenu(session);
}

}  // namespace
}  // namespace sd::test
