// The word/phrase search on screen: the book list and the two prompts, the scan over the chosen books and the
// result screen.
#pragma once

#include "shell/Program.h"

namespace sd {

Next StartWordSearch(ProgramState& state);

// The result screen after a search (word search or chapter-and-verse lookup): the count, the final flush to
// the work file, then the menus or the editor.
Next ShowResults(ProgramState& state, struct ScanContext& context);

}  // namespace sd
