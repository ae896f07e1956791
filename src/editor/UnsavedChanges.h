// The question before a document with unsaved changes is given up, in the window of the editor's exit
// question: Y goes on, any other key goes back to editing with nothing changed.
#pragma once

#include <string_view>

#include "common/SharedState.h"
#include "console/Keys.h"
#include "editor/EditorState.h"

namespace sd {

// The exit question's window with the question, and a note on the row below it, until a key; the screen
// under it comes back unless `keepScreenOnYes` is set for a Y (the next screen draws its own). True for Y or y.
bool AskInExitWindow(const SharedState& shared, std::string_view question, std::string_view note = {},
                     bool keepScreenOnYes = false);

// The note under the exit question of a document with unsaved changes.
constexpr std::string_view ChangesNote = "UNSAVED CHANGES WILL BE LOST!";

// True when the document may be given up: it has nothing unsaved, or the user answered Y to the question that
// the changes will be lost.
bool MayGiveUpDocument(const SharedState& shared, const EditorState& editor);

}  // namespace sd
