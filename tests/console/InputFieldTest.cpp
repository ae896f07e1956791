// The dialogs' input field: editing keys, boundaries that warn, exit codes, cursor shapes and word moves.
#include <gtest/gtest.h>

#include <vector>

#include "console/DisplayText.h"
#include "console/InputField.h"
#include "harness/Harness.h"
#include "harness/Keys.h"

namespace sd::test {
namespace {

constexpr int Row = 5, Column = 10, Fg = 0, Bg = 7;
// Compared with a recorded sound as a whole: all three tones must match in order for the sound to
// count as a warning.
const std::vector<Tone> Warning{{800, 1}, {600, 1}, {800, 1}};

// DOS extended key codes, the same numbers that the key decoder gives, such as 75 for Left and 115
// for Ctrl-Left. The enum is unscoped so that they pass as int to press().
enum : int { Left = 75, Right = 77, Home = 71, End = 79, Ins = 82, Del = 83, F1 = 59, CtrlLeft = 115, CtrlRight = 116 };

// GoogleTest builds a new fixture for each test, so tests start with a fresh harness. Several runs
// inside one test share it, and recorded sounds add up unless the test clears them.
class InputFieldTest : public ::testing::Test {
 protected:
  struct Result {
    std::string text;
    int exitCode;
  };
  // Plays one dialog from the first key to the exit key. The field edits text in place and reports
  // how it ended through exitCode, so both are returned together for the caller to check.
  Result Run(const std::string& initial, int width, const Keys& script) {
    script.scriptOn(harness.terminal);
    std::string text = initial;
    // Starts at a value none of the expected exit codes has, so a field that forgets to set the
    // code is noticed.
    int exitCode = -1;
    InputField(Row, Column, width, Fg, Bg, exitCode, text);
    // Keys left over mean the field ended before the last one, for example on a key that should
    // only have edited or warned.
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    return {text, exitCode};
  }
  // Counts only sounds equal to Warning. Comparing this count with the total number of sounds also
  // shows that nothing else was played.
  int Warnings() const {
    int count = 0;
    for (const auto& sound : harness.terminal.sounds) count += sound == Warning;
    return count;
  }
  // The screen as it stood when the key at that index was read, thus with the effect of the keys
  // before it but not of that key. Index 0 shows the field before any input; an index past the
  // last key read throws.
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  ScreenHarness harness;
};

// Every case ends with Enter, so the exit code is 0 throughout. In the first case the field is one
// column wide and holds "4": the 2 overwrites it, the 3 finds no room left and warns, which leaves
// "2" and one warning.
TEST_F(InputFieldTest, EditingKeysAndTheirWarnings) {
  struct Case {
    const char* what;
    std::string initial;
    int width;
    Keys keys;
    std::string text;  // returned text, also what the field shows
    int warnings;
  } cases[] = {
      {"width 1: overwrite, then full", "4", 1, Keys().type("23\r"), "2", 1},
      {"empty: Backspace, Left, Del, Right warn", "", 10,
       Keys().type("\b").press(Left).press(Del).press(Right).type("abc\r"), "abc", 4},
      {"insert on a full field", "abc", 3, Keys().press(Ins).type("x\r"), "abc", 1},
      {"insert in the middle", "ac", 5, Keys().press(Right).press(Ins).type("b\r"), "abc", 0},
      {"overwrite in the middle", "abc", 5, Keys().press(Right).type("X\r"), "aXc", 0},
      {"typing past the width", "ab", 2, Keys().press(End).type("c\r"), "ab", 1},
      {"Del on the last character", "abc", 5, Keys().press(End).press(Left).press(Del).type("\r"), "ab", 0},
      {"Del past the end", "abc", 5, Keys().press(End).press(Del).type("\r"), "abc", 1},
      {"Backspace at the end", "abc", 5, Keys().press(End).type("\b\r"), "ab", 0},
      {"Backspace in the middle", "abc", 5, Keys().press(Right).press(Right).type("\b\r"), "ac", 0},
      {"Backspace on the first cell", "abc", 5, Keys().type("\b\r"), "abc", 1},
      {"Right stops just after the text", "ab", 5, Keys().press(Right).press(Right).press(Right).type("c\r"),
       "abc", 1},
      {"End then append", "ab", 5, Keys().press(End).type("cd\r"), "abcd", 0},
      {"tilde and DEL refused", "", 5, Keys().type("~\x7f").type("}\r"), "}", 2},
      {"letters and signs beyond ASCII taken", "", 9, Keys().type("¿Señor¡ °\r"), "¿Señor¡ °", 0},
      {"shades, line drawing, blocks and the no-break space taken", "", 5, Keys().type("░╚█\u00a0x\r"),
       "░╚█\u00a0x", 0},
      {"control characters refused", "", 5, Keys().type("\x01\x1f").type(" x\r"), " x", 2},
      {"a byte that is no UTF-8 refused", "", 5, Keys().type("\xff").type("x\r"), "x", 1},
      {"a wide character takes two columns of the width", "", 5, Keys().type("神爱世\r"), "神爱", 1},
      {"a combining mark joins the letter before it, and the text comes back in NFC", "", 5,
       Keys().type("e\u0301\r"), "\u00e9", 0},
      {"a text longer than the field is cut at a whole character", "ab神", 3, Keys().type("\r"), "ab", 0},
      {"Del removes a character with its mark", "q\u0301b", 5, Keys().press(Del).type("\r"), "b", 0},
      {"F1 and Home refused", "ab", 5, Keys().press(F1).press(Home).type("\r"), "ab", 2},
      {"Ctrl-Left on the first cell, Ctrl-Right after the text", "ab", 5,
       Keys().press(CtrlLeft).press(End).press(CtrlRight).type("\r"), "ab", 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one harness, and warnings of the case before would otherwise be counted
    // again.
    harness.terminal.sounds.clear();
    // A blank screen makes sure that the text and colours checked below were drawn by this run and
    // not left by the last one.
    TheScreen() = Screen{};
    const Result result = Run(c.initial, c.width, c.keys);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Warnings(), c.warnings);
    // Together with the line above this rules out any other sound, since every recorded one must
    // be a warning.
    EXPECT_EQ(harness.terminal.sounds.size(), static_cast<std::size_t>(c.warnings));
    // The field shows the text and blanks up to its width, all in the field colours.
    EXPECT_EQ(ScreenHarness::Utf8Text(Row, Column, c.width),
              c.text + std::string(static_cast<std::size_t>(c.width - DisplayColumns(c.text)), ' '));
    EXPECT_TRUE(ScreenHarness::Coloured(Row, Column, c.width, Fg, Bg));
  }
}

// The order of sound and key cannot be read from the final list of sounds, so a terminal that
// notes the count at each read takes the place of the harness's own.
TEST_F(InputFieldTest, TheWarningSoundsBeforeTheNextKeyIsRead) {
  // Count the sounds made by the time each key is read: the Backspace on the first cell warns once the field
  // asks for the key after it, and the typed letter makes none.
  std::string text;
  int exitCode = -1;
  std::vector<std::size_t> soundsAtKeys;
  struct Recorder : MemoryTerminal {
    using MemoryTerminal::MemoryTerminal;
    // Not owned. It has to be set before the field runs, because readKey uses it without a check.
    std::vector<std::size_t>* counts = nullptr;
    Key readKey(int timeoutMs) override {
      // Noted before the key is handed over, so the entry holds what was played in answer to
      // earlier keys only.
      counts->push_back(sounds.size());
      return MemoryTerminal::readKey(timeoutMs);
    }
  } recorder{harness.clock};
  recorder.counts = &soundsAtKeys;
  for (const char* key : {"\b", "a", "\r"}) recorder.press(Key(key));
  // The console is shared state: the field reads its keys and plays its sounds through whatever
  // terminal is attached at the time.
  AttachConsole(&recorder, &harness.clock);
  InputField(Row, Column, 5, Fg, Bg, exitCode, text);
  // Puts the harness terminal back before recorder goes out of scope, so that the console does not
  // keep a pointer to a dead object.
  AttachConsole(&harness.terminal, &harness.clock);
  // Backspace is read in silence (0), the letter after its warning (1), and Enter with no sound
  // added by the letter (1).
  EXPECT_EQ(soundsAtKeys, (std::vector<std::size_t>{0, 1, 1}));
  EXPECT_EQ(recorder.sounds.at(0), Warning);
  EXPECT_EQ(text, "a");
}

// Enter reports 0 rather than its character code 13, Tab and Esc report 9 and 27, and the other
// keys their extended code. Esc also hands back the edited text, so a caller that wants to cancel
// has to go by the code and keep its own copy of the old text.
TEST_F(InputFieldTest, ExitKeysReturnTheirCodeAndTheEditedText) {
  struct Case {
    Keys keys;
    int exitCode;
  } cases[] = {{Keys().type("x\r"), 0},     {Keys().type("x\t"), 9},       {Keys().type("x\x1b"), 27},
               {Keys().type("x").press(dos::Up), dos::Up}, {Keys().type("x").press(dos::Down), dos::Down}, {Keys().type("x").press(dos::PgUp), dos::PgUp},
               {Keys().type("x").press(dos::PgDn), dos::PgDn}, {Keys().type("x").press(dos::CtrlEnd), dos::CtrlEnd}};
  for (const Case& c : cases) {
    const Result result = Run("abc", 5, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.text, "xbc") << c.exitCode;
  }
}

// A paste types its first line; its line breaks and the rest never end the field or type.
TEST_F(InputFieldTest, APasteTypesItsFirstLine) {
  // Were the line break inside the paste to end the field, the Enter typed afterwards would remain
  // in the script and the check in Run would fail.
  const Result result = Run("", 20, Keys().press(PasteKey("love\rhope\nfaith")).type("\r"));
  EXPECT_EQ(result.text, "love");
  EXPECT_EQ(result.exitCode, 0);
}

TEST_F(InputFieldTest, CursorStartsOnTheFirstCellAndChangesShapeWithInsertMode) {
  // Screen 0 is taken before the first Ins, 1 after it, 2 after Right and 3 after the second Ins,
  // which returns to overwriting.
  Run("abc", 5, Keys().press(Ins).press(Right).press(Ins).type("\r"));
  const Cursor& start = AtKey(0).cursor;
  EXPECT_TRUE(start.visible);
  EXPECT_EQ(start.row, Row);
  EXPECT_EQ(start.column, Column);
  EXPECT_EQ(std::pair(start.firstScanLine, start.lastScanLine), std::pair(7, 9));
  EXPECT_EQ(std::pair(AtKey(1).cursor.firstScanLine, AtKey(1).cursor.lastScanLine), std::pair(0, 7));
  EXPECT_EQ(AtKey(2).cursor.column, Column + 1);
  EXPECT_EQ(std::pair(AtKey(3).cursor.firstScanLine, AtKey(3).cursor.lastScanLine), std::pair(7, 9));
  // Leaving hides the cursor in the overwrite shape.
  const Cursor& after = TheScreen().cursor;
  EXPECT_FALSE(after.visible);
  EXPECT_EQ(std::pair(after.firstScanLine, after.lastScanLine), std::pair(7, 9));
}

TEST_F(InputFieldTest, EveryCallStartsInOverwriteMode) {
  Run("abc", 5, Keys().press(Ins).type("\r"));  // left in insert mode
  // Had insert mode carried over from the run before, the X would push the text along and give
  // "Xabc".
  const Result result = Run("abc", 5, Keys().type("X\r"));
  EXPECT_EQ(result.text, "Xbc");
}

// Positions count from 1, and length + 1 is the place just after the text. In "copy a.txt b.txt"
// the words start at 1, 6 and 12, and the end is 17; the dot does not split a word. From 8, inside
// the second word, the previous start is that word's own, 6, and the next is 12. With no earlier
// word the result is 1, with no later one it is the end.
TEST(InputFieldWordMoves, PreviousAndNextWordStart) {
  struct Case {
    std::string text;
    int index, previous, next;
  } cases[] = {
      {"copy a.txt b.txt", 1, 1, 6},   {"copy a.txt b.txt", 3, 1, 6},   {"copy a.txt b.txt", 6, 1, 12},
      {"copy a.txt b.txt", 8, 6, 12},  {"copy a.txt b.txt", 12, 6, 17}, {"copy a.txt b.txt", 17, 12, 17},
      {"copy   x", 8, 1, 9},           {"  lead", 1, 1, 3},            {"  lead", 3, 1, 7},
      {"", 1, 1, 1},                   {"word", 5, 1, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousWordStart(c.text, c.index), c.previous) << '"' << c.text << "\" at " << c.index;
    EXPECT_EQ(NextWordStart(c.text, c.index), c.next) << '"' << c.text << "\" at " << c.index;
  }
}

TEST_F(InputFieldTest, CtrlLeftAndCtrlRightMoveByWordsWithoutEnding) {
  // The words start at positions 1, 6 and 8, and a position p is drawn at Column + p - 1. The
  // typed X overwrites the "a" and steps to the space after it, from where Ctrl-Right goes on to
  // "b", then to the end.
  const Result result =
      Run("copy a b", 10, Keys().press(CtrlRight).press(CtrlRight).press(CtrlLeft).type("X").press(CtrlRight)
                              .press(CtrlRight).press(CtrlRight).type("\r"));
  EXPECT_EQ(AtKey(1).cursor.column, Column + 5);  // on "a"
  EXPECT_EQ(AtKey(2).cursor.column, Column + 7);  // on "b"
  EXPECT_EQ(AtKey(3).cursor.column, Column + 5);  // back on "a"
  EXPECT_EQ(AtKey(4).cursor.column, Column + 6);  // after the typed X
  EXPECT_EQ(AtKey(5).cursor.column, Column + 7);
  EXPECT_EQ(AtKey(6).cursor.column, Column + 8);  // just after the text
  // The third Ctrl-Right in a row leaves the cursor where it was and only warns.
  EXPECT_EQ(AtKey(7).cursor.column, Column + 8);
  EXPECT_EQ(result.text, "copy X b");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Warnings(), 1);  // the last Ctrl-Right had nowhere to go
}

}  // namespace
}  // namespace sd::test
