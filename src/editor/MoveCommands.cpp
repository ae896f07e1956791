// Moving between lines and pages. Moves redraw only what they must: a line move scrolls the margin rectangle
// by one line, the page keys redraw the text area.
#include <algorithm>

#include "editor/EditorCommands.h"
#include "editor/EditorDocument.h"
#include "editor/EditorScreen.h"

namespace sd {

namespace {

constexpr int PageLines = DocumentRows;  // 23

void ToTop(EditorState& editor, int line) {
  editor.CurrentLine = line;
  editor.CursorRow = FirstDocumentRow;
}

}  // namespace

CommandResult NextLine(SharedState& shared, EditorState& editor) {
  // The line is never split; the document gains an empty line at its end.
  AddLineAtEnd(editor);
  StepDown(shared, editor);
  return std::nullopt;
}

CommandResult LineUp(SharedState& shared, EditorState& editor) {
  --editor.CurrentLine;
  --editor.CursorRow;
  if (editor.CurrentLine < 1) {
    ToTop(editor, 1);
  } else if (editor.CursorRow < FirstDocumentRow) {
    editor.CursorRow = FirstDocumentRow;
    ScrollTextDown(shared, editor);
  }
  return std::nullopt;
}

CommandResult LineDown(SharedState& shared, EditorState& editor) {
  // Never past the document's last line.
  if (editor.CurrentLine + 1 < editor.EndLine) StepDown(shared, editor);
  return std::nullopt;
}

CommandResult PageUp(SharedState& shared, EditorState& editor) {
  const int before = std::max(editor.TopLine() - (PageLines + 1), 0);
  RedrawPage(shared, editor, before + 1, before + PageLines);
  ToTop(editor, before + 1);
  return std::nullopt;
}

CommandResult PageDown(SharedState& shared, EditorState& editor) {
  if (editor.CurrentLine >= editor.EndLine - 1) return std::nullopt;
  if (editor.CurrentLine + PageLines > editor.EndLine) {
    // The end is near: the current line goes to the top, slots past the end show empty.
    RedrawPage(shared, editor, editor.CurrentLine, editor.CurrentLine + PageLines - 1);
    ToTop(editor, editor.CurrentLine);
  } else {
    const int top = editor.TopLine() + PageLines;
    RedrawPage(shared, editor, top, std::min(top + PageLines - 1, editor.EndLine - 1));
    ToTop(editor, top);
  }
  return std::nullopt;
}

CommandResult FirstPage(SharedState& shared, EditorState& editor) {
  RedrawPage(shared, editor, 1, PageLines);
  ToTop(editor, 1);
  return std::nullopt;
}

CommandResult LastPage(SharedState& shared, EditorState& editor) {
  // The last page ends with the line after the end.
  const int top = std::max(editor.EndLine - (PageLines - 1), 1);
  RedrawPage(shared, editor, top, editor.EndLine);
  ToTop(editor, top);
  return std::nullopt;
}

CommandResult TopRow(SharedState&, EditorState& editor) {
  ToTop(editor, std::max(editor.TopLine(), 1));
  return std::nullopt;
}

CommandResult BottomRow(SharedState&, EditorState& editor) {
  // The line on row 25, or the line after the end when the document ends above it.
  const int bottom = editor.CurrentLine + (LastDocumentRow - editor.CursorRow);
  const int target = std::min({bottom, editor.EndLine, MaxDocumentLines});
  editor.CursorRow += target - editor.CurrentLine;
  editor.CurrentLine = target;
  return std::nullopt;
}

}  // namespace sd
