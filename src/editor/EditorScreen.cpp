// The editor's screen.
#include "editor/EditorScreen.h"

#include <algorithm>
#include <string>

#include "console/Console.h"
#include "editor/EditorDocument.h"
#include "console/Cp437.h"
#include "editor/EditorTexts.h"
#include "editor/LineText.h"

namespace sd {

namespace {

constexpr int PromptRow = 1, PromptWidth = 79, StatusRowColumn = 62, RowNumberWidth = 4;
// The frame of the blank window lies on rows 3 and 25 and columns 1 and 80.
constexpr int TextAreaLeft = 2, TextAreaTop = 4, TextAreaRight = 79, TextAreaBottom = 24;

std::string RightAligned(int number, std::size_t width) {
  std::string text = std::to_string(number);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

int LineForeground(const ColourScheme& colours, std::string_view text) {
  const bool heading = text.find("MIRACLE:") != std::string_view::npos || text.find("PARABLE:") != std::string_view::npos;
  return heading ? colours.FirstLetterFg : colours.MenuFg;
}

std::string TextShownFor(const EditorState& editor, const std::string& text) {
  return text == FormFeedLine ? Utf8TextFromCp437(editor.PageBreakText) : text;
}

void ShowContinuationMark(const SharedState& shared, const EditorState& editor, int row, int line) {
  if (editor.LeftMargin < 2) return;
  const ColourScheme& c = shared.settings.colours;
  const bool continued = line > 1 && ContinuesOnNextLine(editor, line - 1);
  // No mark is a blank in the text's colour, as a cleared text area has it.
  WriteAt(row, editor.LeftMargin - 1, continued ? ContinuationMark : std::string_view(" "),
          continued ? c.FirstLetterFg : c.MenuFg, c.MenuBg);
}

void ShowLine(const SharedState& shared, const EditorState& editor, int row, int line) {
  const std::string text = LineText(shared, editor, line);
  const ColourScheme& c = shared.settings.colours;
  // A line longer than the screen is cut at its edge rather than run on over the rows below; a shorter one
  // leaves the row blank behind it, whatever stood there before.
  BlankField(shared, editor, row);
  if (editor.LeftMargin <= ScreenColumns)
    WriteUtf8At(row, editor.LeftMargin, ShownLine(TextShownFor(editor, text)), LineForeground(c, text), c.MenuBg);
  ShowContinuationMark(shared, editor, row, line);
}

void BlankField(const SharedState& shared, const EditorState& editor, int row) {
  const ColourScheme& c = shared.settings.colours;
  WriteAt(row, editor.LeftMargin, std::string(static_cast<std::size_t>(std::max(ScreenColumns - editor.LeftMargin + 1, 0)), ' '),
          c.MenuFg, c.MenuBg);
}

void RedrawRows(const SharedState& shared, const EditorState& editor, int fromRow, int firstLine) {
  for (int row = std::max(fromRow, FirstDocumentRow); row <= LastDocumentRow; ++row) {
    BlankField(shared, editor, row);
    ShowLine(shared, editor, row, firstLine + (row - fromRow));
  }
}

void RedrawPage(const SharedState& shared, const EditorState& editor, int firstLine, int lastLine) {
  const ColourScheme& c = shared.settings.colours;
  ClearTextArea(c.MenuFg, c.MenuBg);
  for (int row = FirstDocumentRow; row <= LastDocumentRow && firstLine + (row - FirstDocumentRow) <= lastLine; ++row)
    ShowLine(shared, editor, row, firstLine + (row - FirstDocumentRow));
  SetColours(c.MenuFg, c.MenuBg);
}

void ClearPromptRow() {
  Locate(PromptRow, 1);
  WriteText(std::string(PromptWidth, ' '));
}

void ClearTextArea(int foreground, int background) {
  DrawWindow({TextAreaLeft, TextAreaTop, TextAreaRight, TextAreaBottom},
             {FrameStyle::Blank, WindowOptions::Plain, foreground, background});
}

std::string NameShownInStatusRow(const std::string& name) {
  // The name ends before the Row ruler, with a blank between; a longer one shows its end, where the file's
  // own name stands.
  constexpr std::size_t room = StatusRowColumn - 2;
  constexpr std::string_view cut = "...";
  if (name.size() <= room) return name;
  return std::string(cut) + name.substr(name.size() - (room - cut.size()));
}

void WriteStatusRow(const SharedState& shared, const EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  WriteAt(PromptRow, 1, NameShownInStatusRow(editor.DocumentName), c.MenuFg, c.MenuBg);
  WriteAt(PromptRow, StatusRowColumn, "Row " + RightAligned(editor.CurrentLine, RowNumberWidth), c.MenuFg, c.MenuBg);
}

void WriteHeaderRow(const SharedState& shared) {
  const ColourScheme& c = shared.settings.colours;
  WriteAt(2, 1, EditorHeaderText, c.FirstLetterFg, c.MenuBg);
}

namespace {

// After the margin rectangle moved by `shift` lines (1 up, -1 down), the cells behind it show the rows' new
// lines again where a line longer than the field stood there before or stands there now. Text behind the
// rectangle that belongs to no line stays.
void FollowBehindTheRectangle(const SharedState& shared, const EditorState& editor, int shift) {
  const int behind = editor.LeftMargin + editor.FieldWidth + 1;  // the first column the rectangle leaves
  for (int row = FirstDocumentRow; row <= LastDocumentRow; ++row) {
    const int line = editor.TopLine() + (row - FirstDocumentRow);
    ShowContinuationMark(shared, editor, row, line);
    if (behind > ScreenColumns) continue;
    const auto columns = [&](int n) { return LineColumns(ShownLine(TextShownFor(editor, LineText(shared, editor, n)))); };
    if (columns(line) <= editor.FieldWidth && columns(line - shift) <= editor.FieldWidth) continue;
    ShowLine(shared, editor, row, line);
  }
}

}  // namespace

void ScrollTextUp(const SharedState& shared, const EditorState& editor) {
  ScrollUp({editor.LeftMargin, FirstDocumentRow, editor.LeftMargin + editor.FieldWidth, LastDocumentRow}, 1);
  FollowBehindTheRectangle(shared, editor, 1);
}

void ScrollTextDown(const SharedState& shared, const EditorState& editor) {
  ScrollDown({editor.LeftMargin, FirstDocumentRow, editor.LeftMargin + editor.FieldWidth, LastDocumentRow}, 1);
  FollowBehindTheRectangle(shared, editor, -1);
}

bool StepDown(const SharedState& shared, EditorState& editor) {
  if (editor.CurrentLine >= MaxDocumentLines) return false;
  ++editor.CurrentLine;
  if (++editor.CursorRow > LastDocumentRow) {
    editor.CursorRow = LastDocumentRow;
    ScrollTextUp(shared, editor);
  }
  return true;
}

}  // namespace sd
