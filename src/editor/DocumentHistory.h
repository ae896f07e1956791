// Undo and redo: every pass of the edit loop that changes the document becomes one step of its history.
#pragma once

#include "common/SharedState.h"
#include "editor/EditorCommands.h"
#include "editor/EditorState.h"

namespace sd {

// Notes the document as the pass begins.
void BeginStep(const SharedState& shared, EditorState& editor);
// Keeps what the pass changed since BeginStep as one step; the steps undone before it cannot be redone any more.
// A compaction of the store during the pass leaves the old lines unknown: the history is then given up.
void EndStep(const SharedState& shared, EditorState& editor);

// Alt-U and Alt-R: the last change undone, the last undone change made again; the cursor goes to it and the
// page is drawn afresh. A beep when there is none, or the store has no room for the lines it brings back.
CommandResult UndoChange(SharedState& shared, EditorState& editor);
CommandResult RedoChange(SharedState& shared, EditorState& editor);

}  // namespace sd
