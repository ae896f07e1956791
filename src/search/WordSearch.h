// The word/phrase search on screen: the book list and the two prompts, the scan over the chosen books and the
// result screen.
#pragma once

#include <functional>

#include "common/Navigation.h"
#include "common/SharedState.h"
#include "search/ScanEngine.h"
#include "search/SearchState.h"

namespace sd {

Next StartWordSearch(SharedState& shared, SearchState& search);

// The result screen after a search (word search or chapter-and-verse lookup): the count, the final flush to
// the work file, then the menus or the editor.
Next ShowResults(SharedState& shared, ScanContext& context);

// A scan on screen: the result window drawn over a new work file, then `scan` with a context that writes to
// both (and follows each verse with the compare drive's, when one is set), then the result screen, or the main
// screen as it stands when the user went back to it.
Next ScanIntoResults(SharedState& shared, SearchState& search, 
                     const std::function<ScanEnd(ScanContext&)>& scan);

}  // namespace sd
