// Commands on the current line and on whole lines: word wrap, insert and delete line, the date, the dash
// line, centring, and clearing the document.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/Console.h"
#include "editor/EditorCommands.h"
#include "editor/EditorDocument.h"
#include "editor/EditorEntry.h"
#include "editor/EditorScreen.h"
#include "editor/FindPrintDate.h"

namespace sd {

namespace {

// Stores the changed current line, shows it, and moves to the next line.
CommandResult ReplaceAndMoveDown(SharedState& shared, EditorState& editor, const std::string& text) {
  StoreLine(shared, editor, editor.CurrentLine, text);
  editor.CurrentText = LineText(shared, editor, editor.CurrentLine);
  ShowLine(shared, editor, editor.CursorRow, editor.CurrentLine);
  StepDown(editor);
  return std::nullopt;
}

// Blanks `count` cells from (row, column) in MenuFg on MenuBg, never past the screen's edge.
void Wipe(const SharedState& shared, int row, int column, std::size_t count) {
  const std::size_t room = static_cast<std::size_t>(std::max(ScreenColumns - column + 1, 0));
  const ColourScheme& c = shared.settings.colours;
  WriteAt(row, column, std::string(std::min(count, room), ' '), c.MenuFg, c.MenuBg);
}

}  // namespace

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

CommandResult WordWrap(SharedState& shared, EditorState& editor) {
  // The line as stored: the field's characters, the one typed beyond it, and any tail the field did not show.
  const std::string text = editor.CurrentText;
  const std::size_t typedEnd = static_cast<std::size_t>(std::max(editor.FieldWidth, 0)) + 1;
  const std::size_t space = text.rfind(' ', typedEnd - 1);
  if (space == std::string::npos) {
    // No space to break at: the overlong line stays whole and the cursor goes on to the next line.
    if (!StepDown(editor)) Beep();
    return std::nullopt;
  }
  const std::string head = text.substr(0, space);
  const std::string moved = text.substr(space + 1);
  // Refused at line 4000 or with a full table: the line stays whole where it is.
  if (!OpenLine(shared, editor, editor.CurrentLine + 1)) {
    Beep();
    return std::nullopt;
  }
  StoreLine(shared, editor, editor.CurrentLine, head);
  Wipe(shared, editor.CursorRow, editor.LeftMargin + static_cast<int>(head.size()), moved.size() + 1);
  StepDown(editor);
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  // The next pass shows the moved word with the cursor behind it (at LeftMargin when a space was typed).
  StoreLine(shared, editor, editor.CurrentLine, moved);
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
  return ReplaceAndMoveDown(shared, editor, editor.CurrentText + DateShown(TheConsole().clock->now()));
}

CommandResult DashLine(SharedState& shared, EditorState& editor) {
  return ReplaceAndMoveDown(shared, editor, std::string(static_cast<std::size_t>(std::max(editor.FieldWidth, 0)), '-'));
}

CommandResult CenterLine(SharedState& shared, EditorState& editor) {
  const std::string& text = editor.CurrentText;
  const int half = std::max(editor.FieldWidth, 0) / 2;
  // A line wider than the field gets no spaces rather than a negative count.
  const int spaces = std::max(RoundHalfEven(half - static_cast<double>(text.size()) / 2.0), 0);
  return ReplaceAndMoveDown(shared, editor, std::string(static_cast<std::size_t>(spaces), ' ') + text);
}

CommandResult ClearDocument(SharedState& shared, EditorState& editor) {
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
