// The document's lines.
#include "editor/EditorDocument.h"

#include <algorithm>

#include "services/Failure.h"

namespace sd {

namespace {

bool InTable(int line) { return line >= 1 && line <= MaxDocumentLines; }

Handle& Slot(EditorState& editor, int line) { return editor.LineTable[static_cast<std::size_t>(line)]; }

}  // namespace

std::string LineText(const SharedState& shared, const EditorState& editor, int line) {
  return shared.store.FetchString(LineHandle(editor, line));
}

Handle LineHandle(const EditorState& editor, int line) {
  return InTable(line) ? editor.LineTable[static_cast<std::size_t>(line)] : Handle{0};
}

int LastLineInUse(const SharedState& shared, const EditorState& editor) {
  const int end = std::min(editor.EndLine, MaxDocumentLines);
  return end >= 1 && !LineText(shared, editor, end).empty() ? end : std::max(editor.EndLine - 1, 0);
}

void StoreLine(SharedState& shared, EditorState& editor, int line, std::string_view text) {
  if (!InTable(line)) return;
  // Every pass stores its line again: only a different text is a change.
  if (!editor.unsavedChanges && LineText(shared, editor, line) != text) editor.unsavedChanges = true;
  Slot(editor, line) = shared.store.StoreString(text);
  if (!text.empty() && line >= editor.EndLine) editor.EndLine = line + 1;
}

StoredLines StoreFileLines(SharedState& shared, EditorState& editor, int firstLine, const FileLines& lines) {
  StoredLines stored{firstLine, false};
  // A store that takes no more (its free room can lie in pieces too small for a line) ends the run.
  try {
    for (int i = 0; i < lines.count() && InTable(stored.next); ++i, ++stored.next)
      StoreLine(shared, editor, stored.next, lines.line(i));
  } catch (const Failure& failure) {
    if (failure.number() != OutOfMemory) throw;
    stored.storeFull = true;
  }
  // A load from line 1 is the whole document: no line of an earlier one stays behind the new end.
  if (firstLine == 1)
    for (int line = stored.next; line <= std::min(editor.EndLine, MaxDocumentLines); ++line) Slot(editor, line) = 0;
  editor.EndLine = stored.next;
  editor.unsavedChanges = firstLine > 1 && (editor.unsavedChanges || stored.next > firstLine);
  return stored;
}

bool OpenLine(SharedState& shared, EditorState& editor, int line) {
  if (!InTable(line)) return false;
  // Every slot from `line` to the line after the end (which may hold text typed there) moves down.
  const int last = std::min(std::max(editor.EndLine, line), MaxDocumentLines);
  if (last == MaxDocumentLines &&
      (editor.EndLine > MaxDocumentLines || !LineText(shared, editor, MaxDocumentLines).empty()))
    return false;
  for (int i = std::min(last, MaxDocumentLines - 1); i >= line; --i) Slot(editor, i + 1) = Slot(editor, i);
  Slot(editor, line) = 0;
  editor.EndLine = std::min(editor.EndLine + 1, MaxDocumentLines + 1);
  editor.unsavedChanges = true;
  return true;
}

void RemoveLine(EditorState& editor, int line) {
  if (!InTable(line)) return;
  const int last = std::min(std::max(editor.EndLine, line), MaxDocumentLines);
  for (int i = line; i <= last; ++i) Slot(editor, i) = i < MaxDocumentLines ? Slot(editor, i + 1) : 0;
  // The line after the end (or one beyond it) is no line of the document: removing it leaves the length.
  if (line >= editor.EndLine) return;
  editor.EndLine = std::max(editor.EndLine - 1, 0);
  editor.unsavedChanges = true;
}

bool InsertLines(const SharedState& shared, EditorState& editor, int at, std::span<const Handle> handles) {
  const int count = static_cast<int>(handles.size());
  if (!InTable(at) || count <= 0) return false;
  const int lastMoved = std::max(LastLineInUse(shared, editor), at - 1);
  if (lastMoved + count > MaxDocumentLines) return false;
  for (int line = lastMoved; line >= at; --line) Slot(editor, line + count) = Slot(editor, line);
  std::copy(handles.begin(), handles.end(), editor.LineTable.begin() + at);
  editor.EndLine = std::min(std::max(editor.EndLine, at) + count, MaxDocumentLines + 1);
  editor.unsavedChanges = true;
  return true;
}

void RemoveLines(EditorState& editor, int first, int count) {
  if (!InTable(first) || count <= 0) return;
  for (int line = first; line <= MaxDocumentLines; ++line)
    Slot(editor, line) = line + count <= MaxDocumentLines ? Slot(editor, line + count) : 0;
  editor.EndLine = std::max(editor.EndLine - count, first);
  editor.unsavedChanges = true;
}

void ClearLines(EditorState& editor) {
  editor.LineTable.fill(0);
  editor.EndLine = 0;
  editor.unsavedChanges = false;
}

SetAsideLines SetLinesAside(EditorState& editor) {
  SetAsideLines aside{editor.LineTable, editor.EndLine, editor.unsavedChanges};
  ClearLines(editor);
  return aside;
}

void PutLinesBack(EditorState& editor, const SetAsideLines& lines) {
  editor.LineTable = lines.lineTable;
  editor.EndLine = lines.endLine;
  editor.unsavedChanges = lines.unsavedChanges;
}

void AddLineAtEnd(EditorState& editor) { editor.EndLine = std::min(editor.EndLine + 1, MaxDocumentLines + 1); }

void TakeInLine(EditorState& editor, int line) {
  if (line > editor.EndLine) editor.EndLine = std::min(line, MaxDocumentLines) + 1;
}

void MarkSaved(EditorState& editor) { editor.unsavedChanges = false; }

}  // namespace sd
