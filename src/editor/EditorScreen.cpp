// The editor's screen.
#include "editor/EditorScreen.h"

#include <algorithm>
#include <string>

#include "console/Console.h"
#include "editor/EditorDocument.h"
#include "editor/EditorTexts.h"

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

void ShowLine(const SharedState& shared, const EditorState& editor, int row, int line) {
  const std::string text = LineText(shared, editor, line);
  const ColourScheme& c = shared.settings.colours;
  // A line longer than the screen is cut at its edge rather than run on over the rows below.
  const std::size_t room = static_cast<std::size_t>(std::max(ScreenColumns - editor.LeftMargin + 1, 0));
  WriteAt(row, editor.LeftMargin, std::string_view(text).substr(0, room), LineForeground(c, text), c.MenuBg);
}

void BlankField(const SharedState& shared, const EditorState& editor, int row) {
  const ColourScheme& c = shared.settings.colours;
  WriteAt(row, editor.LeftMargin, std::string(static_cast<std::size_t>(std::max(editor.FieldWidth, 0)), ' '),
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

void WriteStatusRow(const SharedState& shared, const EditorState& editor) {
  const ColourScheme& c = shared.settings.colours;
  // The name never runs on into the header row.
  WriteAt(PromptRow, 1, std::string_view(editor.DocumentName).substr(0, PromptWidth), c.MenuFg, c.MenuBg);
  WriteAt(PromptRow, StatusRowColumn, "Row " + RightAligned(editor.CurrentLine, RowNumberWidth), c.MenuFg, c.MenuBg);
}

void WriteHeaderRow(const SharedState& shared) {
  const ColourScheme& c = shared.settings.colours;
  WriteAt(2, 1, EditorHeaderText, c.FirstLetterFg, c.MenuBg);
}

void ScrollTextUp(const EditorState& editor) {
  ScrollUp(editor.LeftMargin, FirstDocumentRow, editor.LeftMargin + editor.FieldWidth, LastDocumentRow, 1);
}

void ScrollTextDown(const EditorState& editor) {
  ScrollDown(editor.LeftMargin, FirstDocumentRow, editor.LeftMargin + editor.FieldWidth, LastDocumentRow, 1);
}

bool StepDown(EditorState& editor) {
  if (editor.CurrentLine >= MaxDocumentLines) return false;
  ++editor.CurrentLine;
  if (++editor.CursorRow > LastDocumentRow) {
    editor.CursorRow = LastDocumentRow;
    ScrollTextUp(editor);
  }
  return true;
}

}  // namespace sd
