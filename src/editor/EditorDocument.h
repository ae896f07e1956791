// The document's lines: the one place that changes the line table and EndLine. Lines are read and stored
// through the text store; opening, removing and inserting lines move handles only, and no slot beyond line
// 4000 is ever read or written. Every write of a slot goes through one function, which marks the document
// changed, so whether it is changed follows from its lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/SharedState.h"
#include "editor/EditorState.h"
#include "editor/FileLines.h"

namespace sd {

// The text of line n; empty for a slot without text and for any n outside 1 to 4000.
std::string LineText(const SharedState& shared, const EditorState& editor, int line);
// The handle in line n's slot (0 for none and outside 1 to 4000): stored lines never change, so a copy of
// the handle is a snapshot of the line.
Handle LineHandle(const EditorState& editor, int line);

// How line n ends in its file (Own for a line of the editor's and outside 1 to 4000).
LineEnd LineEndOf(const EditorState& editor, int line);
// Whether line n goes on in line n + 1: the two are one line of the file.
inline bool ContinuesOnNextLine(const EditorState& editor, int line) {
  return LineEndOf(editor, line) == LineEnd::Continues;
}
// Sets how line n ends (n in 1 to 4000); another end than it had is a change of the document.
void SetLineEnd(EditorState& editor, int line, LineEnd end);

// The last slot that holds part of the document: the line before EndLine, or EndLine itself when text was
// typed on the line after the end.
int LastLineInUse(const SharedState& shared, const EditorState& editor);

// Stores a text other than the line's under a fresh handle (the same text keeps its handle) and puts it into
// line n's slot at once, so the store's compaction always sees it (n in 1 to 4000). Text stored on the line
// after the end makes that line part of the document: what the screen shows there is what Save, Print, Find
// and the blocks work on.
void StoreLine(SharedState& shared, EditorState& editor, int line, std::string_view text);

struct StoredLines {
  int next;        // the first line after the last one stored, now the document's EndLine
  bool storeFull;  // the store took no further line; the lines stored before it stay
  int linesLeftOut;  // the file's lines the document had no room for
};
// Stores the file's lines as lines `firstLine` on (never past line 4000), each in its slot as soon as it is
// stored, with their line ends; the document then ends after the last one. Lines stored from line 1 on are the
// file as loaded (nothing unsaved), and what of the file they leave out is kept to be written back behind
// them; lines appended to a document are a change of it, and what they leave out is counted only.
StoredLines StoreFileLines(SharedState& shared, EditorState& editor, int firstLine, const FileLines& lines);

// Opens an empty line at `line`: it and every line below move down one slot and EndLine grows by one. Opened
// inside a line held as several, it ends the part above as a line of its own.
// Refused (false, nothing moved) when a line in use would be pushed past line 4000.
bool OpenLine(SharedState& shared, EditorState& editor, int line);

// Removes `line`: the lines below move up one slot, an empty slot comes in at line 4000, and EndLine drops
// by one when the line was part of the document. The last part of a line held as several hands its line end
// to the part before it. The removed text stays in the store until a compaction
// takes it back.
void RemoveLine(EditorState& editor, int line);

// Puts the handles in as lines from `at` on; the lines from `at` to the last in use move down behind them.
// Refused (false, nothing moved) when a line in use would pass line 4000.
bool InsertLines(const SharedState& shared, EditorState& editor, int at, std::span<const Handle> handles);

// Removes `count` lines from `first` on; the lines below move up and empty slots come in at the end. Lines
// taken in from the line after the end do not shorten the document: EndLine never drops below `first`.
void RemoveLines(EditorState& editor, int first, int count);

// Empties every slot: a document without lines (EndLine 0).
void ClearLines(EditorState& editor);

// The document's lines set aside while another file is loaded in their place, so that a load that cannot
// read its file puts them back. While aside they are dead for the store's compaction.
struct SetAsideLines {
  EditorState::Lines lineTable;
  EditorState::Ends lineEnds;
  EditorState::LeftOut leftOut;
  int endLine;
  bool unsavedChanges;
  UndoHistory history;
};
// Takes the lines out of the document, which is then empty and unchanged.
SetAsideLines SetLinesAside(EditorState& editor);
void PutLinesBack(EditorState& editor, const SetAsideLines& lines);

// Line n + 1 joins line n: its text is put behind n's (the caller stores the joined text as line n first) and
// its slot removed; n takes its line end.
void JoinNextLine(SharedState& shared, EditorState& editor, int line, std::string_view joined);

// Holds line n as several document lines of at most `width` columns, each but the last going on in the next:
// the file's line stays as it was, and so does whether the document is changed. Returns how many lines it now
// takes; 1, nothing changed, when it fits or the document has no room for more lines.
int BreakIntoPieces(SharedState& shared, EditorState& editor, int line, int width);

// Enter: the document gains an empty line at its end (never a line past 4000).
void AddLineAtEnd(EditorState& editor);
// A line being edited beyond the line after the end becomes part of the document: EndLine moves behind it.
void TakeInLine(EditorState& editor, int line);

// Puts `lines` in place of the `count` lines from `first` on (the lines below move) and sets EndLine: how
// undo and redo give a step's lines back. Refused (false, nothing changed) when the store has not the room.
bool ReplaceLines(SharedState& shared, EditorState& editor, int first, int count, std::span<const DocumentLine> lines,
                  int endLine);
// Undo and redo bring back a state the history knows: whether it differs from the saved file is known too.
void RestoreChanged(EditorState& editor, bool changed);

// The document was written whole to its file: nothing is unsaved any more.
void MarkSaved(EditorState& editor);

}  // namespace sd
