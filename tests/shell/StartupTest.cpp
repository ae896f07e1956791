// Start-up: the first run, the start flag, short and broken configuration files, and leaving the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../services/ServiceTestSupport.h"
#include "harness/Harness.h"
#include "common/ConfigFile.h"
#include "common/FixedTexts.h"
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

// A file cut short, or one whose last text is missing, or an empty one, is rewritten in full with the colours of
// scheme 1 and the program goes straight to the main screen; a hand edit that breaks a number makes the whole
// file the defaults again, and the title screen still comes first. Nothing is shown for either.
TEST(StartupRepairTest, ABrokenFileIsRewrittenAndTheProgramStarts) {
  Settings schemeFour;
  schemeFour.colours = BuiltInScheme(4);
  schemeFour.externalCommand = "vi notes";
  const std::string full = FormatConfig(schemeFour);
  const auto kept = [](const std::string& command, int caseMode) {
    Settings settings;  // the colours of scheme 1, with what was read before the end
    settings.externalCommand = command;
    settings.caseMode = caseMode;
    return settings;
  };
  // Line 1 with the scheme-4 colours, for files that end where a text should stand.
  const std::string colours = " 0 15 15 10 0 10 4 8 4 219";
  const struct {
    const char* what;
    std::string bytes;
    Settings written;
    bool title;
  } cases[] = {
      {"cut after its first line", full.substr(0, full.find("\r\n") + 2), kept("vi notes", CaseMixed), false},
      {"empty", "", Settings{}, false},
      {"line 2 without its printer port", colours + " vi notes\r\n 2 1 0\r\n", kept("vi notes", 2), false},
      {"line 2 ending in blanks", colours + " vi notes\r\n 2 1 0   \r\n", kept("vi notes", 2), false},
      {"line 1 without its external command", colours + "\r\n 2 1 0 LPT2\r\n", kept("Custom", 4), false},
      {"line 1 ending in blanks", colours + "    \r\n 2 1 0 LPT2\r\n", kept("Custom", 4), false},
      {"a word where a colour stands", "7 0 banana 0 2 0 10 8 0 219 Custom\r\n4 1 0 LPT1\r\n", Settings{}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramHarness harness;
    WriteFile("SEARCH.CFG", c.bytes);
    harness.terminal.type("\x1by");
    EXPECT_EQ(harness.Run(), 0);
    const Screen& first = harness.terminal.screensAtKeys.at(0);
    EXPECT_EQ(IsTitleScreen(first), c.title);
    EXPECT_EQ(IsMainScreen(first), !c.title);
    if (!c.title) {
      EXPECT_EQ(first.attribute(12, 50), MakeAttribute(8, 0));  // the scheme-1 pattern colours
    }
    EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(c.written));
    EXPECT_EQ(harness.Beeps(), 0);
  }
}

TEST_F(StartupTest, AFifoOrDeviceNamedLikeTheFileIsAFileThatCannotBeOpened) {
  // Opening a FIFO for reading waits for a writer: should that ever happen again, the alarm ends the test
  // instead of letting it hang.
  ::alarm(30);
  ASSERT_EQ(::mkfifo("SEARCH.CFG", 0644), 0);
  QuitFromMainScreen();
  EXPECT_EQ(harness.Run(), 0);
  ::alarm(0);
  EXPECT_TRUE(IsMainScreen(harness.terminal.screensAtKeys.at(0)));  // the first-run path
  EXPECT_TRUE(std::filesystem::is_regular_file("SEARCH.CFG"));
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));

  ProgramHarness device;
  std::filesystem::remove("SEARCH.CFG");
  std::filesystem::create_symlink("/dev/zero", "SEARCH.CFG");
  device.terminal.type("\x1by");
  EXPECT_EQ(device.Run(), 0);
  EXPECT_TRUE(IsMainScreen(device.terminal.screensAtKeys.at(0)));
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
  EXPECT_TRUE(std::filesystem::exists("/dev/zero"));
}

TEST_F(StartupTest, AFileUnderAnotherCaseIsReadAndWrittenBackInPlace) {
  Settings settings;
  settings.colours = BuiltInScheme(2);
  std::string bytes = FormatConfig(settings);
  bytes.replace(bytes.find(" 219 "), 5, " abc ");  // a hand edit that makes start-up rewrite it (219 again)
  WriteFile("search.cfg", bytes);
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run("X"), 0);
  EXPECT_EQ(harness.terminal.screensAtKeys.at(0).attribute(1, 1), MakeAttribute(15, 4));  // read
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"search.cfg"});
  EXPECT_EQ(ReadFile("search.cfg"), FormatConfig(settings));
}

TEST_F(StartupTest, WithDriveCElsewhereTheFileStaysInTheWorkingDirectory) {
  std::filesystem::create_directory("driveC");
  ScopedEnvironment drive("SCROLLDESK_DRIVE_C", (harness.directory.path() / "driveC").string());
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_TRUE(IsMainScreen(harness.terminal.screensAtKeys.at(0)));
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
  EXPECT_FALSE(std::filesystem::exists("driveC/SEARCH.CFG"));

  // The next start reads the file it wrote (no second first run), and what is saved there stays; a file on
  // drive C plays no part.
  Settings saved;
  saved.colours = BuiltInScheme(3);
  WriteFile("SEARCH.CFG", FormatConfig(saved));
  WriteFile("driveC/SEARCH.CFG", "");
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run(), 0);
  const Screen& second = harness.terminal.screensAtKeys.at(2);
  EXPECT_TRUE(IsTitleScreen(second));
  EXPECT_EQ(second.attribute(1, 1), MakeAttribute(1, 11 & 7));
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(saved));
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
