// The editor's loader: a file's lines into the document's line table, from a given line on, with the
// "Loading" notice, the miracles or parables window while a reference file is read, and the stop at the
// document's last line or when the text store runs low.
#pragma once

#include <string>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// Where loading into a document with this EndLine begins: after its last line when it has two lines or
// more, else at line 1 (a document of at most one line is replaced).
int FirstLoadLine(int endLine);

// Reads the file's lines into the document from `firstLine`, broken at its FieldWidth; returns the first line
// after the last one read, which also becomes its EndLine. Row 1 shows "Loading " and the name while the file
// is read; "MIRACLE.DAT" and "PARABLE.DAT" (exactly these names) show their list window, and afterwards "PRESS
// A KEY TO TO CONTINUE" and wait for a key. Reading stops after line 4000 and, with a window saying so, when
// less than 10000 bytes of the store are left or the store takes no further line; the lines read before stay.
// It also stops after 16 MB of a file that is no document (NUL characters fill no line), and when Esc is
// pressed during a long read; row 1 then says so for a moment, and the lines read stay too. A file that cannot
// be opened or read raises its failure before any slot is changed. The caller redraws the document afterwards.
// The file read is remembered as the document's file, as it was when it was opened (a merge leaves that).
int LoadLinesInto(SharedState& shared, EditorState& editor, const std::string& name, int firstLine);

// The same reading without the notice, the windows and the watch on the store's room: what merging a file into
// the document needs. A store that takes no further line stops it early, with the low-memory window; 16 MB of a
// file that is no document and Esc stop it as they stop a load.
int AppendLinesInto(SharedState& shared, EditorState& editor, const std::string& name, int firstLine);

// The document after a load or merge: the text area cleared and redrawn from line 1, the cursor on line 1.
void ClosingRedisplay(const SharedState& shared, EditorState& editor);

// Loads the named file into the document (from line 1, or after its last line when it has two lines or more)
// as LoadLinesInto does, then shows the document from line 1.
void LoadLines(SharedState& shared, EditorState& editor, const std::string& name);

}  // namespace sd
