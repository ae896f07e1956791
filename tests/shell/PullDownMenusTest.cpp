// The search program's pull-down menus: the ring of menus, the highlight, hot letters, function keys, the
// help and memory windows, and the options and toggles behind the entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../services/ServiceTestSupport.h"
#include "harness/Harness.h"
#include "harness/Keys.h"
#include "common/ConfigFile.h"
#include "common/FixedTexts.h"
#include "shell/MenuActions.h"
#include "shell/PullDownMenus.h"

namespace sd::test {
namespace {

constexpr int F1 = 59, F2 = 60, F4 = 62, F6 = 64, F7 = 65, Up = 72, Left = 75, Right = 77, Down = 80, AltF3 = 106;

class PullDownMenusTest : public ::testing::Test {
 protected:
  explicit PullDownMenusTest(Settings settings = {}) { WriteFile("SEARCH.CFG", FormatConfig(settings)); }
  // Runs the program from the main screen; the script must end the program.
  int Run() { return harness.RunFromMainScreenAndQuit(); }
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  // True when the entry at (row, column) is drawn as the highlight bar (menu background on menu foreground).
  static bool Highlighted(const Screen& screen, int row, int column) {
    return screen.attribute(row, column) == MakeAttribute(0, 7);
  }
  ProgramHarness harness;
};

TEST_F(PullDownMenusTest, TheSearchMenuOpensFirstWithItsValues) {
  Run();
  const Screen& menu = AtKey(0);
  EXPECT_EQ(Text(menu, 3, 5, 20), " Word/Phrase Search ");
  EXPECT_TRUE(Highlighted(menu, 3, 5));
  EXPECT_FALSE(Highlighted(menu, 3, 25));  // the bar covers the entry text only
  EXPECT_EQ(Text(menu, 7, 5, 19), " Search Display: On");
  EXPECT_EQ(Text(menu, 8, 5, 20), " Search on Drive: C>");
  EXPECT_EQ(Text(menu, 9, 5, 24), " Case Search: Mixed Case");
  EXPECT_EQ(menu.attribute(9, 19), MakeAttribute(10, 0));  // values in the first-letter colour
  EXPECT_EQ(Text(menu, 1, 5, 8), " Search ");
  EXPECT_TRUE(Highlighted(menu, 1, 5));
}

TEST_F(PullDownMenusTest, LeftAndRightRunRoundTheRing) {
  harness.terminal.press(Left);
  harness.terminal.press(Right);
  harness.terminal.press(Right);
  harness.terminal.press(Right);
  Run();
  EXPECT_EQ(Text(AtKey(1), 3, 39, 20), " Scroll-Desk Editor ");  // Left from Search
  EXPECT_TRUE(Highlighted(AtKey(1), 1, 39));
  EXPECT_EQ(Text(AtKey(2), 3, 5, 20), " Word/Phrase Search ");  // Right from Run-Programs
  EXPECT_EQ(Text(AtKey(3), 3, 14, 11), " File-Save ");
  EXPECT_FALSE(Highlighted(AtKey(3), 1, 5));  // the old title is no longer highlighted
  EXPECT_EQ(Text(AtKey(3), 4, 5, 5), std::string(5, '\xDB'));  // nor its pull-down left behind
}

TEST_F(PullDownMenusTest, TheHighlightWrapsAtBothEnds) {
  harness.terminal.type("o");
  harness.terminal.press(Up);
  harness.terminal.press(Down);
  Run();
  EXPECT_EQ(Text(AtKey(2), 13, 29, 18), " Start-Up Options ");
  EXPECT_TRUE(Highlighted(AtKey(2), 13, 29));
  EXPECT_FALSE(Highlighted(AtKey(2), 3, 29));
  EXPECT_TRUE(Highlighted(AtKey(3), 3, 29));
  EXPECT_FALSE(Highlighted(AtKey(3), 13, 29));
}

TEST_F(PullDownMenusTest, AHotLetterOpensItsMenuOnTheFirstEntry) {
  harness.terminal.type("f");
  harness.terminal.press(Down);
  harness.terminal.type("p");
  // Keys without a meaning are ignored: a letter of no menu, a digit, and characters beyond ASCII, Ą among
  // them, whose last byte is the code of Ctrl-PgUp.
  harness.terminal.type("z9éÉĄ神");
  Run();
  EXPECT_EQ(Text(AtKey(3), 3, 21, 13), " Search File ");
  EXPECT_TRUE(Highlighted(AtKey(3), 3, 21));
  EXPECT_EQ(Text(AtKey(3), 6, 21, 18), " Toggle Port: LPT1");
  EXPECT_EQ(AtKey(9).image, AtKey(3).image);
  EXPECT_EQ(harness.Beeps(), 0);
}

TEST_F(PullDownMenusTest, QuickHelpShowsTheCommandAndItsClosingKeyActs) {
  harness.terminal.press(F1);
  harness.terminal.type("\x1bn");
  Run();
  const Screen& help = AtKey(1);
  EXPECT_EQ(Text(help, 4, 27, 16), "[Quick Key Help]");
  EXPECT_EQ(Text(help, 6, 29, 27), "F1  = Quick-Key Help Screen");
  EXPECT_EQ(Text(help, 11, 29, 20), "F6  = Shell Custom  ");
  EXPECT_EQ(Text(help, 19, 29, 21), "Alt-F3 = Memory Check");
  // Esc closed the help and asked the quit question at once; declining reopens the Search menu.
  EXPECT_EQ(Text(AtKey(2), 9, 27, 26), "Do you want to quit? (Y/N)");
  EXPECT_EQ(Text(AtKey(3), 3, 5, 20), " Word/Phrase Search ");
}

TEST_F(PullDownMenusTest, AFunctionKeyClosingTheHelpLeavesNoMenuBehind) {
  harness.terminal.type("f");
  harness.terminal.press(F1);
  harness.terminal.press(F4);
  Run();
  EXPECT_EQ(Text(AtKey(3), 7, 5, 20), " Search Display: Off");
  EXPECT_EQ(Text(AtKey(3), 3, 34, 10), std::string(10, '\xDB'));  // where the File menu was
}

TEST_F(PullDownMenusTest, DataDriveCyclesThroughFiveLetters) {
  for (int i = 0; i < 5; ++i) harness.terminal.press(F2);
  Run();
  const char* expected[] = {"D>", "E>", "A>", "B>", "C>"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(AtKey(i + 1), 8, 23, 2), expected[i]) << i;
  EXPECT_EQ(harness.Beeps(), 5);  // sound is on by default
}

TEST_F(PullDownMenusTest, CaseModeCyclesAndDisplayToggles) {
  for (int i = 0; i < 4; ++i) harness.terminal.press(F7);
  harness.terminal.press(F4);
  harness.terminal.press(F4);
  Run();
  const char* expected[] = {"Sensitive ", "UPPER CASE", "lower case", "Mixed Case"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(AtKey(i + 1), 9, 19, 10), expected[i]) << i;
  EXPECT_EQ(Text(AtKey(5), 7, 5, 20), " Search Display: Off");
  EXPECT_EQ(Text(AtKey(6), 7, 5, 20), " Search Display: On ");
}

// With sound off the toggles (F2, F4, F7) are silent; Toggle Sound turns it on with a beep, and the next toggle
// beeps too.
TEST(QuietMenusTest, TogglesBeepOnlyOnceSoundIsOn) {
  const struct {
    const char* what;
    Keys keys;  // after F2, F4 and F7
    int beeps;
    std::size_t atKey;
    int row, column;
    std::string text;  // shown when that key was read
  } cases[] = {
      {"sound off", Keys(), 0, 3, 9, 19, "Sensitive "},
      {"sound turned on", Keys().type("o").press(Down, 6).type("\r").press(F4), 2, 11, 9, 29, " Toggle Sound On"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramHarness harness;
    Settings quiet;
    quiet.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(quiet));
    Keys().press(F2).press(F4).press(F7).then(c.keys).scriptOn(harness.terminal);
    harness.RunFromMainScreenAndQuit();
    EXPECT_EQ(harness.Beeps(), c.beeps);
    EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(c.atKey), c.row, c.column,
                                    static_cast<int>(c.text.size())),
              c.text);
  }
}

// Accents and Whole Words stand on the Options menu with their values, are saved in SEARCH.OPT as they are
// toggled (the other option as the file has it, which another instance may have saved), and SEARCH.CFG keeps
// its two DOS lines untouched.
TEST(SearchOptionsMenuTest, AccentsAndWholeWordsAreToggledShownAndKeptInTheirOwnFile) {
  const struct {
    const char* what;
    const char* fileBefore;  // nullptr: none
    int downs;
    const char* fileAfter;
    int row;
    std::string shownBefore, shownAfter;
  } cases[] = {
      {"accents, no file yet", nullptr, 8, "accents ignore\r\nwhole-words off\r\n", 11, " Accents: Kept", " Accents: Ignored"},
      {"whole words, accents kept as the file has them", "accents ignore\r\n", 9,
       "accents ignore\r\nwhole-words on\r\n", 12, " Whole Words: Off", " Whole Words: On"},
      {"accents back", "accents ignore\r\nwhole-words on\r\n", 8, "accents keep\r\nwhole-words on\r\n", 11,
       " Accents: Ignored", " Accents: Kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramHarness harness;
    const std::string config = FormatConfig(Settings{});
    WriteFile("SEARCH.CFG", config);
    if (c.fileBefore) WriteFile("SEARCH.OPT", c.fileBefore);
    Keys().type("o").press(Down, c.downs).type("\r").type("o").scriptOn(harness.terminal);
    harness.RunFromMainScreenAndQuit();
    const std::size_t opened = 1, toggled = static_cast<std::size_t>(c.downs) + 2;  // "o", the Downs, Enter, then "o"
    EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(opened), c.row, 29,
                                    static_cast<int>(c.shownBefore.size())),
              c.shownBefore);
    EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(toggled), c.row, 29,
                                    static_cast<int>(c.shownAfter.size())),
              c.shownAfter);
    EXPECT_EQ(ReadFile("SEARCH.OPT"), c.fileAfter);
    EXPECT_EQ(ReadFile("SEARCH.CFG"), config);
  }
}

TEST(SearchOptionsMenuTest, TheFileIsReadLineByLineAndAnythingElseIsTheDefault) {
  const struct {
    const char* bytes;
    bool accents, wholeWords;
  } cases[] = {
      {"accents ignore\r\nwhole-words on\r\n", true, true},
      {"whole-words on\naccents ignore", true, true},
      {"  accents   ignore  \r\n", true, false},
      {"accents yes\r\nwhole-words maybe\r\nsomething else\r\n\r\n", false, false},
      {"", false, false},
      {"\xFF\xFE binary", false, false},
  };
  for (const auto& c : cases) {
    const SearchMatching matching = ParseSearchOptions(c.bytes);
    EXPECT_EQ(matching.accentsIgnored, c.accents) << c.bytes;
    EXPECT_EQ(matching.wholeWords, c.wholeWords) << c.bytes;
    EXPECT_EQ(ParseSearchOptions(FormatSearchOptions(matching)), matching);
  }
}

TEST_F(PullDownMenusTest, MemoryCheckShowsOverTheMenuForThreeSeconds) {
  harness.terminal.press(AltF3);
  harness.terminal.press(Down);
  const double before = harness.clock.ticks();
  Run();
  EXPECT_GE(harness.clock.ticks() - before, 54.0);
  EXPECT_EQ(harness.terminal.screensAtKeys.size(), 4u);
  // After the window the pull-down is intact; Down then moved the highlight.
  EXPECT_EQ(AtKey(1).image, AtKey(0).image);
  EXPECT_TRUE(Highlighted(AtKey(2), 4, 5));
}

TEST_F(PullDownMenusTest, MemoryCheckWindowTellsWhatTheStoreCanStillTake) {
  harness.terminal.press(AltF3);
  harness.terminal.recordPresents = true;
  Run();
  // Only the book table is in the store: its 67 texts (the 66 names and "   No File Ready") hold 712
  // characters, and each takes 3 bytes more, 913 of the 2,097,152 bytes. The window is up only during the pause:
  // find the screen presented for it.
  const std::string expected = " 2096239  bytes free";
  bool seen = false;
  for (const Screen& shown : harness.terminal.presentedScreens)
    seen |= Text(shown, 11, 31, static_cast<int>(expected.size())) == expected;
  EXPECT_TRUE(seen) << expected;
}

TEST_F(PullDownMenusTest, ShellRefusesAMissingProgram) {
  harness.terminal.press(F6);
  harness.terminal.type(" ");
  Run();
  EXPECT_EQ(Text(AtKey(1), 13, 22, 29), "Custom not found on drive C: ");
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_EQ(harness.terminal.suspends, 0);
  EXPECT_EQ(Text(AtKey(2), 7, 39, 14), " Shell Custom ");  // Run-Programs is open afterwards
}

TEST_F(PullDownMenusTest, ShellRunsTheWholeCommandLineWhenTheProgramExists) {
  WriteFile("args.sh", "#!/bin/sh\necho \"$@\" > args.out\n");
  std::filesystem::permissions("args.sh", std::filesystem::perms::owner_all);
  WriteFile("notes.txt", "");
  harness.program.state.settings.externalCommand = "ignored";
  // Set the command through the editor set-up dialog: Options, entry 6.
  harness.terminal.type("o");
  for (int i = 0; i < 5; ++i) harness.terminal.press(Down);
  harness.terminal.type("\r");
  harness.terminal.press(117 /* Ctrl-End: keep the field, no text */);
  harness.terminal.type("o");
  for (int i = 0; i < 5; ++i) harness.terminal.press(Down);
  harness.terminal.type("\r");
  for (int i = 0; i < 6; ++i) harness.terminal.press(83 /* Del */);
  harness.terminal.type("./args.sh notes.txt two\r");
  harness.terminal.press(F6);
  Run();
  EXPECT_EQ(ReadFile("args.out"), "notes.txt two\n");
  EXPECT_EQ(harness.terminal.suspends, 1);
  EXPECT_EQ(harness.terminal.resumes, 1);
  EXPECT_EQ(harness.program.state.settings.externalCommand, "./args.sh notes.txt two");
}

TEST(ExternalCommand, RunsTheProgramWhereItWasFoundOnTheDriveOrOnPath) {
  struct Case {
    const char* what;
    const char* program;  // the file made, relative to the working directory
    std::string command;
  } cases[] = {
      {"bare name in the working directory", "args.sh", "args.sh one two"},
      {"another case of the name", "args.sh", "ARGS.SH one two"},
      {"a name the shell would take apart", "it's", "it's"},
      {"on PATH only", "bin/pathtool", "pathtool one two"},
  };
  for (const Case& c : cases) {
    ProgramHarness harness;
    std::filesystem::create_directory("bin");
    test::WriteScript(c.program, "echo \"$@\" > \"$ARGS_OUT\"\n");
    const ScopedEnvironment mark("ARGS_OUT", (harness.directory.path() / "args.out").string());
    const ScopedEnvironment path("PATH", (harness.directory.path() / "bin").string() + ":" + std::getenv("PATH"));
    Settings settings;
    settings.externalCommand = c.command;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    harness.terminal.press(F6);
    harness.RunFromMainScreenAndQuit();
    const std::string expected = c.command.find(' ') == std::string::npos ? "\n" : "one two\n";
    EXPECT_EQ(ReadFile("args.out"), expected) << c.what;
    EXPECT_EQ(harness.terminal.suspends, 1) << c.what;
    EXPECT_EQ(harness.Beeps(), 0) << c.what;
  }
}

TEST(ExternalCommand, AnInterpreterThatCannotBeStartedReachesTheErrorTrap) {
  struct Case {
    const char* what;
    Keys keys;
    std::size_t windowAtKey;
  } cases[] = {
      {"F6", Keys().press(F6), 1},
      {"DOS Shell", Keys().type("o").press(Down, 7).type("\r"), 9},
  };
  for (const Case& c : cases) {
    ProgramHarness harness;
    const ScopedEnvironment shell("SHELL", "/nonexistent/shell");
    test::WriteScript("tool", "exit 0\n");
    Settings settings;
    settings.externalCommand = "tool";
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    c.keys.scriptOn(harness.terminal);
    harness.terminal.type(" ");  // closes the error window; the program starts afresh
    EXPECT_EQ(harness.RunFromMainScreenAndQuit(), 0) << c.what;
    const Screen& window = harness.terminal.screensAtKeys.at(c.windowAtKey);
    EXPECT_EQ(ScreenHarness::TextOf(window, 9, 17, 37), "Cannot find file in current directory") << c.what;
    EXPECT_EQ(harness.terminal.suspends, harness.terminal.resumes) << c.what;
    EXPECT_FALSE(harness.terminal.suspended) << c.what;
    EXPECT_EQ(ScreenHarness::RowOf(harness.terminal.screensAtKeys.at(c.windowAtKey + 1), 1), std::string(MenuBarText))
        << c.what;
  }
}

TEST_F(PullDownMenusTest, EscInTheCommandSetUpKeepsTheOldCommand) {
  harness.terminal.type("o");
  for (int i = 0; i < 5; ++i) harness.terminal.press(Down);
  harness.terminal.type("\rvi\x1b");
  Run();
  EXPECT_EQ(Text(AtKey(7), 9, 11, 18), "Current Editor is:");
  EXPECT_EQ(Text(AtKey(7), 9, 29, 6), "Custom");
  EXPECT_EQ(harness.program.state.settings.externalCommand, "Custom");
}

TEST_F(PullDownMenusTest, ACommandOfBlanksInTheSetUpKeepsTheOldCommand) {
  harness.terminal.type("o");
  for (int i = 0; i < 5; ++i) harness.terminal.press(Down);
  harness.terminal.type("\r      \r");  // Custom typed over with blanks
  Run();
  EXPECT_EQ(harness.program.state.settings.externalCommand, "Custom");
}

TEST_F(PullDownMenusTest, PrinterNotReadyWindow) {
  const ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", "/no/such/directory/printer");
  harness.terminal.type("p\r ");
  Run();
  EXPECT_EQ(Text(AtKey(2), 9, 21, 34), "Printer Not Ready.  Press Esc key.");
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_EQ(Text(AtKey(3), 3, 21, 13), " Search File ");
}

TEST_F(PullDownMenusTest, FormFeedReachesAFileTargetAndTheMenuStays) {
  const ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", (harness.directory.path() / "printer.out").string());
  harness.terminal.type("p");
  harness.terminal.press(Down);
  harness.terminal.press(Down);
  harness.terminal.type("\r\r");
  Run();
  EXPECT_EQ(ReadFile("printer.out"), "\f\r\n\f\r\n");
  EXPECT_TRUE(Highlighted(AtKey(5), 5, 21));
}

TEST_F(PullDownMenusTest, PrinterPortToggleSavesAtOnce) {
  harness.terminal.type("p");
  harness.terminal.press(Up);
  harness.terminal.type("\r");
  harness.terminal.press(Down);  // the menu reopens on its first entry
  Run();
  Settings expected;
  expected.printerPort = "LPT2";
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(expected));
  EXPECT_EQ(Text(AtKey(3), 6, 35, 4), "LPT2");
  EXPECT_TRUE(Highlighted(AtKey(3), 3, 21));
}

TEST_F(PullDownMenusTest, PrinterPortToggledTwiceIsBackToLptOne) {
  harness.terminal.type("p");
  harness.terminal.press(Up);
  harness.terminal.type("\r");
  harness.terminal.press(Up);
  harness.terminal.type("\r");
  Run();
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(Settings{}));
}

TEST_F(PullDownMenusTest, ReadyMadeSchemesAreAppliedAndSaved) {
  harness.terminal.type("o");
  harness.terminal.press(Down);
  harness.terminal.type("\r");
  Run();
  Settings expected;
  expected.colours = BuiltInScheme(2);
  expected.schemeNumber = 2;
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(expected));
  EXPECT_EQ(AtKey(3).attribute(12, 60), MakeAttribute(8, 4));  // the main screen in the new colours
}

TEST_F(PullDownMenusTest, RunProgramsQuitAndMainMenu) {
  harness.terminal.type("r");
  for (int i = 0; i < 5; ++i) harness.terminal.press(Down);
  harness.terminal.type("\r");  // Main Menu: the title screen
  harness.terminal.type("1r");
  harness.terminal.press(Up);
  harness.terminal.type("\rn");  // Quit, declined: Run-Programs again
  Run();
  EXPECT_EQ(Text(AtKey(7), 6, 19, 11), "SCROLL-DESK");
  EXPECT_EQ(Text(AtKey(11), 9, 27, 26), "Do you want to quit? (Y/N)");
  EXPECT_EQ(Text(AtKey(12), 3, 39, 20), " Scroll-Desk Editor ");
}

TEST_F(PullDownMenusTest, CommandShellHandsTheTerminalOver) {
  WriteFile("fake-shell", "#!/bin/sh\necho ran > shell.out\n");
  std::filesystem::permissions("fake-shell", std::filesystem::perms::owner_all);
  const ScopedEnvironment shell("SHELL", (harness.directory.path() / "fake-shell").string());
  harness.terminal.type("o");
  for (int i = 0; i < 7; ++i) harness.terminal.press(Down);
  harness.terminal.type("\r");
  Run();
  EXPECT_EQ(ReadFile("shell.out"), "ran\n");
  EXPECT_EQ(harness.terminal.suspends, 1);
  EXPECT_EQ(harness.terminal.resumes, 1);
  EXPECT_EQ(Text(AtKey(9), 10, 29, 11), " DOS Shell ");  // back in the Options menu
}

TEST_F(PullDownMenusTest, AHundredThousandTogglesKeepTheStackFlat) {
  harness.terminal.recordScreensAtKeys = false;
  for (int i = 0; i < 100000; ++i) harness.terminal.press(F4);
  int status = -1;
  RunOnSmallStack([&] { status = Run(); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(harness.terminal.scriptEmpty());
  EXPECT_EQ(harness.program.state.settings.searchDisplay, 0);
}

TEST_F(PullDownMenusTest, StartUpOptionsAreSavedAndShownByTheMenus) {
  harness.terminal.type("o");
  harness.terminal.press(Up);
  harness.terminal.type("\r");       // Start-Up Options
  harness.terminal.type("2\r\r1\r1\rLPT2\r");
  harness.terminal.type("p");
  Run();
  EXPECT_EQ(Text(AtKey(3), 13, 11, 32), "Choose your default case search:");
  const auto& screens = harness.terminal.screensAtKeys;
  EXPECT_EQ(Text(screens.at(screens.size() - 2), 6, 35, 4), "LPT2");  // the Print menu before Esc
  Settings expected;
  expected.caseMode = 2;
  expected.searchDisplay = 1;
  expected.printerPort = "LPT2";
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(expected));
}

TEST_F(PullDownMenusTest, ColoursChangedInTheColourMenuAreShownAfterARestart) {
  harness.terminal.type("o\r");
  harness.terminal.press(dos::F4);  // F4: window colour one background 0 -> 1
  harness.terminal.press(F2);  // menu background 0 -> 1
  harness.terminal.type("\x1b");
  Run();
  EXPECT_EQ(AtKey(5).attribute(1, 80), MakeAttribute(7, 1));  // the main screen in the new colours

  const std::string saved = ReadFile("SEARCH.CFG");
  ProgramHarness again;  // a new run reads them back
  WriteFile("SEARCH.CFG", saved);
  again.terminal.type("\x1by");
  again.Run();
  const Screen& title = again.terminal.screensAtKeys.at(0);
  EXPECT_EQ(title.attribute(1, 1), MakeAttribute(7, 1));
  EXPECT_EQ(AttributeBackground(title.attribute(12, 41)), 1);  // the program menu window, colour one
}

TEST(MenuTables, CommandLabelAndNeighbours) {
  EXPECT_EQ(CommandLabel("Custom"), "Custom ");
  EXPECT_EQ(CommandLabel("/usr/bin/editor-of-mine --flag"), "/usr/bin/editor-of- ");
  EXPECT_EQ(CommandLabel("abc                      x"), "abc ");
  EXPECT_EQ(NeighbourMenu(0, -1), 4);
  EXPECT_EQ(NeighbourMenu(4, 1), 0);
}

// Entries run without their menu are found by what they do (Alt-F2 runs the main menu entry) or by their quick
// key: each action and each quick key belongs to one entry, and each of F2-F10 runs one.
TEST(MenuTables, EachEntryIsFoundByWhatItDoesAndByItsQuickKey) {
  for (const PullDown& menu : PullDowns) {
    for (const MenuEntry& entry : menu.entries) {
      EXPECT_EQ(EntryFor(entry.action), &entry) << entry.label;
      if (entry.quickKey != 0) {
        EXPECT_EQ(EntryOfQuickKey(entry.quickKey), &entry) << entry.label;
      }
    }
  }
  for (int code = dos::F2; code <= dos::F10; ++code) EXPECT_NE(EntryOfQuickKey(code), nullptr) << code;
  ASSERT_NE(EntryFor(MenuAction::MainMenu), nullptr);
  EXPECT_EQ(EntryFor(MenuAction::MainMenu)->label, " Main Menu Scroll-Desk 5.0 ");
}

}  // namespace
}  // namespace sd::test
