// Commands on the current line and on whole lines: word wrap, insert and delete line, the date, the dash
// line, centring, and clearing the document.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console/Console.h"
#include "editor/EditorCommands.h"
#include "editor/EditorDocument.h"
#include "editor/EditorEntry.h"
#include "editor/EditorScreen.h"
#include "editor/FindPrintDate.h"
#include "editor/FileLines.h"
#include "editor/LineText.h"
#include "editor/UnsavedChanges.h"

namespace sd {

namespace {

// Stores the changed current line, shows it, and moves to the next line.
CommandResult ReplaceAndMoveDown(SharedState& shared, EditorState& editor, const std::string& text) {
  StoreLine(shared, editor, editor.CurrentLine, text);
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  ShowLine(shared, editor, editor.CursorRow, editor.CurrentLine);
  StepDown(shared, editor);
  return std::nullopt;
}

}  // namespace

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

CommandResult WordWrap(SharedState& shared, EditorState& editor) {
  // The line as stored, with the character typed beyond the field or into a full one.
  const std::string text = editor.currentText;
  const std::size_t cursor = std::min(editor.field.typedEnd, text.size());
  const int line = editor.CurrentLine;
  const std::size_t fit = FittingBytes(text, std::max(editor.FieldWidth, 1), FarStringStore::MaxTextLength);
  // A line that cannot wrap (no room for a line more) is as it was before the key, and the key is refused.
  if (line >= MaxDocumentLines || std::max(LastLineInUse(shared, editor), line) + 1 > MaxDocumentLines || fit == 0) {
    StoreLine(shared, editor, line, editor.field.textBeforeTyped);
    editor.currentText = LineText(shared, editor, line);
    ShowLine(shared, editor, editor.CursorRow, line);
    Beep();
    return std::nullopt;
  }
  // A line the user typed breaks at its last space, which the break takes: two lines of the file. A line held
  // as several, or a word wider than the field, breaks without taking anything: still one line of the file.
  const bool piece = ContinuesOnNextLine(editor, line) || (line > 1 && ContinuesOnNextLine(editor, line - 1));
  const std::size_t space = text.rfind(' ', fit);
  std::size_t headEnd = fit, tailBegin = fit;
  bool oneFileLine = true;
  if (!piece && space != std::string::npos && space > 0) {
    headEnd = space;
    tailBegin = space + 1;
    oneFileLine = false;
  } else if (space != std::string::npos && space + 1 > fit / 2 && space + 1 < text.size()) {
    headEnd = tailBegin = space + 1;
  }
  const LineEnd end = LineEndOf(editor, line);
  OpenLine(shared, editor, line + 1);
  StoreLine(shared, editor, line, std::string_view(text).substr(0, headEnd));
  StoreLine(shared, editor, line + 1, std::string_view(text).substr(tailBegin));
  SetLineEnd(editor, line, oneFileLine ? LineEnd::Continues : LineEnd::Own);
  SetLineEnd(editor, line + 1, end);
  // The cursor stays behind the character typed, on whichever line that is now.
  if (cursor > headEnd) {
    ShowLine(shared, editor, editor.CursorRow, line);
    StepDown(shared, editor);
    RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
    editor.field.wrapResumeIndex =
        LineColumns(std::string_view(text).substr(tailBegin, cursor - std::min(cursor, tailBegin))) + 1;
  } else {
    RedrawRows(shared, editor, editor.CursorRow, line);
    editor.field.wrapResumeIndex = LineColumns(std::string_view(text).substr(0, cursor)) + 1;
  }
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  return std::nullopt;
}

CommandResult EndOfLine(SharedState& shared, EditorState& editor) {
  if (LineColumns(editor.currentText) > editor.FieldWidth &&
      BreakIntoPieces(shared, editor, editor.CurrentLine, editor.FieldWidth) > 1)
    RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  const int from = editor.CurrentLine;
  while (ContinuesOnNextLine(editor, editor.CurrentLine) && editor.CurrentLine < MaxDocumentLines) {
    ++editor.CurrentLine;
    editor.CursorRow = std::min(editor.CursorRow + 1, LastDocumentRow);
  }
  if (editor.CurrentLine != from) RedrawRows(shared, editor, FirstDocumentRow, editor.TopLine());
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  return std::nullopt;
}

namespace {

// The byte of the current line where the cursor stood when the line field ended (a tab's start for any of
// its columns).
std::size_t CursorByte(const EditorState& editor, const std::string& text) {
  const int column = editor.field.live.index - 1;
  for (const LineCharacter& character : LineCharacters(text))
    if (column < character.column + character.columns) return character.begin;
  return text.size();
}

}  // namespace

CommandResult SplitLine(SharedState& shared, EditorState& editor) {
  const int line = editor.CurrentLine;
  const std::string text = editor.currentText;
  const std::size_t at = CursorByte(editor, text);
  const LineEnd end = LineEndOf(editor, line);
  if (!OpenLine(shared, editor, line + 1)) {
    Beep();
    return std::nullopt;
  }
  StoreLine(shared, editor, line, std::string_view(text).substr(0, at));
  StoreLine(shared, editor, line + 1, std::string_view(text).substr(at));
  SetLineEnd(editor, line, LineEnd::Own);
  SetLineEnd(editor, line + 1, end);
  TakeInLine(editor, line + 1);
  ShowLine(shared, editor, editor.CursorRow, line);
  StepDown(shared, editor);
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  return std::nullopt;
}

CommandResult JoinLines(SharedState& shared, EditorState& editor) {
  const int line = editor.CurrentLine;
  if (line + 1 >= editor.EndLine || line >= MaxDocumentLines) {
    Beep();
    return std::nullopt;
  }
  const std::string text = editor.currentText;
  const std::string joined = text + LineText(shared, editor, line + 1);
  if (joined.size() <= static_cast<std::size_t>(FarStringStore::MaxTextLength)) {
    JoinNextLine(shared, editor, line, joined);
  } else {
    // Too long for one document line: the two stay lines of the screen, one line of the file.
    SetLineEnd(editor, line, LineEnd::Continues);
  }
  RedrawRows(shared, editor, editor.CursorRow, line);
  editor.field.wrapResumeIndex = LineColumns(text) + 1;
  editor.LastKey = WrapKey;  // the next pass starts at the join
  editor.currentText = LineText(shared, editor, line);
  return std::nullopt;
}

CommandResult InsertLine(SharedState& shared, EditorState& editor) {
  if (!OpenLine(shared, editor, editor.CurrentLine)) {
    Beep();
    return std::nullopt;
  }
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  return std::nullopt;
}

CommandResult DeleteLine(SharedState& shared, EditorState& editor) {
  RemoveLine(editor, editor.CurrentLine);
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  return std::nullopt;
}

CommandResult InsertDate(SharedState& shared, EditorState& editor) {
  return ReplaceAndMoveDown(shared, editor, editor.currentText + DateShown(TheConsole().clock->now()));
}

CommandResult DashLine(SharedState& shared, EditorState& editor) {
  return ReplaceAndMoveDown(shared, editor, std::string(static_cast<std::size_t>(std::max(editor.FieldWidth, 0)), '-'));
}

CommandResult CenterLine(SharedState& shared, EditorState& editor) {
  const std::string& text = editor.currentText;
  const int half = std::max(editor.FieldWidth, 0) / 2;
  // A line wider than the field gets no spaces rather than a negative count.
  const int spaces = std::max(RoundHalfEven(half - static_cast<double>(LineColumns(text)) / 2.0), 0);
  return ReplaceAndMoveDown(shared, editor, std::string(static_cast<std::size_t>(spaces), ' ') + text);
}

CommandResult ClearDocument(SharedState& shared, EditorState& editor) {
  if (!MayGiveUpDocument(shared, editor)) return std::nullopt;
  editor.DocumentName.clear();
  editor.DirectoryMask = "*.*";
  shared.store.ReleaseStringStore();
  ClearLines(editor);
  editor.BlockTable.fill(0);  // the block's length stays: inserting it gives that many empty lines
  const ColourScheme& c = shared.settings.colours;
  ClearTextArea(c.MenuFg, c.MenuBg);
  SetColours(c.MenuFg, c.MenuBg);
  ClearPromptRow();
  StartDocument(shared, editor);
  return std::nullopt;
}

}  // namespace sd
