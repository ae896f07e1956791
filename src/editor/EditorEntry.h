// Entering and leaving the editor: the full entry, starting a document (also Clear Document), and the one
// entry the program's top calls.
#pragma once

#include <string>

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// The full entry on editor.DocumentName: settings read again from SEARCH.CFG, screen and buffers fresh,
// margins 2 and 80, then StartDocument.
void EnterEditor(SharedState& shared, EditorState& editor);

// A fresh line table and store, the header, the cursor on line 1, tab size 5, the editor's error trap, and the
// document named by editor.DocumentName loaded (or reported NOT FOUND and the name emptied). Margins and
// DirectoryMask stay as they are.
void StartDocument(SharedState& shared, EditorState& editor);

// Leaving: the store released and the editor's state discarded, then where the program goes.
Next LeaveEditor(SharedState& shared, EditorState& editor, Next next);

// Runs the editor from its full entry on `documentName` until it is left; returns where to go next.
Next RunEditor(SharedState& shared, EditorState& editor, const std::string& documentName);

}  // namespace sd
