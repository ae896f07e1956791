// Undo and redo.
#include "editor/DocumentHistory.h"

#include <algorithm>

#include "console/Console.h"
#include "editor/EditorDocument.h"
#include "editor/EditorScreen.h"

namespace sd {

namespace {

// A blank line that came from a file with its own line break has handle 0 too, but its end is not
// Own, so it counts as in use.
bool EmptySlot(Handle handle, LineEnd end) { return handle == 0 && end == LineEnd::Own; }

// Scans down from the table's end and gives 0 when no slot is in use. EndLine is not consulted, so
// text stored beyond it is still found.
int LastSlotInUse(const EditorState::Lines& lines, const EditorState::Ends& ends) {
  int last = MaxDocumentLines;
  while (last >= 1 && EmptySlot(lines[static_cast<std::size_t>(last)], ends[static_cast<std::size_t>(last)])) --last;
  return last;
}

// Copies texts instead of handles, so a finished step outlives later compactions. Adds to `bytes`
// without resetting it; `last` below `first` gives no lines.
std::vector<DocumentLine> CopiedLines(const SharedState& shared, const EditorState::Lines& lines,
                                      const EditorState::Ends& ends, int first, int last, std::size_t& bytes) {
  std::vector<DocumentLine> copied;
  for (int line = first; line <= last; ++line) {
    const auto slot = static_cast<std::size_t>(line);
    copied.push_back({shared.store.FetchString(lines[slot]), ends[slot]});
    bytes += copied.back().text.size() + sizeof(DocumentLine);
  }
  return copied;
}

CursorPlace CursorOf(const EditorState& editor) { return {editor.CurrentLine, editor.CursorRow}; }

// Brings back one side of a step: its lines, its length, its cursor and whether it was changed.
bool Apply(SharedState& shared, EditorState& editor, const UndoStep& step, bool undo) {
  const std::vector<DocumentLine>& lines = undo ? step.before : step.after;
  // The count now in the document is that of the opposite side: undoing one inserted line replaces
  // 1 line with 0.
  const std::size_t replaced = undo ? step.after.size() : step.before.size();
  if (!ReplaceLines(shared, editor, step.first, static_cast<int>(replaced), lines,
                    undo ? step.endLineBefore : step.endLineAfter))
    return false;
  // Must follow ReplaceLines, whose slot writes mark the document changed.
  RestoreChanged(editor, undo ? step.changedBefore : step.changedAfter);
  const CursorPlace cursor = undo ? step.cursorBefore : step.cursorAfter;
  editor.CurrentLine = std::clamp(cursor.line, 1, MaxDocumentLines);
  editor.CursorRow = std::clamp(cursor.row, FirstDocumentRow, std::min(LastDocumentRow, editor.CurrentLine + 2));
  RedrawPage(shared, editor, editor.TopLine(), editor.TopLine() + DocumentRows - 1);
  editor.currentText = LineText(shared, editor, editor.CurrentLine);
  return true;
}

CommandResult Travel(SharedState& shared, EditorState& editor, bool undo) {
  // The line just typed is a step of its own, undone first.
  EndStep(shared, editor);
  UndoHistory& history = editor.history;
  // `applied` splits the steps into done and undone: with 3 steps and `applied` 2, undo takes
  // index 1 and redo index 2. It moves only when Apply succeeds.
  const bool possible = undo ? history.applied > 0 : history.applied < history.steps.size();
  if (!possible || !Apply(shared, editor, history.steps[undo ? history.applied - 1 : history.applied], undo)) {
    Beep();
  } else {
    undo ? --history.applied : ++history.applied;
  }
  // EndStep used up the mark. A fresh one of the restored lines lets the EndStep that closes the
  // pass find no difference and add no step.
  BeginStep(shared, editor);
  return std::nullopt;
}

}  // namespace

void BeginStep(const SharedState& shared, EditorState& editor) {
  DocumentMark& mark = editor.history.mark;
  mark.taken = true;
  mark.lines = editor.LineTable;
  mark.ends = editor.LineEnds;
  mark.endLine = editor.EndLine;
  mark.changed = editor.unsavedChanges;
  mark.cursor = CursorOf(editor);
  mark.compactions = shared.store.Compactions();
}

void EndStep(const SharedState& shared, EditorState& editor) {
  UndoHistory& history = editor.history;
  DocumentMark& mark = history.mark;
  if (!mark.taken) return;  // another document came in during the pass
  mark.taken = false;
  int first = 1;
  // Comparing handles is enough, since storing the same text keeps its handle.
  while (first <= MaxDocumentLines && editor.LineTable[static_cast<std::size_t>(first)] == mark.lines[static_cast<std::size_t>(first)] &&
         editor.LineEnds[static_cast<std::size_t>(first)] == mark.ends[static_cast<std::size_t>(first)])
    ++first;
  // Moving the cursor or EndLine alone makes no step, and leaves undone steps redoable.
  if (first > MaxDocumentLines) return;  // no line changed
  if (shared.store.Compactions() != mark.compactions) {
    // Earlier steps go too: their line numbers would not fit a document holding an unrecorded
    // change.
    history = {};
    return;
  }
  // The lines behind the change that only moved are no part of the step.
  int lastBefore = std::max(LastSlotInUse(mark.lines, mark.ends), first - 1);
  int lastAfter = std::max(LastSlotInUse(editor.LineTable, editor.LineEnds), first - 1);
  // With 10 lines and one inserted at 4, `first` is 4 and the ends shrink from 10 and 11 to 3 and
  // 4: nothing before, one line after.
  while (lastBefore >= first && lastAfter >= first &&
         mark.lines[static_cast<std::size_t>(lastBefore)] == editor.LineTable[static_cast<std::size_t>(lastAfter)] &&
         mark.ends[static_cast<std::size_t>(lastBefore)] == editor.LineEnds[static_cast<std::size_t>(lastAfter)])
    --lastBefore, --lastAfter;
  UndoStep step{first, {}, {}, mark.endLine, editor.EndLine, mark.cursor, CursorOf(editor), mark.changed,
                editor.unsavedChanges, sizeof(UndoStep)};
  step.before = CopiedLines(shared, mark.lines, mark.ends, first, lastBefore, step.bytes);
  step.after = CopiedLines(shared, editor.LineTable, editor.LineEnds, first, lastAfter, step.bytes);
  // A new change: what was undone before it can no longer be redone.
  while (history.steps.size() > history.applied) {
    history.bytes -= history.steps.back().bytes;
    history.steps.pop_back();
  }
  history.bytes += step.bytes;
  history.steps.push_back(std::move(step));
  ++history.applied;
  // The oldest steps go first. `applied` equals the step count here, so it cannot drop below 0; a
  // single step over MaxUndoBytes removes even itself.
  while (!history.steps.empty() && (history.steps.size() > MaxUndoSteps || history.bytes > MaxUndoBytes)) {
    history.bytes -= history.steps.front().bytes;
    history.steps.pop_front();
    --history.applied;
  }
}

CommandResult UndoChange(SharedState& shared, EditorState& editor) { return Travel(shared, editor, true); }
CommandResult RedoChange(SharedState& shared, EditorState& editor) { return Travel(shared, editor, false); }

}  // namespace sd
