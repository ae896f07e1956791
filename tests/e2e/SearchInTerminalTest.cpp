// Searches on the real text through the built program in a pseudo-terminal: a word search to its result
// screen, and a chapter-and-verse lookup.
#include <gtest/gtest.h>

#include <fstream>

#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "e2e/TerminalSteps.h"
#include "harness/RealText.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;

// Verses of the book file holding "love" or "Love": counted here independently of the search engine.
int LinesWithLove(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    count += line.find("love") != std::string::npos || line.find("Love") != std::string::npos;
  return count;
}

// Any key on the result screen opens the Search menu; Esc and y then end the program.
void LeaveFromTheResultScreen(PtySession& session) {
  session.send(" ");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
}

class SearchInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PutRealTextInto(directory.path())) GTEST_SKIP() << "the bible program is not installed";
    Settings settings;
    settings.searchDisplay = 1;  // no page pauses: straight to the result screen
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
  }
  ScratchDirectory directory;
};

TEST_F(SearchInTerminal, AWordSearchShowsItsCountOnTheBottomRow) {
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  ASSERT_TRUE(StartWordSearch(session, "43", "love"));
  const std::string expected = "Found " + std::to_string(LinesWithLove("BOOK43")) + " Scripture's with love/Love";
  ASSERT_TRUE(session.waitForText(25, 2, expected)) << session.rowText(25);
  EXPECT_TRUE(session.waitForText(1, 4, "SEARCH IS COMPLETED"));
  LeaveFromTheResultScreen(session);
}

TEST_F(SearchInTerminal, AChapterAndVerseLookupShowsTheVerse) {
  Settings settings;
  settings.sound = 0;  // the display on: the verse is shown
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.press(Keys().press(dos::F9));
  ASSERT_TRUE(session.waitForText(10, 39, "Enter Bible Book Number (01-66):"));
  session.send("43\r3\r16\r");
  // The request is taken when the fields are blanked for the next one.
  ASSERT_TRUE(session.waitFor([&] { return session.text(12, 71, 3) == "   "; }));
  session.press(Keys().press(dos::CtrlEnd));
  ASSERT_TRUE(session.waitForText(25, 29, "CHAPTER & VERSE SEARCH")) << session.rowText(25);
  EXPECT_EQ(session.text(3, 2, 6), " John-");
  EXPECT_EQ(session.text(4, 4, 40), "03:16 For God so loved the world, that h");
  LeaveFromTheResultScreen(session);
}

}  // namespace
}  // namespace sd::test
