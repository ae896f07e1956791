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
  // The line as stored: the field's characters, the one typed beyond it, and the rest of a line longer than
  // the field.
  const std::string text = editor.currentText;
  const std::size_t typedAt = static_cast<std::size_t>(std::max(editor.FieldWidth, 0));
  // A wrap that cannot go on takes the typed character back out: the line is as it was, and a character
  // typed next cannot land before it.
  const auto refuse = [&] {
    std::string unchanged = text;
    if (typedAt < unchanged.size()) unchanged.erase(typedAt, 1);
    StoreLine(shared, editor, editor.CurrentLine, unchanged);
    editor.currentText = LineText(shared, editor, editor.CurrentLine);
    Beep();
    return std::nullopt;
  };
  const std::size_t space = text.rfind(' ', typedAt);
  if (space == std::string::npos) {
    // No space to break at: the overlong line stays whole and the cursor goes on to the next line.
    if (editor.CurrentLine >= MaxDocumentLines) return refuse();
    ShowLine(shared, editor, editor.CursorRow, editor.CurrentLine);  // with the character typed behind the field
    StepDown(shared, editor);
    return std::nullopt;
  }
  // The word being typed moves to a new line, the cursor behind it. The rest of a line longer than the field
  // follows on a line of its own, so that what is typed next joins the word and overwrites nothing; after a
  // typed space the rest itself comes down, the cursor at its start.
  const std::string head = text.substr(0, space);
  const std::string word = text.substr(space + 1, typedAt - space);
  const std::string rest = typedAt + 1 < text.size() ? text.substr(typedAt + 1) : std::string();
  std::vector<std::string> moved;
  if (!word.empty()) moved.push_back(word);
  if (!rest.empty() || word.empty()) moved.push_back(rest);
  const int needed = static_cast<int>(moved.size());
  if (editor.CurrentLine + needed > MaxDocumentLines || LastLineInUse(shared, editor) + needed > MaxDocumentLines)
    return refuse();
  for (int i = 0; i < needed; ++i) OpenLine(shared, editor, editor.CurrentLine + 1);
  StoreLine(shared, editor, editor.CurrentLine, head);
  ShowLine(shared, editor, editor.CursorRow, editor.CurrentLine);
  for (int i = 0; i < needed; ++i) StoreLine(shared, editor, editor.CurrentLine + 1 + i, moved[static_cast<std::size_t>(i)]);
  StepDown(shared, editor);
  RedrawRows(shared, editor, editor.CursorRow, editor.CurrentLine);
  editor.field.wrapResumeIndex = static_cast<int>(word.size()) + 1;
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
  const int spaces = std::max(RoundHalfEven(half - static_cast<double>(text.size()) / 2.0), 0);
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
