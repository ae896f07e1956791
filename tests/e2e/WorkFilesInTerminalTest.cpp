// The work file through the built program in pseudo-terminals: two instances in one desk keep their results
// apart, and a search that fails under a file-size limit leaves the last results whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "e2e/TerminalSteps.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

const std::string Binary = SCROLLDESK_BINARY;
constexpr const char* PagePause = "- Press Esc To Abort Search Or Any Other Key To Continue -";

// A book file of `verses` verses of chapter 1, each with "love".
void WriteLoveBook(const std::string& name, int verses) {
  std::string bytes;
  for (int verse = 1; verse <= verses; ++verse)
    bytes += "01:" + std::string(verse < 10 ? "0" : "") + std::to_string(verse) + " love one another, verse " +
             std::to_string(verse) + "\r\n";
  WriteFile(name, bytes);
}

std::vector<std::string> HiddenCopiesOfTheWorkFile(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().starts_with(".{PRNSYS}.FIL.scroll-desk-temp-"))
      names.push_back(entry.path().filename());
  return names;
}

// Quiet, with page pauses (searchDisplay 0) or without them (1).
void WriteQuietSettings(int searchDisplay) {
  Settings settings;
  settings.sound = 0;
  settings.searchDisplay = searchDisplay;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
}

class WorkFilesInTerminal : public ::testing::Test {
 protected:
  void SetUp() override { WriteQuietSettings(0); }
  ScratchDirectory directory;
};

// A's search waits at a full page while B searches in the same desk: B is told that the work file is in use and
// where its results go; each F5 opens the instance's own results, never the other's or a mixture.
TEST_F(WorkFilesInTerminal, TwoInstancesInOneDeskKeepTheirResultsApart) {
  WriteLoveBook("BOOK01", 3);   // B's: no page pause
  WriteLoveBook("BOOK43", 40);  // A's: more than a page
  PtySession a(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(a.waitForText(3, 5, " Word/Phrase Search "));
  ASSERT_TRUE(StartWordSearch(a, "43", "love"));
  ASSERT_TRUE(a.waitForText(25, 12, PagePause)) << a.rowText(25);

  PtySession b(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(b.waitForText(3, 5, " Word/Phrase Search "));
  ASSERT_TRUE(StartWordSearch(b, "1", "love"));
  ASSERT_TRUE(b.waitForText(12, 5, "{PRNSYS}.FIL is in use by another search: the results go to {PRNSYS}2.FIL"))
      << b.rowText(12);
  b.send(" ");
  ASSERT_TRUE(b.waitForText(1, 4, "SEARCH IS COMPLETED"));
  b.press(Keys().press(dos::F5));
  ASSERT_TRUE(b.waitForText(1, 1, "{PRNSYS}2.FIL ")) << b.rowText(1);
  EXPECT_TRUE(b.waitForText(3, 2, "Search String: love Love"));
  EXPECT_TRUE(b.waitForText(4, 2, "Genesis---")) << b.rowText(4);
  LeaveTheEditorAndTheProgram(b);

  // A goes on from its page pause to its result screen: its work file holds its search alone. One key a pause,
  // sent once the next page shows: a key sent while the last page still shows would reach the result screen.
  const auto completed = [&] { return a.text(1, 4, 19) == "SEARCH IS COMPLETED"; };
  const std::string PausePrefix = std::string(PagePause).substr(0, 20);
  for (int pause = 0; pause < 5 && !completed(); ++pause) {
    const std::string pageTop = a.rowText(3);
    a.send(" ");
    ASSERT_TRUE(a.waitFor([&] { return completed() || (a.rowText(3) != pageTop && a.text(25, 12, static_cast<int>(PausePrefix.size())) == PausePrefix); }))
        << a.rowText(1);
  }
  ASSERT_TRUE(completed()) << a.rowText(1);
  a.press(Keys().press(dos::F5));
  ASSERT_TRUE(a.waitForText(1, 1, "{PRNSYS}.FIL ")) << a.rowText(1);
  EXPECT_TRUE(a.waitForText(4, 2, "John---")) << a.rowText(4);
  LeaveTheEditorAndTheProgram(a);

  const std::string aResults = ReadFile("{PRNSYS}.FIL");
  const std::string bResults = ReadFile("{PRNSYS}2.FIL");
  EXPECT_EQ(aResults.find("Genesis"), std::string::npos);
  EXPECT_NE(aResults.find("Total Count: 40"), std::string::npos) << aResults.substr(0, 200);
  EXPECT_EQ(bResults.find("John"), std::string::npos);
  EXPECT_NE(bResults.find("Total Count: 3"), std::string::npos) << bResults;
}

// Under a file-size limit smaller than the results, the search ends in the error window with the failure in
// words; the previous work file is as it was, byte for byte, and no copy is left beside it.
TEST_F(WorkFilesInTerminal, ASearchBeyondTheFileSizeLimitKeepsThePreviousResults) {
  WriteLoveBook("BOOK43", 99);  // some 3.5 kB of results
  std::string previous;
  for (int line = 1; line <= 200; ++line) previous += "the previous results, line " + std::to_string(line) + "\r\n";
  WriteFile("{PRNSYS}.FIL", previous);
  WriteQuietSettings(1);
  PtySession session("/bin/sh", {"-c", "ulimit -f 2; exec \"$0\" X", Binary}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  ASSERT_TRUE(StartWordSearch(session, "43", "love"));
  ASSERT_TRUE(session.waitForText(9, 17, "          Error #  61: disk full")) << session.rowText(9);
  EXPECT_TRUE(session.waitForText(10, 17, "          the file size limit was reached")) << session.rowText(10);
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), previous);
  EXPECT_EQ(HiddenCopiesOfTheWorkFile(directory.path()), std::vector<std::string>{});
  session.send(" ");  // the program starts afresh
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
  EXPECT_EQ(ReadFile("{PRNSYS}.FIL"), previous);
}

}  // namespace
}  // namespace sd::test
