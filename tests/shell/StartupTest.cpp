// Start-up: the first run, the start flag, short and broken configuration files, and leaving the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness/Harness.h"
#include "shell/ConfigFile.h"
#include "shell/FixedTexts.h"
#include "shell/Startup.h"

namespace sd::test {
namespace {

bool IsMainScreen(const Screen& screen) {
  return ScreenHarness::RowOf(screen, 1) == std::string(MenuBarText) &&
         ScreenHarness::TextOf(screen, 25, 23, 37) == std::string(MainScreenBottomText);
}

bool IsTitleScreen(const Screen& screen) { return ScreenHarness::TextOf(screen, 6, 19, 11) == "SCROLL-DESK"; }

class StartupTest : public ::testing::Test {
 protected:
  ProgramHarness harness;
  void QuitFromMainScreen() {
    harness.terminal.type("\x1by");
  }
};

TEST_F(StartupTest, FirstRunWritesTheDefaultFileAndOpensTheMainScreen) {
  QuitFromMainScreen();
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
  const Screen& first = harness.terminal.screensAtKeys.at(0);
  EXPECT_TRUE(IsMainScreen(first));
  EXPECT_EQ(ScreenHarness::RowOf(first, 12), std::string(80, '\xDB'));
  // Hot letters of the menu bar in the first-letter colour; the bottom text reversed.
  EXPECT_EQ(first.attribute(1, 15), MakeAttribute(10, 0));
  EXPECT_EQ(first.attribute(1, 16), MakeAttribute(7, 0));
  EXPECT_EQ(first.attribute(25, 23), MakeAttribute(0, 7));
  EXPECT_EQ(first.attribute(12, 1), MakeAttribute(8, 0));
  // Quitting: the confirmation, then 7 on 0 over a cleared screen.
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(1), 9, 27, 26), "Do you want to quit? (Y/N)");
  EXPECT_EQ(ScreenHarness::Row(1), std::string(80, ' '));
  EXPECT_EQ(ScreenHarness::Attr(1, 1), 7);
}

TEST_F(StartupTest, StartFlagDecidesWhetherTheTitleScreenIsShown) {
  struct Case {
    std::string argument;
    bool title;
  } cases[] = {{"", true}, {"x", false}, {"  X", false}, {"XY", true}, {"y", true}};
  for (const Case& c : cases) {
    ProgramHarness run;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    run.terminal.type("\x1by");
    EXPECT_EQ(run.Run(c.argument), 0);
    const Screen& first = run.terminal.screensAtKeys.at(0);
    EXPECT_EQ(IsTitleScreen(first), c.title) << "argument '" << c.argument << "'";
    EXPECT_EQ(IsMainScreen(first), !c.title) << "argument '" << c.argument << "'";
  }
}

TEST_F(StartupTest, TheColoursReadAreTheColoursShown) {
  Settings settings;
  settings.colours = BuiltInScheme(2);
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  harness.terminal.type("\x1by");
  harness.Run("X");
  const Screen& first = harness.terminal.screensAtKeys.at(0);
  EXPECT_EQ(first.attribute(1, 1), MakeAttribute(15, 4));
  EXPECT_EQ(first.attribute(1, 15), MakeAttribute(14, 4));
  EXPECT_EQ(first.attribute(12, 50), MakeAttribute(8, 4));
}

TEST_F(StartupTest, AFileCutAfterItsFirstLineIsRewrittenWithSchemeOneColours) {
  Settings settings;
  settings.colours = BuiltInScheme(4);
  settings.externalCommand = "vi notes";
  const std::string full = FormatConfig(settings);
  WriteFile("SEARCH.CFG", full.substr(0, full.find("\r\n") + 2));
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_TRUE(IsMainScreen(harness.terminal.screensAtKeys.at(0)));
  Settings expected;
  expected.externalCommand = "vi notes";  // read before the end, so kept
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(expected));
  EXPECT_EQ(harness.Beeps(), 0);  // nothing is shown for a short file
}

TEST_F(StartupTest, AnEmptyFileTakesTheSamePath) {
  WriteFile("SEARCH.CFG", "");
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_TRUE(IsMainScreen(harness.terminal.screensAtKeys.at(0)));
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
}

TEST_F(StartupTest, AHandEditedFileIsRepairedAndTheTitleScreenStillShows) {
  WriteFile("SEARCH.CFG", "7 0 banana 0 2 0 10 8 0 219 Custom\r\n4 1 0 LPT1\r\n");
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_TRUE(IsTitleScreen(harness.terminal.screensAtKeys.at(0)));
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
}

TEST_F(StartupTest, AConfigurationThatCannotBeWrittenEndsTheProgramAfterTwoErrorWindows) {
  std::filesystem::create_directory("SEARCH.CFG");  // exists as a directory: neither readable nor replaceable
  harness.terminal.type("ab");
  EXPECT_EQ(harness.Run(), 1);
  ASSERT_EQ(harness.terminal.screensAtKeys.size(), 2u);
  for (const Screen& shown : harness.terminal.screensAtKeys)
    EXPECT_EQ(ScreenHarness::TextOf(shown, 9, 17, 18), "          Error # ");
  EXPECT_NE(harness.program.exitMessage.find("SEARCH.CFG"), std::string::npos);
  EXPECT_EQ(harness.Beeps(), 2);
}

TEST_F(StartupTest, ExitReleasesTheStore) {
  harness.terminal.type("\x1by");
  harness.Run();
  EXPECT_EQ(harness.program.state.store.BlocksInUse(), 0);
}

TEST(StartFlag, LeadingSpacesDroppedAndUpperCased) {
  EXPECT_EQ(StartFlagFrom("  x"), "X");
  EXPECT_EQ(StartFlagFrom("xy z"), "XY Z");
  EXPECT_EQ(StartFlagFrom(""), "");
  EXPECT_EQ(StartFlagFrom("   "), "");
}

}  // namespace
}  // namespace sd::test
