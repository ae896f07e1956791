// The start of a run names the recovery copies that crashes left, once, in a window the user acknowledges;
// then the run goes on as it would have.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "services/RecoveryCopies.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// Leaves recovery copies on disk, runs the whole program on scripted keys and reads back the
// screens captured at each key wait. Screen 0 has to be the notice and screen 1 the title screen.
// The copies and the keys must both be in place before harness.Run(), because the notice belongs
// to the start of the run.
bool IsTitleScreen(const Screen& screen) { return ScreenHarness::TextOf(screen, 6, 19, 11) == "SCROLL-DESK"; }

class RecoveryNoticeTest : public ::testing::Test {
 protected:
  // With a valid SEARCH.CFG present the run goes on to the title screen; without one it would take
  // the first-run path to the main screen and the checks of screen 1 would fail.
  RecoveryNoticeTest() {
    fs::create_directory(state);
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  }
  std::string Row(int row) const { return ScreenHarness::RowOf(harness.terminal.screensAtKeys.at(0), row); }
  ProgramHarness harness;
  const fs::path state = harness.directory.path() / "state";
  // Members are built in declaration order: the path needs the harness's directory, and the
  // variable needs the path.
  ScopedEnvironment stateVariable{"XDG_STATE_HOME", state.string()};
};

TEST_F(RecoveryNoticeTest, ACopyIsNamedBeforeTheTitleScreen) {
  const KeptOldBytes kept = KeepOldBytes({harness.directory.path().string()}, "LETTER.TXT", "old");
  // The space acknowledges the notice, Esc on the title screen asks whether to quit, and y
  // confirms.
  harness.terminal.type(" \x1by");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_NE(Row(6).find("A SAVE WAS CUT SHORT.  THE OLD TEXT OF THE FILE IS KEPT IN:"), std::string::npos);
  // The path in rows of 70 characters.
  std::string shown;
  // Reads on to the first blank row. The row string counts from 0, so substr(5, 70) is screen
  // columns 6 to 75.
  for (int row = 7; Row(row).substr(5, 70).find_first_not_of(' ') != std::string::npos; ++row)
    shown += Row(row).substr(5, 70);
  EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), kept.copy);
  EXPECT_TRUE(IsTitleScreen(harness.terminal.screensAtKeys.at(1)));
  EXPECT_EQ(harness.Beeps(), 1);
}

TEST_F(RecoveryNoticeTest, CopiesBeyondTheWindowAreCounted) {
  for (int file = 0; file < 20; ++file) KeepOldBytes({state.string()}, "F" + std::to_string(file), "old");
  harness.terminal.type(" \x1by");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_NE(Row(6).find("SAVES WERE CUT SHORT."), std::string::npos);
  int more = 0;
  // Keeps the last matching row; 0 means that no row matched, which the assertion below turns into
  // a failure.
  for (int row = 7; row <= 20; ++row)
    if (Row(row).find(" more") != std::string::npos) more = row;
  ASSERT_GT(more, 0);
  EXPECT_NE(Row(more).find("and "), std::string::npos);
  EXPECT_NE(Row(more + 2).find("Press any key."), std::string::npos);
  EXPECT_TRUE(IsTitleScreen(harness.terminal.screensAtKeys.at(1)));
}

TEST_F(RecoveryNoticeTest, UnsavedDocumentsAreNamedApartFromTheOldBytesOfSaves) {
  const std::string desk = harness.directory.path().string();
  const KeptOldBytes old = KeepOldBytes({desk}, "LETTER.TXT", "old");
  const KeptOldBytes unsaved = KeepUnsavedDocument(desk + "/NOTES.TXT", "unsaved");
  harness.terminal.type(" \x1by");
  EXPECT_EQ(harness.Run(), 0);
  // Each kind under its heading, a blank row between, each path in rows of 70 characters.
  const auto rowsOf = [](const std::string& path) { return static_cast<int>((path.size() + 69) / 70); };
  const auto shown = [&](int first, const std::string& path) {
    std::string text;
    for (int row = first; row < first + rowsOf(path); ++row) text += Row(row).substr(5, 70);
    return text.substr(0, path.size());
  };
  EXPECT_EQ(Row(6).substr(5, 59), "A SAVE WAS CUT SHORT.  THE OLD TEXT OF THE FILE IS KEPT IN:");
  EXPECT_EQ(shown(7, old.copy), old.copy);
  // Skips the first path and the blank row: a path of 80 characters fills rows 7 and 8, so the
  // second heading stands on row 10.
  const int second = 7 + rowsOf(old.copy) + 1;
  EXPECT_EQ(Row(second).substr(5, 62), "THE PROGRAM WAS ENDED WITH A DOCUMENT UNSAVED.  IT IS KEPT IN:");
  EXPECT_EQ(shown(second + 1, unsaved.copy), unsaved.copy);
  EXPECT_NE(Row(second + 1 + rowsOf(unsaved.copy) + 1).find("Remove a copy once its text is where it should be."),
            std::string::npos);
  EXPECT_TRUE(IsTitleScreen(harness.terminal.screensAtKeys.at(1)));
}

}  // namespace
}  // namespace sd::test
