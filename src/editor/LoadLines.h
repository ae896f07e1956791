// Reading a file into the editor's document.
#pragma once

#include <string>

#include "common/SharedState.h"
#include "editor/EditorState.h"

namespace sd {

// Loads the named file into the document from line 1 (MIRACLE.DAT/PARABLE.DAT show their window while
// reading), sets EndLine, and leaves the cursor for the edit loop. Raises failures as file reads do.
void LoadLines(SharedState& shared, EditorState& editor, const std::string& name);

}  // namespace sd
