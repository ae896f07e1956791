// A second instance in one desk keeps its search results apart from the first's: the work file's lock is taken
// here by a claim of the test's own, as the other instance would hold it.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/Keys.h"
#include "search/SearchFixtures.h"
#include "search/WorkFile.h"

namespace sd::test {
namespace {

const std::string OtherResults = "Search String: the other instance's\r\n";

bool ShowsTheEditorOn(const Screen& screen, const std::string& document) {
  return ScreenHarness::TextOf(screen, 2, 31, 20) == " Scroll-Desk Editor " &&
         ScreenHarness::TextOf(screen, 1, 1, static_cast<int>(document.size()) + 1) == document + " ";
}

TEST(WorkFileApartTest, ASecondInstanceSaysSoAndUsesItsOwnWorkFileThroughout) {
  ProgramHarness harness;
  WriteBook(1, {VerseLine(1, 1, "love one another")});
  WriteFile(WorkFileName, OtherResults);
  WorkFileClaim other;
  ASSERT_EQ(ClaimWorkFile(other), std::nullopt);
  ASSERT_EQ(other.name, WorkFileName);

  const std::size_t message = 8;  // the key read with the message window shown
  Keys()
      .press(dos::F10)
      .type("1\rlove\r")
      .type(" ")             // the message
      .press(dos::F5)        // the result screen: the editor on this instance's results
      .type("\x1by")         // back to the Search menu
      .press(dos::F5)        // View/Edit Search: the same file after the editor discarded the state
      .type("\x1by\x1by")    // and out of the program
      .scriptOn(harness.terminal);
  EXPECT_EQ(harness.Run("X"), 0);
  const auto& screens = harness.terminal.screensAtKeys;
  EXPECT_EQ(ScreenHarness::TextOf(screens.at(message), 12, 5, 73),
            "{PRNSYS}.FIL is in use by another search: the results go to {PRNSYS}2.FIL");
  EXPECT_TRUE(ShowsTheEditorOn(screens.at(message + 2), "{PRNSYS}2.FIL"));
  EXPECT_EQ(ScreenHarness::TextOf(screens.at(message + 2), 3, 2, 24), "Search String: love Love");
  EXPECT_TRUE(ShowsTheEditorOn(screens.at(message + 5), "{PRNSYS}2.FIL"));
  EXPECT_EQ(ReadFile(WorkFileName), OtherResults);
  EXPECT_EQ(SplitCrLfLines(ReadFile("{PRNSYS}2.FIL")).front(), "Search String: love Love");
}

// The results kept apart are what the File menu saves and merges.
TEST(WorkFileApartTest, FileSaveAndMergeTakeTheInstancesOwnResults) {
  ProgramHarness harness;
  WriteBook(1, {VerseLine(1, 1, "love one another")});
  WriteFile(WorkFileName, OtherResults);
  WorkFileClaim other;
  ClaimWorkFile(other);
  Keys()
      .press(dos::F10)
      .type("1\rlove\r")
      .type(" ")                  // the message
      .type("\x1b")               // the result screen, back to the Search menu
      .type("f\rsaved.txt\r")     // File-Save
      .press(dos::Down)
      .type("\r\r")               // Merge File-Save onto the same file
      .type("\x1b\x1b\x1by")
      .scriptOn(harness.terminal);
  EXPECT_EQ(harness.Run("X"), 0);
  const std::string results = ReadFile("{PRNSYS}2.FIL");
  EXPECT_EQ(SplitCrLfLines(results).front(), "Search String: love Love");
  EXPECT_EQ(ReadFile("saved.txt"), results + results);
  EXPECT_EQ(ReadFile(WorkFileName), OtherResults);
}

// Every name of the series in use: the search is refused in words, and no work file is touched.
TEST(WorkFileApartTest, EveryWorkFileInUseRefusesTheSearchInWords) {
  ProgramHarness harness;
  WriteBook(1, {VerseLine(1, 1, "love one another")});
  WriteFile(WorkFileName, OtherResults);
  std::vector<WorkFileClaim> others(WorkFileNameCount);
  for (WorkFileClaim& other : others) ClaimWorkFile(other);
  ASSERT_EQ(others.back().name, "{PRNSYS}9.FIL");
  Keys().press(dos::F10).type("1\rlove\r").type(" ").type("\x1by").scriptOn(harness.terminal);
  EXPECT_EQ(harness.Run("X"), 0);
  const Screen& window = harness.terminal.screensAtKeys.at(8);
  EXPECT_EQ(ScreenHarness::TextOf(window, 9, 17, 48), "          Error #  75: path or file access error");
  EXPECT_EQ(ScreenHarness::TextOf(window, 10, 17, 62), "          the work files {PRNSYS}.FIL to {PRNSYS}9.FIL are all");
  EXPECT_EQ(ScreenHarness::TextOf(window, 11, 17, 34), "          in use by other searches");
  EXPECT_EQ(ReadFile(WorkFileName), OtherResults);
  EXPECT_FALSE(std::filesystem::exists("{PRNSYS}2.FIL"));
}

}  // namespace
}  // namespace sd::test
