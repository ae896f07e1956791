// The word/phrase search on screen: the book list and the two prompts, the scan over the chosen books and the
// result screen.
#pragma once

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "search/SearchState.h"

namespace sd {

Next StartWordSearch(SharedState& shared, SearchState& search);

// The result screen after a search (word search or chapter-and-verse lookup): the count, the final flush to
// the work file, then the menus or the editor.
Next ShowResults(SharedState& shared, struct ScanContext& context);

}  // namespace sd
