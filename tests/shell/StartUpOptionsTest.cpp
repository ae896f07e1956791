// The start-up options dialog: its window and prompts, each field's checks, restarting and leaving, and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "harness/Harness.h"
#include "harness/Keys.h"
#include "common/ConfigFile.h"
#include "common/FixedTexts.h"
#include "shell/MainScreen.h"
#include "shell/StartUpOptions.h"

namespace sd::test {
namespace {

// Plays scripted keys into RunStartUpOptions and checks the screen seen at each key, the screen
// left at the end, the settings in memory and the bytes of SEARCH.CFG. The fixture's main screen,
// saved in ScreenBuffer1, is the image that leaving through the first field has to bring back.
// Keys are queued first, then Run() plays them and fails if some were not read. Captured screens
// are counted by key, so with one Enter per field, index 0 is the case question, 1 the editor, 2
// the sound, 3 the display and 4 the port.
enum : int { Up = 72, Del = 83 };
// Scheme 2: MenuFg 15, MenuBg 4, FirstLetterFg 14.
constexpr int MenuFg = 15, MenuBg = 4, FirstLetterFg = 14;

class StartUpOptionsTest : public ::testing::Test {
 protected:
  // The order matters: texts and colours are set before the drawing, and the drawing is done
  // before the save, so that ScreenBuffer1 holds the finished main screen.
  StartUpOptionsTest() {
    std::copy(MenuTitleTexts.begin(), MenuTitleTexts.end(), state.menuTitles.begin());
    state.menuBarLine = MenuBarText;
    state.settings.colours = BuiltInScheme(2);
    DrawMainScreen(state);
    SaveScreen(state.ScreenBuffer1);
  }
  // An Enter alone accepts the text a field starts with, so Enters(n) passes n fields unchanged as
  // long as their stored values are valid.
  void Enters(int count) {
    for (int i = 0; i < count; ++i) harness.terminal.type("\r");
  }
  // A leftover key means that the dialog ended sooner than the test meant, so it counts as a
  // failure here even if the result looks right.
  Next Run() {
    const Next next = RunStartUpOptions(state);
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    return next;
  }
  // Leaving through the first field: back to the Options menu over the restored main screen, nothing saved.
  void ExpectLeftToOptionsMenu(const Next& next) {
    EXPECT_EQ(next.place, Place::Menu);
    EXPECT_EQ(next.menu, 3);
    EXPECT_EQ(TheScreen().image, state.ScreenBuffer1);
    EXPECT_FALSE(std::filesystem::exists("SEARCH.CFG"));
  }
  // at() throws for a key that was not waited for, so a dialog that ends early fails the test
  // instead of reading past the vector.
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  static std::string Text(const Screen& screen, int row, int column, int length) {
    return ScreenHarness::TextOf(screen, row, column, length);
  }
  // The dialog's inside from column 9 to 69 on one row, with `text` from column 11.
  static std::string Inside(const std::string& text) { return "  " + text + std::string(59 - text.size(), ' '); }
  ScreenHarness harness;
  ProgramState state;
};

TEST_F(StartUpOptionsTest, WalksEveryFieldShowingConfirmationsAndSaves) {
  Enters(5);
  const Next next = Run();
  EXPECT_EQ(next.place, Place::MainScreen);

  const Screen& first = AtKey(0);
  EXPECT_EQ(Text(first, 11, 7, 19), "\xC9[Start-Up Options]");
  // The lower right corner of the double frame: the window covers rows 11 to 20 and columns 7 to
  // 71, with its shadow to the left and below.
  EXPECT_EQ(first.character(20, 71), Cp437Glyph(0xBC));
  EXPECT_EQ(first.attribute(11, 7), MakeAttribute(MenuFg, MenuBg));
  EXPECT_EQ(first.attribute(15, 5), MakeAttribute(MenuFg, 0));  // shadow
  EXPECT_EQ(first.attribute(21, 5), MakeAttribute(MenuFg, 0));
  EXPECT_EQ(Text(first, 13, 11, 32), "Choose your default case search:");
  const char* choices[] = {" 1  - Case Sensitive", " 2  - UPPER CASE", " 3  - lower case", " 4  - Mixed Case"};
  // Padding by four and cutting to 20 makes the entries equally long: " 2  - UPPER CASE" has 16
  // characters and gains four spaces, while " 1  - Case Sensitive" already has 20.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(first, 15 + i, 13, 20), (std::string(choices[i]) + "    ").substr(0, 20));
  EXPECT_EQ(first.character(13, 44), '4');
  // The input field shows the menu colours swapped.
  EXPECT_EQ(first.attribute(13, 44), MakeAttribute(MenuBg, MenuFg));
  EXPECT_EQ(std::pair(first.cursor.row, first.cursor.column), std::pair(13, 44));

  const Screen& editor = AtKey(1);
  // Compares the full inner width, 2 spaces, 39 characters of text and 20 spaces, so remains of
  // the longer prompt would be noticed.
  EXPECT_EQ(Text(editor, 13, 9, 61), Inside("Your default case search is: Mixed Case"));
  // The sentence starts in column 11 and its fixed part has 29 characters, so the chosen value
  // begins in column 40; column 39 is still in the menu colour.
  EXPECT_EQ(editor.attribute(13, 40), MakeAttribute(FirstLetterFg, MenuBg));
  EXPECT_EQ(editor.attribute(13, 39), MakeAttribute(MenuFg, MenuBg));
  EXPECT_EQ(Text(editor, 14, 11, 19), "Current Editor is: ");
  // The field is 40 columns wide, 30 to 69: six letters and 34 spaces.
  EXPECT_EQ(Text(editor, 14, 30, 40), "Custom" + std::string(34, ' '));
  EXPECT_EQ(editor.attribute(14, 30), MakeAttribute(MenuBg, MenuFg));
  EXPECT_EQ(editor.attribute(14, 69), MakeAttribute(MenuBg, MenuFg));
  // The list of case choices must be gone once the editor is asked for, since later fields use the
  // same rows.
  for (int row = 15; row <= 18; ++row) EXPECT_EQ(Text(editor, row, 9, 61), std::string(61, ' ')) << row;

  EXPECT_EQ(Text(AtKey(2), 15, 11, 36), "Choose:  1. Sound on   2. Sound off:");
  EXPECT_EQ(AtKey(2).character(15, 48), '1');
  EXPECT_EQ(Text(AtKey(3), 16, 11, 40), "Choose:  0. Display on   1. Display off:");
  EXPECT_EQ(AtKey(3).character(16, 52), '0');
  EXPECT_EQ(Text(AtKey(4), 17, 11, 13), "Printer Port:");
  EXPECT_EQ(Text(AtKey(4), 17, 25, 15), "LPT1" + std::string(11, ' '));

  // These read the screen as it stands after the dialog has ended, where the confirmations remain
  // visible.
  EXPECT_EQ(ScreenHarness::Text(14, 9, 61), Inside("Editor on Start-Up is Custom"));
  EXPECT_EQ(ScreenHarness::Text(15, 9, 61), Inside("Sound toggle on Start-Up is on."));
  EXPECT_EQ(ScreenHarness::Text(16, 9, 61), Inside("Scripture Display on Start-Up is on."));
  EXPECT_EQ(ScreenHarness::Text(17, 9, 61), Inside("Printer Port on Start-Up is LPT1"));
  // Each value starts at column 11 plus the length of its fixed text: 22 gives 33 for the editor,
  // 28 gives 39 for the sound, 33 gives 44 for the display.
  EXPECT_EQ(ScreenHarness::Attr(14, 33), MakeAttribute(FirstLetterFg, MenuBg));
  EXPECT_EQ(ScreenHarness::Attr(15, 39), MakeAttribute(FirstLetterFg, MenuBg));
  EXPECT_EQ(ScreenHarness::Attr(16, 44), MakeAttribute(FirstLetterFg, MenuBg));
  EXPECT_TRUE(ScreenHarness::Coloured(17, 11, 32, MenuFg, MenuBg));  // the port keeps the menu colour
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(state.settings));
}

TEST_F(StartUpOptionsTest, ACaseOutsideOneToFourBeepsAndStartsAgain) {
  for (const char* typed : {"5", "0", "a"}) {
    harness.terminal.type(typed);
    harness.terminal.type("\r");
  }
  harness.terminal.type("\x1b");
  ExpectLeftToOptionsMenu(Run());
  EXPECT_EQ(harness.Beeps(), 3);
  EXPECT_EQ(state.settings.caseMode, 4);
  // Each refused attempt uses two keys, the character and Enter, so the question is asked afresh
  // at keys 2, 4 and 6; the last of these is the Esc.
  for (std::size_t key : {2u, 4u, 6u}) {
    EXPECT_EQ(AtKey(key).character(13, 44), '4') << key;  // the old mode is the initial text again
    EXPECT_EQ(Text(AtKey(key), 18, 13, 16), " 4  - Mixed Case");
  }
}

TEST_F(StartUpOptionsTest, TheFirstFieldLeavesOnEscUpOrAnEmptyText) {
  // The Del removes the single digit the field starts with, so that Enter then accepts an empty
  // text. None of the three endings counts as an error.
  for (const Keys& ending : {Keys().type("\x1b"), Keys().press(Up), Keys().press(Del).type("\r")}) {
    ending.scriptOn(harness.terminal);
    ExpectLeftToOptionsMenu(Run());
  }
  EXPECT_EQ(harness.Beeps(), 0);
}

TEST_F(StartUpOptionsTest, SoundAndDisplayAcceptOnlyTheirDigits) {
  struct Case {
    const char* what;
    int storedSound, storedDisplay;
    // The keys include the refused attempts. In "wrong digits" the sound gets 0, a beep, then 2;
    // the display gets 2, a beep, then a bare Enter, which accepts the stored 1 put back in the
    // field.
    Keys soundKeys, displayKeys;
    int beeps, sound, display;
    const char* soundShown;
    const char* displayShown;
  } cases[] = {
      {"sound stored as 0", 0, 0, Keys().type("\r\r1\r"), Keys().type("\r"), 2, 1, 0, "on.", "on."},
      {"sound off chosen", 1, 0, Keys().type("2\r"), Keys().type("1\r"), 0, 2, 1, "off.", "off."},
      {"wrong digits", 1, 1, Keys().type("0\r2\r"), Keys().type("2\r\r"), 2, 2, 1, "off.", "off."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the old file, the comparison at the end proves that this round wrote one.
    std::filesystem::remove("SEARCH.CFG");
    // Sounds and screens pile up in the harness; clearing them makes the beep count and key index
    // 2 belong to this round.
    harness.terminal.sounds.clear();
    harness.terminal.screensAtKeys.clear();
    state.settings.sound = c.storedSound;
    state.settings.searchDisplay = c.storedDisplay;
    // Two Enters pass the case and editor fields, and the single one after the scripted keys
    // passes the port.
    Enters(2);
    c.soundKeys.scriptOn(harness.terminal);
    c.displayKeys.scriptOn(harness.terminal);
    Enters(1);
    EXPECT_EQ(Run().place, Place::MainScreen);
    EXPECT_EQ(AtKey(2).character(15, 48), '0' + c.storedSound);  // the stored value written without spaces
    EXPECT_EQ(harness.Beeps(), c.beeps);
    EXPECT_EQ(state.settings.sound, c.sound);
    EXPECT_EQ(state.settings.searchDisplay, c.display);
    // The added space makes "on." fill 32 columns, so the last letter of a longer text left behind
    // would show; "off." fills them by itself and the space is cut off.
    EXPECT_EQ(ScreenHarness::Text(15, 11, 32), ("Sound toggle on Start-Up is " + std::string(c.soundShown) + " ").substr(0, 32));
    EXPECT_EQ(ScreenHarness::Text(16, 11, 37),
              ("Scripture Display on Start-Up is " + std::string(c.displayShown) + " ").substr(0, 37));
    EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(state.settings));
  }
}

TEST_F(StartUpOptionsTest, ClearingTheEditorFieldSetsCustom) {
  state.settings.externalCommand = "vi notes.txt";
  Enters(1);
  // One Del for each of the 12 characters of the command, working from its start.
  for (int i = 0; i < 12; ++i) harness.terminal.press(Del);
  Enters(4);
  Run();
  EXPECT_EQ(state.settings.externalCommand, "Custom");
  EXPECT_EQ(ScreenHarness::Text(14, 11, 28), "Editor on Start-Up is Custom");
}

TEST_F(StartUpOptionsTest, ALongerCommandPassedThroughIsKeptWhole) {
  const std::string command = "/usr/local/bin/study-notes --open /home/reader/notes/psalms.txt";
  state.settings.externalCommand = command;
  Enters(5);
  Run();
  EXPECT_EQ(state.settings.externalCommand, command);
  // The command has 63 characters, more than the 40-column field. The confirmation cuts it to 38,
  // which run from column 33 to 70, the last column inside the frame.
  EXPECT_EQ(ScreenHarness::Text(14, 33, 38), command.substr(0, 38));
  EXPECT_EQ(TheScreen().character(14, 71), Cp437Glyph(0xBA));  // the window's frame stays whole
}

TEST_F(StartUpOptionsTest, EscOrUpInALaterFieldStartsAgainAtTheCaseQuestion) {
  struct Case {
    int entersBefore;  // fields accepted before the key
    Key key;
  } cases[] = {{1, "\x1b"}, {1, ExtendedKey(Up)}, {2, "\x1b"}, {2, ExtendedKey(Up)},
               {3, "\x1b"}, {3, ExtendedKey(Up)}, {4, "\x1b"}, {4, ExtendedKey(Up)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entersBefore);
    harness.terminal.screensAtKeys.clear();
    harness.terminal.type("1");  // case search 1, kept in memory across the restart
    Enters(c.entersBefore);
    harness.terminal.press(c.key);
    harness.terminal.type("\x1b");
    // The fields accepted before the restart are in memory, but no file may exist: saving waits
    // until the last field is passed.
    ExpectLeftToOptionsMenu(Run());
    // Key 0 is the 1, then come the Enters, then Esc or Up, so the question returns at
    // entersBefore + 2: with one Enter, at key 3.
    const Screen& again = AtKey(static_cast<std::size_t>(c.entersBefore) + 2);
    EXPECT_EQ(Text(again, 13, 11, 32), "Choose your default case search:");
    EXPECT_EQ(Text(again, 15, 13, 20), " 1  - Case Sensitive");
    EXPECT_EQ(again.character(13, 44), '1');
    EXPECT_EQ(Text(again, 14, 11, 20), std::string(20, ' '));  // the old confirmation lines are gone
    EXPECT_EQ(state.settings.caseMode, 1);
    // The state is shared by the rounds; going back to 4 makes the next one prove again that the
    // typed 1 was stored.
    state.settings.caseMode = 4;
  }
}

TEST_F(StartUpOptionsTest, AnEnteredPortIsTrimmedAndSaved) {
  Enters(4);
  harness.terminal.type("LPT2\r");
  EXPECT_EQ(Run().place, Place::MainScreen);
  EXPECT_EQ(state.settings.printerPort, "LPT2");
  EXPECT_EQ(ScreenHarness::Text(17, 11, 32), "Printer Port on Start-Up is LPT2");
  const std::string saved = ReadFile("SEARCH.CFG");
  EXPECT_EQ(saved, FormatConfig(state.settings));
  // The port is the last value in the file, followed by the line end.
  EXPECT_EQ(saved.substr(saved.size() - 6), "LPT2\r\n");
}

TEST_F(StartUpOptionsTest, AnEmptyOrBlankPortBeepsAndAsksAgain) {
  Enters(4);
  // One Del for each character of LPT1.
  for (int i = 0; i < 4; ++i) harness.terminal.press(Del);
  harness.terminal.type("\r");  // empty
  for (int i = 0; i < 4; ++i) harness.terminal.press(Del);
  harness.terminal.type("   \r");  // spaces only
  // The trailing spaces are dropped, and X2 shows that the port is not held to a list of known
  // names.
  harness.terminal.type("X2  \r");
  Run();
  EXPECT_EQ(harness.Beeps(), 2);
  EXPECT_EQ(state.settings.printerPort, "X2");
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(state.settings));
}

// The file keeps its code page bytes: what was read comes back byte for byte, and a typed character the code
// page has is written as its byte.
TEST_F(StartUpOptionsTest, TheFileKeepsItsCodePageBytes) {
  std::string file = FormatConfig(Settings{});
  file.replace(file.find("Custom"), 6, "caf\x82 \xb0\xff\x01");  // café, a shade, the no-break space, ☺
  file.replace(file.find("LPT1"), 4, "PR\x9a");                     // PRÜ
  WriteFile("SEARCH.CFG", file);
  ASSERT_TRUE(ReadConfigFile(state.settings));
  // In memory the texts are UTF-8, while byte 1 stays byte 1 instead of becoming the smiling face
  // it draws.
  EXPECT_EQ(state.settings.externalCommand, "café ░\u00a0\x01");
  EXPECT_EQ(state.settings.printerPort, "PRÜ");
  Enters(5);
  Run();
  EXPECT_EQ(ReadFile("SEARCH.CFG"), file);

  // Typed in the fields: é and Ü have their bytes; θ, € and 神 have none and are refused with the warning.
  harness.terminal.sounds.clear();
  Enters(1);
  // End moves the cursor behind the existing text, so what is typed is appended.
  harness.terminal.press(ExtendedKey(dos::End));
  harness.terminal.type("θ€神é\r");
  Enters(2);
  harness.terminal.press(ExtendedKey(dos::End));
  harness.terminal.type("θÜ\r");
  Run();
  // Three refusals in the editor field and one in the port field. The code page has the capital Θ
  // but not the small θ.
  EXPECT_EQ(harness.terminal.sounds.size(), 4u);
  EXPECT_EQ(state.settings.externalCommand, "café ░\u00a0\x01é");
  EXPECT_EQ(state.settings.printerPort, "PRÜÜ");
  std::string expected = file;
  // Builds the expected file from the first one: é goes in as 0x82 right after the command's last
  // byte, and the second Ü as another 0x9A.
  expected.replace(expected.find("\x01"), 1, "\x01\x82");
  expected.replace(expected.find("PR\x9a"), 3, "PR\x9a\x9a");
  EXPECT_EQ(ReadFile("SEARCH.CFG"), expected);
  // The length counts screen columns, not bytes: these 32 columns are 34 bytes in UTF-8, as each Ü
  // takes two.
  EXPECT_EQ(ScreenHarness::Utf8Text(17, 11, 32), "Printer Port on Start-Up is PRÜÜ");
}

}  // namespace
}  // namespace sd::test
