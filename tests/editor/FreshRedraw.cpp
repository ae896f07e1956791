// The fresh drawing of the editor's screen, made with the editor's own drawing routines on a screen of its
// own.
#include "editor/FreshRedraw.h"

#include <string_view>
#include <utility>

#include "console/Console.h"
#include "editor/EditorDocument.h"
#include "editor/EditorScreen.h"
#include "editor/FindPrintDate.h"
#include "editor/LineField.h"
#include "harness/Harness.h"

namespace sd::test {

namespace {

// The prompts of row 1: their labels and the colour each is written in.
struct PromptLabel {
  std::string_view text;
  // True writes the label in the scheme's first-letter colour, false in the menu's foreground.
  bool firstLetterColour;
};
constexpr PromptLabel PromptLabels[] = {
    {"Load Filename:", false}, {"Merge Filename:", false}, {"Save Filename:", false},
    {"List drive/path:", false}, {"Srch ->", true},       {"Tab Set:", false},
    {"Left Margin:", false},     {"Right Margin:", false},
};

// Returns null when row 1 starts with none of the labels; the caller then draws no label, and a
// prompt not listed here shows up as a difference.
const PromptLabel* LabelShown(const Screen& shown) {
  for (const PromptLabel& label : PromptLabels)
    if (ScreenHarness::TextOf(shown, 1, 1, static_cast<int>(label.text.size())) == label.text) return &label;
  return nullptr;
}

// Swaps a screen of its own in for the console's while it lives.
class OwnScreen {
 public:
  // The drawing routines write to TheScreen(), so exchanging its contents sends them here without
  // any change to their calls.
  OwnScreen() { std::swap(TheScreen(), screen_); }
  ~OwnScreen() { std::swap(TheScreen(), screen_); }
  // A copy would exchange the screens once more when destroyed and leave the console with the
  // wrong one.
  OwnScreen(const OwnScreen&) = delete;
  OwnScreen& operator=(const OwnScreen&) = delete;

 private:
  Screen screen_;
};

constexpr int RulerColumn = 70;

// Numbers below 10 are padded to two places: 5 gives " Col  5" and 14 gives " Col 14".
std::string RulerText(int column) {
  std::string number = std::to_string(column);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  return " Col " + number;
}

}  // namespace

Screen FreshEditorScreen(const SharedState& shared, const EditorState& editor, const Screen& shownNow) {
  // Copied before the exchange below, because the caller may pass TheScreen() itself, whose
  // contents are about to change.
  const Screen shown = shownNow;
  const ColourScheme& c = shared.settings.colours;
  const LiveField& field = editor.field.live;
  OwnScreen own;
  SetColours(c.MenuFg, c.MenuBg);
  ClearScreen();
  WriteHeaderRow(shared);
  const int top = editor.TopLine();
  // The field's row is left to DrawLiveField, which draws it from the field as it stands.
  for (int row = FirstDocumentRow; row <= LastDocumentRow; ++row)
    if (row != field.row) ShowLine(shared, editor, row, top + (row - FirstDocumentRow));
  // A field on row 1 is a prompt and takes the place of the status row.
  if (field.row == 1) {
    if (const PromptLabel* label = LabelShown(shown))
      WriteAt(1, 1, label->text, label->firstLetterColour ? c.FirstLetterFg : c.MenuFg, c.MenuBg);
  } else {
    WriteStatusRow(shared, editor);
  }
  DrawLiveField(field);
  if (field.row >= FirstDocumentRow) ShowContinuationMark(shared, editor, field.row, top + (field.row - FirstDocumentRow));
  ShowFoundText(shared, editor.foundText);
  // The index counts from 1 and firstShown is what has scrolled out on the left. Column 2, index 9
  // and 4 hidden give 2 + 9 - 1 - 4 = 6.
  const int cursorColumn = field.column + field.index - 1 - field.firstShown;
  // Written after the status row, which shares row 1, so that the ruler stays on top.
  WriteAt(1, RulerColumn, RulerText(cursorColumn), field.foreground, field.background);
  Locate(field.row, cursorColumn);
  ShowCursor(true);
  // The result is copied before `own` is destroyed and puts the console's screen back.
  return TheScreen();
}

std::optional<std::string> RedrawDifference(const SharedState& shared, const EditorState& editor,
                                            const Screen& shownNow) {
  const Screen shown = shownNow;  // the console's own screen is set aside while the fresh one is drawn
  const Screen fresh = FreshEditorScreen(shared, editor, shown);
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      // Cells are compared row by row from the top left, and the first unequal one ends the
      // search.
      if (shown.cell(row, column) == fresh.cell(row, column)) continue;
      return "row " + std::to_string(row) + " column " + std::to_string(column) + ": shown '" +
             ScreenTextUtf8(shown, row, column, 1) + "' attribute " + std::to_string(shown.attribute(row, column)) +
             ", fresh '" + ScreenTextUtf8(fresh, row, column, 1) + "' attribute " +
             std::to_string(fresh.attribute(row, column)) + "\nshown row: " + ScreenTextUtf8(shown, row, 1, 80) +
             "\nfresh row: " + ScreenTextUtf8(fresh, row, 1, 80);
    }
  }
  // The fresh cursor is visible by construction, so only the shown one is tested for it. When it
  // is merely hidden, the message can name the same position twice.
  if (shown.cursor.row != fresh.cursor.row || shown.cursor.column != fresh.cursor.column ||
      !shown.cursor.visible)
    return "the cursor at row " + std::to_string(shown.cursor.row) + " column " +
           std::to_string(shown.cursor.column) + ", fresh at row " + std::to_string(fresh.cursor.row) +
           " column " + std::to_string(fresh.cursor.column);
  return std::nullopt;
}

}  // namespace sd::test
