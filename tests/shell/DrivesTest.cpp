// The drives of the search program's menus: F2 visits every drive that exists, Alt-C chooses the compare drive
// among those that hold book files, and the Search menu shows what each drive holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "search/TranslationRecord.h"
#include "shell/Options.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

constexpr int F1 = 59, F2 = 60, AltC = 46;

// The program on its main screen with exactly the drives given (letter and directory); every other letter but
// C has none.
class DrivesTest : public ::testing::Test {
 protected:
  DrivesTest() {
    Settings settings;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      if (letter != 'C') drives_.push_back(std::make_unique<ScopedEnvironment>(Variable(letter), std::nullopt));
  }
  static std::string Variable(char letter) { return std::string("SCROLLDESK_DRIVE_") + letter; }
  // A drive whose directory is made in the desk; with `books`, it holds a book file; with a short name, a record.
  void AddDrive(char letter, bool books = false, const std::string& shortName = "") {
    const fs::path directory = harness.directory.path() / ("drive" + std::string(1, letter));
    fs::create_directory(directory);
    if (books) WriteFile(directory / "BOOK01", "01:01 In the beginning.\r\n");
    if (!shortName.empty()) WriteFile(directory / TranslationNamesFile, FormatTranslationNames({shortName, "xx", {}, {}}));
    drives_.push_back(std::make_unique<ScopedEnvironment>(Variable(letter), directory.string()));
  }
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  ProgramHarness harness;
  std::vector<std::unique_ptr<ScopedEnvironment>> drives_;
};

// Without drives beyond E the cycle is C, D, E, A, B; with some, they come after E in their order.
TEST_F(DrivesTest, F2VisitsEveryFurtherDriveAfterEAndBeforeA) {
  const struct {
    std::vector<char> beyondE;
    std::vector<const char*> shown;
  } cases[] = {
      {{}, {"D>", "E>", "A>", "B>", "C>"}},
      {{'F', 'H', 'Z'}, {"D>", "E>", "F>", "H>", "Z>", "A>", "B>", "C>"}},
  };
  for (const auto& c : cases) {
    for (const char letter : c.beyondE) AddDrive(letter);
    int letter = 'C';
    std::vector<std::string> cycle;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      letter = NextDataDriveLetter(letter);
      cycle.push_back(std::string(1, static_cast<char>(letter)) + ">");
    }
    EXPECT_EQ(cycle, std::vector<std::string>(c.shown.begin(), c.shown.end()));
  }
  // On screen: the Search menu's entry shows each drive, and what a drive with a record holds.
  AddDrive('D', true, "WEB");
  for (int i = 0; i < 4; ++i) harness.terminal.press(F2);
  harness.RunFromMainScreenAndQuit();
  EXPECT_EQ(Text(AtKey(1), 8, 5, 23), " Search on Drive: D>WEB");
  EXPECT_EQ(Text(AtKey(2), 8, 5, 23), " Search on Drive: E>   ");
  EXPECT_EQ(Text(AtKey(3), 8, 5, 23), " Search on Drive: F>   ");
  EXPECT_EQ(Text(AtKey(4), 8, 5, 23), " Search on Drive: H>   ");
}

// Alt-C: the drives that hold book files in turn, the data drive passed over, and none after the last; the
// Search menu shows the choice on its bottom frame, and nothing there without one.
TEST_F(DrivesTest, AltCChoosesTheCompareDriveAmongTheDrivesThatHoldBooks) {
  AddDrive('A', true);
  AddDrive('D');  // no book files
  AddDrive('E', true, "RV1909");
  AddDrive('G', true);
  WriteFile("BOOK01", "01:01 In the beginning.\r\n");  // drive C, the data drive
  for (int i = 0; i < 4; ++i) harness.terminal.press(AltC);
  harness.terminal.type("f");
  harness.terminal.press(AltC);  // from another menu: the Search menu opens with the choice
  harness.RunFromMainScreenAndQuit();
  const std::string frame(26, '\xC4');
  EXPECT_EQ(Text(AtKey(0), 10, 5, 26), frame);
  EXPECT_EQ(Text(AtKey(1), 10, 5, 26), "\xC4\xB4 Compare: A> \xC3" + std::string(10, '\xC4'));
  EXPECT_EQ(Text(AtKey(2), 10, 5, 26), "\xC4\xB4 Compare: E>RV1909 \xC3" + std::string(4, '\xC4'));
  EXPECT_EQ(Text(AtKey(3), 10, 5, 26), "\xC4\xB4 Compare: G> \xC3" + std::string(10, '\xC4'));
  EXPECT_EQ(Text(AtKey(4), 10, 5, 26), frame);
  EXPECT_EQ(Text(AtKey(6), 3, 5, 20), " Word/Phrase Search ");
  EXPECT_EQ(Text(AtKey(6), 10, 6, 14), "\xB4 Compare: A> ");
  EXPECT_EQ(harness.Beeps(), 5);  // confirmed as the other toggles are, sound being on
  EXPECT_EQ(NextCompareDriveText("", 'A'), "C:");  // with A the data drive, A is passed over
  EXPECT_EQ(NextCompareDriveText("C:", 'A'), "E:");  // D holds no book file
}

TEST_F(DrivesTest, TheQuickHelpNamesTheCompareKey) {
  harness.terminal.press(F1);
  harness.terminal.type(" ");
  harness.RunFromMainScreenAndQuit();
  EXPECT_EQ(Text(AtKey(1), 20, 29, 29), "Alt-C  = Toggle Compare Drive");
}

}  // namespace
}  // namespace sd::test
