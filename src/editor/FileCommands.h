// The editor's file commands: Load (F8) replaces the document by a file, Merge (F9) appends a file after the
// document's last line, Save (F10) writes the document to a file, asking first when its file was changed on
// disk since it was loaded. A name that cannot be opened or written shows the failure window and keeps the
// document as it was.
#pragma once

#include <string_view>

#include "editor/EditorCommands.h"

namespace sd {

// A name of blanks only names no file.
bool IsNoName(std::string_view name);

CommandResult LoadFile(SharedState& shared, EditorState& editor);
CommandResult MergeFile(SharedState& shared, EditorState& editor);
CommandResult SaveFile(SharedState& shared, EditorState& editor);

}  // namespace sd
