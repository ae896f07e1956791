// The editor's line field: editing keys and the keys it refuses, ending keys and their codes, where the cursor
// starts, the End and wrap contracts, the ruler, the cursor shapes, word moves and texts longer than the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/Cp437.h"
#include "editor/LineField.h"
#include "harness/Harness.h"
#include "harness/Keys.h"

namespace sd::test {
namespace {

// The field starts at column 2 so that there is a cell on its left in which a stray write would
// show.
constexpr int Row = 5, Column = 2, Fg = 14, Bg = 1;
const std::vector<Tone> Warning{{800, 1}, {600, 1}};

std::pair<int, int> Shape(const Cursor& cursor) { return {cursor.firstScanLine, cursor.lastScanLine}; }

class LineFieldTest : public ::testing::Test {
 protected:
  struct Result {
    std::string text;
    int key;
  };
  Result Run(const std::string& initial, int width, const Keys& script, int keyIn = EnterKey,
             int column = Column, FieldView view = FieldView::Fixed) {
    script.scriptOn(harness.terminal);
    harness.terminal.screensAtKeys.clear();
    std::string text = initial;
    int key = keyIn;
    LineField(state, Row, column, width, Fg, Bg, key, text, view);
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    return {text, key};
  }
  int Warnings() const {
    int count = 0;
    for (const auto& sound : harness.terminal.sounds) count += sound == Warning;
    return count;
  }
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  // A row of '#' so that any cell written outside the field shows.
  static void FillRow() { WriteAt(Row, 1, std::string(ScreenColumns, '#'), 7, 0); }

  ScreenHarness harness;
  // One state serves all runs of a test, so insert mode or a pending warning left behind by one
  // call would show in the next.
  EditorFieldState state;
};

TEST_F(LineFieldTest, EditingKeysAndTheKeysItRefuses) {
  struct Case {
    const char* what;
    std::string initial;
    int width;
    Keys keys;  // Enter is added at the end
    std::string text;
    int warnings;
    std::string shown = "";  // the field's cells as code page bytes, when they are not the text's bytes
  } cases[] = {
      {"Right stops one past the text", "abc", 5, Keys().press(dos::Right, 4), "abc", 1},
      {"Left at the first column", "ab", 5, Keys().press(dos::Left), "ab", 1},
      {"empty field: Backspace, Left, Del, Right", "", 5,
       Keys().type("\b").press(dos::Left).press(dos::Del).press(dos::Right), "", 4},
      {"overtype in the middle", "abc", 5, Keys().press(dos::Right).type("X"), "aXc", 0},
      {"typing past the text appends", "ab", 5, Keys().press(dos::Right, 2).type("cd"), "abcd", 0},
      {"insert in the middle", "ac", 5, Keys().press(dos::Right).press(dos::Ins).type("b"), "abc", 0},
      {"insert fills the field exactly", "abde", 5, Keys().press(dos::Right, 2).press(dos::Ins).type("c"),
       "abcde", 0},
      {"insert past the text appends", "ab", 5, Keys().press(dos::Ins).press(dos::Right, 2).type("c"), "abc", 0},
      {"Backspace at the first column", "abc", 5, Keys().type("\b"), "abc", 1},
      {"Backspace past the text removes the last", "abc", 5, Keys().press(dos::Right, 3).type("\b"), "ab", 0},
      {"Backspace removes the character on the left", "abc", 5, Keys().press(dos::Right, 2).type("\b"), "ac", 0},
      {"Backspace on a full field", "abcde", 5, Keys().press(dos::Right, 5).type("\b\b"), "abc", 0},
      {"Del on the last character", "abc", 5, Keys().press(dos::Right, 2).press(dos::Del), "ab", 0},
      {"Del in the middle", "abcd", 5, Keys().press(dos::Right).press(dos::Del), "acd", 0},
      {"Del past the text", "abc", 5, Keys().press(dos::Right, 3).press(dos::Del), "abc", 1},
      {"tilde, line drawing and the no-break space are typed; DEL is not", "", 5,
       Keys().type("~\x7f\u2554\u00a0}"), "~\u2554\u00a0}", 1, "~\xc9\xff}"},
      {"the code page's letters and signs are typed", "", 5, Keys().type("\u00c7\u00f1\u00bf\u00a1\u00df"),
       "\u00c7\u00f1\u00bf\u00a1\u00df", 0, "\x80\xa4\xa8\xad\xe1"},  // Ç ñ ¿ ¡ ß, UTF-8 in the line
      {"control characters", "", 5, Keys().type("\x01\x07\x1f"), "", 3},
      {"space and } are typed", "", 5, Keys().type(" }"), " }", 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.terminal.sounds.clear();
    TheScreen() = Screen{};
    FillRow();
    const Result result = Run(c.initial, c.width, Keys(c.keys).type("\r"));
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.key, EnterKey);
    EXPECT_EQ(Warnings(), c.warnings);
    EXPECT_EQ(harness.terminal.sounds.size(), static_cast<std::size_t>(c.warnings));
    // The field shows the text and blanks up to its width in its colours; the cells around it are untouched.
    const std::string shown = c.shown.empty() ? c.text : c.shown;
    EXPECT_EQ(ScreenHarness::Text(Row, Column, c.width), shown + std::string(c.width - shown.size(), ' '));
    EXPECT_TRUE(ScreenHarness::Coloured(Row, Column, c.width, Fg, Bg));
    EXPECT_EQ(ScreenHarness::Text(Row, Column - 1, 1), "#");
    EXPECT_EQ(ScreenHarness::Text(Row, Column + c.width, 1), "#");
  }
}

TEST_F(LineFieldTest, CharactersOfAnyScriptAreTypedAndTakeTheirColumns) {
  // θ Ж 日: the last two columns wide, the cursor behind it at the field's fifth column.
  const Result result = Run("", 5, Keys().press(Key("\xCE\xB8")).press(Key("\xD0\x96")).press(Key("\xE6\x97\xA5"))
                                       .press(dos::Left).press(dos::Right).type("\r"));
  EXPECT_EQ(result.text, "\xCE\xB8\xD0\x96\xE6\x97\xA5");
  EXPECT_EQ(ScreenHarness::Utf8Text(Row, Column, 5), "\xCE\xB8\xD0\x96\xE6\x97\xA5 ");
  EXPECT_EQ(harness.terminal.screensAtKeys.back().cursor.column, Column + 4);
  EXPECT_EQ(Warnings(), 0);
  // The fifth column does not hold a second wide character: it wraps.
  EXPECT_EQ(Run("\xCE\xB8\xD0\x96\xE6\x97\xA5", 5, Keys().press(dos::Right, 3).press(Key("\xE6\x97\xA5"))).key, WrapKey);
}

// A document line takes every printable character as typing, "~" and the code page's signs too; controls and
// DEL are refused.
TEST_F(LineFieldTest, TakesEveryPrintableCharacter) {
  constexpr char EditingOrEnding[] = {keychar::Backspace, keychar::Tab, keychar::CtrlEnter, keychar::Enter,
                                      keychar::Esc};
  for (int code = 0; code <= 255; ++code) {
    const char c = static_cast<char>(code);
    if (std::find(std::begin(EditingOrEnding), std::end(EditingOrEnding), c) != std::end(EditingOrEnding)) continue;
    const std::string character = Utf8TextFromCp437(std::string(1, c));
    const Result result = Run("", 5, Keys().type(character + "\r"));
    EXPECT_EQ(result.text == character, code >= 0x20 && code != 0x7F) << code;
  }
}

TEST_F(LineFieldTest, EndingKeysComeBackAsTheirCodesWithTheEditedText) {
  struct Case {
    Key key;
    int code;
  } cases[] = {{"\r", EnterKey}, {"\t", TabKey}, {"\n", CtrlEnterKey}, {"\x1b", EscKey}};
  for (const Case& c : cases) {
    // The 'x' overtypes the 'a', so "xbc" shows that an edit made before the ending key is handed
    // back with it.
    const Result result = Run("abc", 5, Keys().type("x" + c.key));
    EXPECT_EQ(result.key, c.code);
    EXPECT_EQ(result.text, "xbc");
  }
  // Alt with letters from Alt-P, F1-F10, the moves between lines and pages, Ctrl-F1, Alt-F1 to Alt-F5.
  const int ending[] = {25, 30, 38, 44, 50, 59, 60, 68, 71, 72, 73, 80, 81, 94, 104, 105, 106, 107, 108, 117, 118,
                        119, 132};
  for (int code : ending) {
    const Result result = Run("abc", 5, Keys().type("x").press(code));
    EXPECT_EQ(result.key, code);
    EXPECT_EQ(result.text, "xbc") << code;
  }
  // Nothing cleared the sounds in this test, so this covers the runs of both loops.
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(LineFieldTest, ExtendedKeysWithoutAMeaningWarnAndChangeNothing) {
  // Shift-Tab, Alt-Q to Alt-O, F11 and F12, Shift-F1, the Alt digits, and the codes between the ending ones.
  const int refused[] = {1, 15, 16, 24, 69, 70, 74, 76, 78, 84, 93, 95, 103, 109, 114, 120, 131, 133, 134, 255};
  // The key must neither end the field nor touch the text: Enter is what ends it, and the single
  // warning is sounded for the refused key.
  for (int code : refused) {
    harness.terminal.sounds.clear();
    const Result result = Run("abc", 5, Keys().press(code).type("\r"));
    EXPECT_EQ(result.key, EnterKey) << code;
    EXPECT_EQ(result.text, "abc") << code;
    EXPECT_EQ(Warnings(), 1) << code;
  }
}

TEST_F(LineFieldTest, TheWarningSoundsAtTheTopOfTheNextTurnBeforeTheNextKey) {
  std::vector<std::size_t> soundsAtKeys;
  struct Recorder : MemoryTerminal {
    using MemoryTerminal::MemoryTerminal;
    std::vector<std::size_t>* counts = nullptr;
    Key readKey(int timeoutMs) override {
      counts->push_back(sounds.size());
      return MemoryTerminal::readKey(timeoutMs);
    }
  } recorder{harness.clock};
  recorder.counts = &soundsAtKeys;
  for (const char* key : {"\b", "a", "\x7f", "\r"}) recorder.press(Key(key));
  AttachConsole(&recorder, &harness.clock);
  std::string text;
  int key = EnterKey;
  LineField(state, Row, Column, 5, Fg, Bg, key, text);
  AttachConsole(&harness.terminal, &harness.clock);
  EXPECT_EQ(soundsAtKeys, (std::vector<std::size_t>{0, 1, 1, 2}));
  EXPECT_EQ(recorder.sounds, (std::vector<std::vector<Tone>>{Warning, Warning}));
  EXPECT_FALSE(state.warningPending);
  EXPECT_EQ(text, "a");
}

TEST_F(LineFieldTest, TheRulerShowsTheCursorsScreenColumn) {
  Run("abc", 5, Keys().press(dos::Right, 4).press(dos::Left).type("\r"));
  const int columns[] = {2, 3, 4, 5, 5, 4};  // the fourth Right is refused
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    SCOPED_TRACE(i);
    const Screen& screen = AtKey(i);
    std::string number = std::to_string(columns[i]);
    // The columns here have one digit, so a second space stands before the number.
    EXPECT_EQ(ScreenHarness::TextOf(screen, 1, 70, 7), " Col  " + number);
    EXPECT_EQ(screen.cursor.column, columns[i]);
    EXPECT_EQ(screen.cursor.row, Row);
  }
  EXPECT_TRUE(ScreenHarness::Coloured(1, 70, 7, Fg, Bg));
  // Two-digit columns fill both places (the margin prompts sit at column 14).
  Run("12", 2, Keys().press(dos::Right, 2).type("\r"), EnterKey, 14);
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(0), 1, 70, 7), " Col 14");
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(2), 1, 70, 7), " Col 16");
}

TEST_F(LineFieldTest, InsMakesABlockCursorAndEveryReturnGoesBackToOvertype) {
  // The screen at a key shows the effect of the keys before it: thin at the first Ins, block at
  // the Right and at the second Ins, thin again at the third. Enter is read with insert mode on.
  Run("abc", 5, Keys().press(dos::Ins).press(dos::Right).press(dos::Ins).press(dos::Ins).type("\r"));
  EXPECT_TRUE(AtKey(0).cursor.visible);
  EXPECT_EQ(Shape(AtKey(0).cursor), std::pair(7, 9));
  EXPECT_EQ(Shape(AtKey(1).cursor), std::pair(0, 7));
  EXPECT_EQ(Shape(AtKey(2).cursor), std::pair(0, 7));
  EXPECT_EQ(Shape(AtKey(3).cursor), std::pair(7, 9));
  // Left in insert mode: the return hides the cursor in the thin shape and ends insert mode.
  EXPECT_FALSE(TheScreen().cursor.visible);
  EXPECT_EQ(Shape(TheScreen().cursor), std::pair(7, 9));
  EXPECT_FALSE(state.InsertMode);
  // The same state is used again, and 'X' replaces the 'a': with insert mode still on the text
  // would be "Xabc".
  const Result next = Run("abc", 5, Keys().type("X\r"));
  EXPECT_EQ(Shape(AtKey(0).cursor), std::pair(7, 9));
  EXPECT_EQ(next.text, "Xbc");
}

TEST_F(LineFieldTest, EndReturnsThePlaceHolderAndTheNextCallStartsBehindTheText) {
  const Result ended = Run("abc", 5, Keys().press(dos::Right).press(dos::End));
  EXPECT_EQ(ended.key, EndKey);
  // The place-holder is a letter O put behind the whole text, wherever the cursor stood; it is
  // returned but not drawn.
  EXPECT_EQ(ended.text, "abcO");
  EXPECT_EQ(ScreenHarness::Text(Row, Column, 6), "abc   ");
  // The caller drops the place-holder and passes EndKey back in.
  const Result next = Run("abc", 5, Keys().type("d\r"), EndKey);
  // Passing EndKey in puts the cursor behind the three characters, at column 5, so the 'd' is
  // appended and does not overtype the 'a'.
  EXPECT_EQ(AtKey(0).cursor.column, Column + 3);
  EXPECT_EQ(next.text, "abcd");
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(LineFieldTest, TypingBeyondAFullFieldWraps) {
  FillRow();
  const Result wrapped = Run("", 5, Keys().type("abcdef"));
  EXPECT_EQ(wrapped.key, WrapKey);
  EXPECT_EQ(wrapped.text, "abcdef");
  EXPECT_EQ(ScreenHarness::Text(Row, Column, 6), "abcde#");  // the sixth character is not drawn
  // Overtype on the last character moves the cursor to the wrap position; typing there wraps in both modes.
  struct Case {
    Keys keys;  // ending on the cursor at the wrap position
    std::string text;
  } cases[] = {
      {Keys().press(dos::Right, 4).type("X"), "abcdXY"},
      {Keys().press(dos::Ins).press(dos::Right, 5), "abcdeY"},
  };
  for (const Case& c : cases) {
    const Result result = Run("abcde", 5, Keys(c.keys).type("Y"));
    EXPECT_EQ(result.key, WrapKey);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(harness.terminal.screensAtKeys.back().cursor.column, Column + 5);
  }
  // An insertion into a full field wraps too, and says where the character typed ends and that insert mode
  // goes on in the next call.
  const Result inserted = Run("abcde", 5, Keys().press(dos::Right, 2).press(dos::Ins).type("Z"));
  EXPECT_EQ(inserted.key, WrapKey);
  EXPECT_EQ(inserted.text, "abZcde");
  EXPECT_EQ(state.typedEnd, 3u);
  EXPECT_EQ(state.textBeforeTyped, "abcde");
  EXPECT_TRUE(state.resumeInsert);
  // A field of no width wraps at the first character.
  EXPECT_EQ(Run("", 0, Keys().type("x")).key, WrapKey);
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(LineFieldTest, WhereTheCursorStartsDependsOnTheKeyPassedIn) {
  // EndKey and WrapKey start the cursor behind the text, so after a wrap typing goes on behind the
  // character carried over. Other keys start it at the first column. Of "abcdefgh" only five
  // characters fit, so EndKey puts the cursor behind the fifth, at column 7, and not behind the
  // eighth.
  struct Case {
    int keyIn;
    std::string text;
    int column;
  } cases[] = {
      {EndKey, "abc", Column + 3}, {EndKey, "", Column},    {WrapKey, "f", Column + 1}, {WrapKey, "", Column},
      {EnterKey, "abc", Column},   {dos::Down, "abc", Column}, {EndKey, "abcdefgh", Column + 5},
  };
  for (const Case& c : cases) {
    Run(c.text, 5, Keys().type("\r"), c.keyIn);
    EXPECT_EQ(AtKey(0).cursor.column, c.column) << c.keyIn << " " << c.text;
  }
}

TEST_F(LineFieldTest, AFixedFieldEditsTheStartOfALongerTextAndMovesTheRestAlong) {
  struct Case {
    const char* what;
    Keys keys;
    std::string text;
    int key;
    int warnings;
  } cases[] = {
      {"Enter keeps the whole text", Keys().type("\r"), "abcdefgh", EnterKey, 0},
      {"overtype in the field", Keys().type("X\r"), "Xbcdefgh", EnterKey, 0},
      {"End adds the place-holder behind the whole text", Keys().press(dos::End), "abcdefghO", EndKey, 0},
      {"typed behind the field it stands before the rest", Keys().press(dos::Right, 5).type("Z"), "abcdeZfgh",
       WrapKey, 0},
      {"Right stops at the wrap position", Keys().press(dos::Right, 6).type("\r"), "abcdefgh", EnterKey, 1},
      {"Del pulls the rest left", Keys().press(dos::Del).type("\r"), "bcdefgh", EnterKey, 0},
      {"Del at the wrap position takes the first hidden character", Keys().press(dos::Right, 5).press(dos::Del)
       .type("\r"), "abcdegh", EnterKey, 0},
      {"an insertion into the full field wraps", Keys().press(dos::Ins).type("Q"), "Qabcdefgh", WrapKey, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.terminal.sounds.clear();
    FillRow();
    const Result result = Run("abcdefgh", 5, c.keys);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.key, c.key);
    EXPECT_EQ(Warnings(), c.warnings);
    // The rest stands right behind the field's characters, as a fresh drawing of the line puts it.
    if (c.key == EnterKey) {
      EXPECT_EQ(ScreenHarness::Text(Row, Column, static_cast<int>(c.text.size())), c.text);
    }
  }
  EXPECT_EQ(Run("abc", 0, Keys().type("\r")).text, "abc");
}

TEST_F(LineFieldTest, AScrollingFieldEditsTheWholeTextAndKeepsTheCursorInView) {
  struct Case {
    const char* what;
    Keys keys;
    int keyIn;
    std::string text;
    std::string shown;  // the field's five cells after the last key
    int cursorColumn;
  } cases[] = {
      {"End reaches the real end", Keys().type("\r"), EndKey, "abcdefgh", "efgh ", Column + 4},
      {"typing at the end goes on and scrolls", Keys().type("XYZ\r"), EndKey, "abcdefghXYZ", "hXYZ ",
       Column + 4},
      {"Backspace removes hidden characters as shown ones", Keys().type("\b\b\b\b\b\b\b\bNEW\r"), EndKey,
       "NEW", "NEW  ", Column + 3},
      {"Del from the start removes the hidden ones too", Keys().press(dos::Del, 8).type("\r"), EnterKey, "",
       "     ", Column},
      {"Right past the field scrolls", Keys().press(dos::Right, 6).type("\r"), EnterKey, "abcdefgh", "cdefg",
       Column + 4},
      {"Left back from the end scrolls back", Keys().press(dos::Left, 8).type("\r"), EndKey, "abcdefgh",
       "abcde", Column},
      {"an insertion in a long text is no wrap", Keys().press(dos::Ins).type("12345678\r"), EnterKey,
       "12345678abcdefgh", "5678a", Column + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillRow();
    const Result result = Run("abcdefgh", 5, c.keys, c.keyIn, Column, FieldView::Scrolling);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.key, EnterKey);
    const Screen& last = AtKey(c.keys.size() - 1);
    EXPECT_EQ(ScreenHarness::TextOf(last, Row, Column, 6), c.shown + "#");  // nothing beyond the field
    EXPECT_EQ(last.cursor.column, c.cursorColumn);
  }
  // The field holds its most and no more.
  const std::string most(MostScrollingFieldCharacters, 'm');
  EXPECT_EQ(Run(most, 5, Keys().type("n\r"), EndKey, Column, FieldView::Scrolling).text, most);
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(LineFieldTest, CtrlLeftAndCtrlRightJumpBehindSpaces) {
  // A move lands on the character behind a space. Ctrl-Left from 5 in "abc def" passes over the
  // space just before it and goes to 1. Ctrl-Right goes back to 1 when no later space is found or
  // the target lies beyond column 80: from column 79, position 3 would be column 81. From column
  // 78 it is column 80 and is allowed.
  struct Case {
    const char* what;
    std::string text;
    int start;  // cursor position in the text before the move, 1-based
    int code;
    int end;
    // The defaults serve all cases but the two at the screen's right edge, which give their own
    // column and width.
    int column = Column;
    int width = 10;
  } cases[] = {
      {"Ctrl-Left in the second word", "abc def", 6, dos::CtrlLeft, 5},
      {"Ctrl-Left past the text", "abc def", 8, dos::CtrlLeft, 5},
      {"Ctrl-Left at the start of the second word", "abc def", 5, dos::CtrlLeft, 1},
      {"Ctrl-Left on the second character", "abc def", 2, dos::CtrlLeft, 1},
      {"Ctrl-Left at the first column", "abc def", 1, dos::CtrlLeft, 1},
      {"Ctrl-Left from the third word", "ab cd ef", 7, dos::CtrlLeft, 4},
      {"Ctrl-Right from the first character", "abc def", 1, dos::CtrlRight, 5},
      {"Ctrl-Right on the space", "abc def", 4, dos::CtrlRight, 5},
      {"Ctrl-Right with no later space", "abc def", 5, dos::CtrlRight, 1},
      {"Ctrl-Right past the text", "abc def", 8, dos::CtrlRight, 1},
      {"Ctrl-Right onto a second space", "ab  cd", 1, dos::CtrlRight, 4},
      {"Ctrl-Right behind a trailing space", "ab ", 1, dos::CtrlRight, 4},
      {"Ctrl-Right that would leave the screen", "a ", 1, dos::CtrlRight, 1, 79, 2},
      {"Ctrl-Right to column 80", "a b", 1, dos::CtrlRight, 3, 78, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.terminal.sounds.clear();
    // Reaching position `start` takes `start` - 1 Rights, as the cursor begins at position 1.
    const Result result = Run(c.text, c.width, Keys().press(dos::Right, c.start - 1).press(c.code).type("\r"),
                              EnterKey, c.column);
    // The Rights and the move are `start` keys together, numbered from 0, so AtKey(start) is the
    // screen at Enter, after the move. For an end of 5 the cursor must be at column 2 + 5 - 1 = 6.
    EXPECT_EQ(AtKey(c.start).cursor.column, c.column + c.end - 1);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(Warnings(), 0);
  }
}

}  // namespace
}  // namespace sd::test
