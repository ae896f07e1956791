// Typing into the search-string field of the real program on the scripted terminal: letters of every script,
// wide characters and emoji shown by columns, whole characters removed, and the 40-character limit.
#include <gtest/gtest.h>

#include <string>

#include "console/DisplayText.h"
#include "harness/Harness.h"
#include "harness/Keys.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

// The field's first cell is column 23, so a cursor behind n columns of text stands at 23 + n. When
// all 40 columns are full it stands at 63, one past the last cell.
constexpr int FieldRow = 1, FieldColumn = 23, FieldWidth = 40;
const std::vector<Tone> Warning{{800, 1}, {600, 1}, {800, 1}};

// Serves both as a case's expected outcome and as what TypeIntoSearchString measured, so the two
// are compared member by member.
struct Typed {
  std::string shown;  // the field's text as UTF-8, blanks behind it trimmed
  int cursorColumn;
  int warnings;
};

// F10, the books, then `keys` in the search-string field; the screen when the Esc behind them is read.
Typed TypeIntoSearchString(const Keys& keys) {
  ProgramHarness harness;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  // Four keys: F10, 4, 3 and Enter. Their number is the offset of the field's first key in
  // screensAtKeys.
  const Keys before = Keys().press(dos::F10).type("43\r");
  // The keys are appended to a copy, so before.size() still counts only the leading keys below.
  Keys(before).then(keys).press(EscapeKey).scriptOn(harness.terminal);
  harness.RunFromMainScreenAndQuit();
  // Screens are indexed from 0 by the key about to be read. For the seven keys of "¿Jesús?" this
  // is 4 + 7 = 11, the Esc, when every typed key has taken effect.
  const Screen& screen = harness.terminal.screensAtKeys.at(before.size() + keys.size());
  EXPECT_EQ(ScreenHarness::TextOf(screen, 1, 2, 20), "Enter Search String:");
  // Index 3 is the Enter after "43", so the book field still shows the number as typed.
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(before.size() - 1), 1, 45, 5), "43   ");
  std::string shown = ScreenTextUtf8(screen, FieldRow, FieldColumn, FieldWidth);
  // For a field of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased. Blanks typed at the end are lost too.
  shown.erase(shown.find_last_not_of(' ') + 1);
  int warnings = 0;
  // Only a sound equal to the whole three-tone sequence counts, over the entire run.
  for (const auto& sound : harness.terminal.sounds) warnings += sound == Warning;
  EXPECT_EQ(screen.cursor.row, FieldRow);
  return {shown, screen.cursor.column, warnings};
}

// Takes a string because one character may be several bytes, which std::string's fill constructor
// cannot repeat.
std::string Repeated(const std::string& character, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += character;
  return text;
}

TEST(SearchStringField, TakesEveryScriptAndCountsColumns) {
  // Widths decide the limit: 39 letters leave one column, so 神 is refused with one warning, yet
  // the b after it still fits and the cursor ends at 63.
  const struct {
    const char* what;
    Keys keys;
    Typed typed;
  } cases[] = {
      {"Spanish", Keys().type("¿Jesús?"), {"¿Jesús?", FieldColumn + 7, 0}},
      {"Greek", Keys().type("θεός"), {"θεός", FieldColumn + 4, 0}},
      {"Cyrillic", Keys().type("Бог есть любовь"), {"Бог есть любовь", FieldColumn + 15, 0}},
      {"CJK: two columns each", Keys().type("神爱世人"), {"神爱世人", FieldColumn + 8, 0}},
      {"an emoji among letters", Keys().type("joy😀!"), {"joy😀!", FieldColumn + 6, 0}},
      {"Left over a wide character", Keys().type("神爱").press(dos::Left), {"神爱", FieldColumn + 2, 0}},
      {"overwriting a wide character", Keys().type("神爱").press(dos::Left).type("a"), {"神a", FieldColumn + 3, 0}},
      {"inserting before a wide character", Keys().type("神爱").press(dos::Left).press(dos::Ins).type("ab"),
       {"神ab爱", FieldColumn + 4, 0}},
      {"Backspace removes a whole wide character", Keys().type("神爱\b"), {"神", FieldColumn + 2, 0}},
      {"Backspace removes an emoji", Keys().type("a😀\b"), {"a", FieldColumn + 1, 0}},
      {"Backspace removes a Greek letter", Keys().type("θεός\b\b"), {"θε", FieldColumn + 2, 0}},
      {"Del removes the character under the cursor", Keys().type("añb").press(dos::Left, 2).press(dos::Del),
       {"ab", FieldColumn + 1, 0}},
      {"a combining mark joins the letter before it", Keys().type("Jesu\u0301s"), {"Jesús", FieldColumn + 5, 0}},
      {"Backspace removes a letter with its mark", Keys().type("ae\u0301\b"), {"a", FieldColumn + 1, 0}},
      {"tilde refused", Keys().type("a~b"), {"ab", FieldColumn + 2, 1}},
      {"forty characters and no more", Keys().type(Repeated("α", 41)), {Repeated("α", 40), FieldColumn + 40, 1}},
      {"forty columns: twenty wide characters", Keys().type(Repeated("神", 21)),
       {Repeated("神", 20), FieldColumn + 40, 1}},
      {"a wide character needs two columns left", Keys().type(Repeated("a", 39) + "神b"),
       {Repeated("a", 39) + "b", FieldColumn + 40, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts its own program, so insert mode or text left by one case cannot reach the
    // next.
    const Typed typed = TypeIntoSearchString(c.keys);
    EXPECT_EQ(typed.shown, c.typed.shown);
    EXPECT_EQ(typed.cursorColumn, c.typed.cursorColumn);
    EXPECT_EQ(typed.warnings, c.typed.warnings);
  }
}

}  // namespace
}  // namespace sd::test
