// The document's lines.
#include "editor/EditorDocument.h"

#include <algorithm>
#include <vector>

#include "services/Failure.h"

namespace sd {

namespace {

bool InTable(int line) { return line >= 1 && line <= MaxDocumentLines; }

Handle& Slot(EditorState& editor, int line) { return editor.LineTable[static_cast<std::size_t>(line)]; }
LineEnd& EndSlot(EditorState& editor, int line) { return editor.LineEnds[static_cast<std::size_t>(line)]; }

// Every change of a line goes through here, so that whether the document is changed follows from its slots:
// a slot given another handle (another text: a line the same as before keeps its handle) or another line end.
void WriteSlot(EditorState& editor, int line, Handle handle, LineEnd end) {
  if (Slot(editor, line) == handle && EndSlot(editor, line) == end) return;
  Slot(editor, line) = handle;
  EndSlot(editor, line) = end;
  editor.unsavedChanges = true;
}
// The document grows or shrinks: saving it writes another number of lines.
void WriteEndLine(EditorState& editor, int endLine) {
  if (editor.EndLine == endLine) return;
  editor.EndLine = endLine;
  editor.unsavedChanges = true;
}

// A slot's handle and line end move together.
void MoveSlot(EditorState& editor, int to, int from) { WriteSlot(editor, to, Slot(editor, from), EndSlot(editor, from)); }
void EmptySlot(EditorState& editor, int line) { WriteSlot(editor, line, 0, LineEnd::Own); }

}  // namespace

std::string LineText(const SharedState& shared, const EditorState& editor, int line) {
  return shared.store.FetchString(LineHandle(editor, line));
}

Handle LineHandle(const EditorState& editor, int line) {
  return InTable(line) ? editor.LineTable[static_cast<std::size_t>(line)] : Handle{0};
}

LineEnd LineEndOf(const EditorState& editor, int line) {
  return InTable(line) ? editor.LineEnds[static_cast<std::size_t>(line)] : LineEnd::Own;
}

void SetLineEnd(EditorState& editor, int line, LineEnd end) {
  if (InTable(line)) WriteSlot(editor, line, Slot(editor, line), end);
}

int LastLineInUse(const SharedState& shared, const EditorState& editor) {
  const int end = std::min(editor.EndLine, MaxDocumentLines);
  return end >= 1 && !LineText(shared, editor, end).empty() ? end : std::max(editor.EndLine - 1, 0);
}

void StoreLine(SharedState& shared, EditorState& editor, int line, std::string_view text) {
  if (!InTable(line)) return;
  // Every pass stores its line again: the same text keeps its handle, and only a different text is a change.
  if (LineText(shared, editor, line) != text)
    WriteSlot(editor, line, text.empty() ? Handle{0} : shared.store.StoreString(text), EndSlot(editor, line));
  if (!text.empty() && line >= editor.EndLine) editor.EndLine = line + 1;
}

StoredLines StoreFileLines(SharedState& shared, EditorState& editor, int firstLine, const FileLines& lines) {
  StoredLines stored{firstLine, false, lines.linesLeftOut};
  // A store that takes no more (its free room can lie in pieces too small for a line) ends the run; the file
  // lines from the one it stopped in on are left out.
  int i = 0;
  try {
    for (; i < lines.count() && InTable(stored.next); ++i, ++stored.next) {
      StoreLine(shared, editor, stored.next, lines.line(i));
      SetLineEnd(editor, stored.next, lines.lineEnds[static_cast<std::size_t>(i)]);
    }
  } catch (const Failure& failure) {
    if (failure.number() != OutOfMemory) throw;
    stored.storeFull = true;
  }
  std::string leftOutBytes = lines.rest;
  if (i < lines.count()) {
    // Back to the first part of the file line it stopped in; that line and those after it are left out.
    while (stored.next > firstLine && EndSlot(editor, stored.next - 1) == LineEnd::Continues) --stored.next, --i;
    std::string text;
    for (int k = i; k < lines.count(); ++k) {
      text += lines.line(k);
      const LineEnd end = lines.lineEnds[static_cast<std::size_t>(k)];
      if (end != LineEnd::Continues) ++stored.linesLeftOut;
      text += end == LineEnd::Lf ? "\n" : end == LineEnd::CrLf ? "\r\n" : end == LineEnd::Cr ? "\r" : "";
    }
    leftOutBytes = (lines.form.utf8 ? text : CodePageBytes(text)) + leftOutBytes;
  }
  // A load from line 1 is the whole document: no line of an earlier one stays behind the new end.
  if (firstLine == 1) {
    editor.history = {};
    for (int line = stored.next; line <= std::min(editor.EndLine, MaxDocumentLines); ++line) EmptySlot(editor, line);
    editor.leftOut = {leftOutBytes, stored.linesLeftOut, lines.readWhole()};
  }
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
  for (int i = std::min(last, MaxDocumentLines - 1); i >= line; --i) MoveSlot(editor, i + 1, i);
  EmptySlot(editor, line);
  if (LineEndOf(editor, line - 1) == LineEnd::Continues) SetLineEnd(editor, line - 1, LineEnd::Own);
  WriteEndLine(editor, std::min(editor.EndLine + 1, MaxDocumentLines + 1));
  return true;
}

void RemoveLine(EditorState& editor, int line) {
  if (!InTable(line)) return;
  const int last = std::min(std::max(editor.EndLine, line), MaxDocumentLines);
  if (LineEndOf(editor, line - 1) == LineEnd::Continues) SetLineEnd(editor, line - 1, EndSlot(editor, line));
  for (int i = line; i <= last; ++i)
    if (i < MaxDocumentLines) MoveSlot(editor, i, i + 1); else EmptySlot(editor, i);
  // The line after the end (or one beyond it) is no line of the document: removing it leaves the length.
  if (line < editor.EndLine) WriteEndLine(editor, std::max(editor.EndLine - 1, 0));
}

bool InsertLines(const SharedState& shared, EditorState& editor, int at, std::span<const Handle> handles) {
  const int count = static_cast<int>(handles.size());
  if (!InTable(at) || count <= 0) return false;
  const int lastMoved = std::max(LastLineInUse(shared, editor), at - 1);
  if (lastMoved + count > MaxDocumentLines) return false;
  for (int line = lastMoved; line >= at; --line) MoveSlot(editor, line + count, line);
  for (int i = 0; i < count; ++i) WriteSlot(editor, at + i, handles[static_cast<std::size_t>(i)], LineEnd::Own);
  if (LineEndOf(editor, at - 1) == LineEnd::Continues) SetLineEnd(editor, at - 1, LineEnd::Own);
  WriteEndLine(editor, std::min(std::max(editor.EndLine, at) + count, MaxDocumentLines + 1));
  return true;
}

void RemoveLines(EditorState& editor, int first, int count) {
  if (!InTable(first) || count <= 0) return;
  if (LineEndOf(editor, first - 1) == LineEnd::Continues) SetLineEnd(editor, first - 1, LineEndOf(editor, first + count - 1));
  for (int line = first; line <= MaxDocumentLines; ++line)
    if (line + count <= MaxDocumentLines) MoveSlot(editor, line, line + count); else EmptySlot(editor, line);
  WriteEndLine(editor, std::max(editor.EndLine - count, first));
}

void ClearLines(EditorState& editor) {
  editor.LineTable.fill(0);
  editor.LineEnds.fill(LineEnd::Own);
  editor.leftOut = {};
  editor.EndLine = 0;
  editor.unsavedChanges = false;
  editor.history = {};  // another document: the steps were of the old one
}

SetAsideLines SetLinesAside(EditorState& editor) {
  SetAsideLines aside{editor.LineTable, editor.LineEnds, editor.leftOut, editor.EndLine, editor.unsavedChanges,
                      std::move(editor.history)};
  ClearLines(editor);
  return aside;
}

void PutLinesBack(EditorState& editor, const SetAsideLines& lines) {
  editor.LineTable = lines.lineTable;
  editor.LineEnds = lines.lineEnds;
  editor.leftOut = lines.leftOut;
  editor.EndLine = lines.endLine;
  editor.unsavedChanges = lines.unsavedChanges;
  editor.history = lines.history;
}

void JoinNextLine(SharedState& shared, EditorState& editor, int line, std::string_view joined) {
  if (!InTable(line) || !InTable(line + 1)) return;
  const LineEnd end = EndSlot(editor, line + 1);
  StoreLine(shared, editor, line, joined);
  RemoveLine(editor, line + 1);
  SetLineEnd(editor, line, end);
}

int BreakIntoPieces(SharedState& shared, EditorState& editor, int line, int width) {
  const std::string text = LineText(shared, editor, line);
  const std::vector<std::size_t> pieces = LinePieces(text, WrapWidth(width));
  const int added = static_cast<int>(pieces.size()) - 1;
  if (!InTable(line) || added == 0 || std::max(LastLineInUse(shared, editor), line) + added > MaxDocumentLines) return 1;
  const bool changed = editor.unsavedChanges;
  const LineEnd end = EndSlot(editor, line);
  for (int i = 0; i < added; ++i) OpenLine(shared, editor, line + 1);
  std::size_t begin = 0;
  for (int i = 0; i <= added; ++i) {
    const std::size_t length = pieces[static_cast<std::size_t>(i)];
    StoreLine(shared, editor, line + i, std::string_view(text).substr(begin, length));
    SetLineEnd(editor, line + i, i < added ? LineEnd::Continues : end);
    begin += length;
  }
  // The file's line is the same bytes, only held in pieces: no change of the document.
  editor.unsavedChanges = changed;
  return added + 1;
}

void AddLineAtEnd(EditorState& editor) { editor.EndLine = std::min(editor.EndLine + 1, MaxDocumentLines + 1); }

void TakeInLine(EditorState& editor, int line) {
  if (line > editor.EndLine) editor.EndLine = std::min(line, MaxDocumentLines) + 1;
}

bool ReplaceLines(SharedState& shared, EditorState& editor, int first, int count, std::span<const DocumentLine> lines,
                  int endLine) {
  const int added = static_cast<int>(lines.size()) - count;
  long needed = 0;
  for (const DocumentLine& line : lines)
    if (!line.text.empty()) needed += static_cast<long>(line.text.size()) + FarStringStore::RecordOverhead;
  int lastInUse = MaxDocumentLines;
  while (lastInUse >= 1 && Slot(editor, lastInUse) == 0 && EndSlot(editor, lastInUse) == LineEnd::Own) --lastInUse;
  if (!InTable(first) || needed > shared.store.BytesFree() || std::max(lastInUse, first + count - 1) + added > MaxDocumentLines)
    return false;
  if (added > 0) {
    for (int line = lastInUse; line >= first + count; --line) MoveSlot(editor, line + added, line);
  } else if (added < 0) {
    for (int line = first + count; line <= MaxDocumentLines; ++line) MoveSlot(editor, line + added, line);
    for (int line = MaxDocumentLines + added + 1; line <= MaxDocumentLines; ++line) EmptySlot(editor, line);
  }
  // The replaced lines are let go of first, so a compaction while the new ones are stored can take them back.
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) EmptySlot(editor, first + i);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const DocumentLine& line = lines[static_cast<std::size_t>(i)];
    WriteSlot(editor, first + i, line.text.empty() ? Handle{0} : shared.store.StoreString(line.text), line.end);
  }
  WriteEndLine(editor, std::min(endLine, MaxDocumentLines + 1));
  return true;
}

void RestoreChanged(EditorState& editor, bool changed) { editor.unsavedChanges = changed; }

void MarkSaved(EditorState& editor) {
  editor.unsavedChanges = false;
  // The state now in the document is the saved one; every other state the history can bring back differs.
  UndoHistory& history = editor.history;
  for (UndoStep& step : history.steps) step.changedBefore = step.changedAfter = true;
  if (history.applied > 0) history.steps[history.applied - 1].changedAfter = false;
  if (history.applied < history.steps.size()) history.steps[history.applied].changedBefore = false;
  history.mark.changed = false;
}

}  // namespace sd
