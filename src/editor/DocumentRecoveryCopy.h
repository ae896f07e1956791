// The editor's document kept when the program is ended with changes not saved (a hang-up, SIGTERM, a terminal
// that went away): the bytes its save would write, as a recovery copy that the next start names.
#pragma once

#include <string>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// Writes a document with unsaved changes as a recovery copy beside its file (the file a link names), else in
// the desk; a document without a name, or one whose name leads to no place, is kept in the desk. The copy's
// path, or empty when nothing was unsaved. Raises the failure when no place took the copy.
std::string KeepDocumentForRecovery(const SharedState& shared, const EditorState& editor);

}  // namespace sd
