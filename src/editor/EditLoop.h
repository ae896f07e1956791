// The editor's command loop: each pass edits the current line with LineField, stores it, and acts on the key
// that ended the edit through one table from key code to command.
#pragma once

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "editor/EditorCommands.h"
#include "editor/EditorState.h"

namespace sd {

// One pass: status row, edit the current line, the fix-ups of Tab, End, Alt-L and page breaks, store, and the
// command of the ending key.
CommandResult EditPass(SharedState& shared, EditorState& editor);

// Runs the command of `key` (the help index first for F1, then the key that closed it); keys without a
// command do nothing.
CommandResult DispatchKey(SharedState& shared, EditorState& editor, int key);

// Passes until the editor is left; returns where the program goes next. The stack stays flat: commands return
// here, none calls the loop again.
Next EditLoop(SharedState& shared, EditorState& editor);

}  // namespace sd
